#pragma once
// The running mission as the mission objects see it (fires, rescue zones, the arrow): what runs,
// how far it has come, and the few displays they update. MissionFlow holds it; the objects reach it
// through MissionHub::mission().
#include "platform/core/ref.h"

namespace engine {
class GameObject;
class UiImage;
class UiText;
}  // namespace engine

struct MissionState {
    engine::Ref<engine::GameObject> CurrentMission;  // the running mission's object
    engine::Ref<engine::GameObject> DisplayImage;    // the rescue's passenger picture
    engine::Ref<engine::GameObject> DistCounter;     // the distance to the rescue target
    engine::Ref<engine::UiText> DistcounterText;
    engine::Ref<engine::UiImage> fire_bar_image;  // what is left to put out
    bool fire_bool = false;                       // the fire mission has not signalled completion
    int fire_value = 0;                           // fires put out in the running mission
    bool mission_continue = false;                // a mission runs and has not reported its end
};
