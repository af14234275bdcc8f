#pragma once
// The few scene references several concerns of the gameplay controller share: the truck, the driving
// camera, the driving display, the main menu, the tutorial and the sound sources with their clip names. The
// controller holds one, names its fields in its table, and hands it to each concern; everything else a
// concern binds lives in the concern.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/reflection.h"

namespace engine {
class AudioSource;
}
class ControlsSwitcher;
class Tutorial;

struct GameplayScene {
    explicit GameplayScene(engine::Component* controller) : controller(controller) {}

    engine::Component* controller;           // delayed calls and routines of every concern run on it
    engine::Ref<engine::GameObject> Player;  // the current truck
    engine::Ref<ControlsSwitcher> CS;        // the truck's driving and flying switch
    engine::Ref<engine::GameObject> MainCamera;
    engine::Ref<engine::GameObject> GamePlay;  // the driving display
    engine::Ref<engine::GameObject> MainMenuPanel;
    bool MainMenuRegion = false;      // from the scene's start until the first play begins
    engine::Ref<Tutorial> _tutorial;  // the garage stays shut while its object is shown
    engine::Ref<engine::AudioSource> Source;
    engine::Ref<engine::AudioSource> MusicSource;
    std::string btn_click = "click";  // clip names
    std::string PickupAudio = "pickup";
    std::string MessageBeep = "beep";
    std::string Bleep = "refill";
    std::string SplashClip = "splash";  // under the drowned truck's cover

    static void describe(engine::TypeInfo<GameplayScene>& t);

    void playOnce(const std::string& clip) const;  // on Source, if the scene has one
    void clickSound() const { playOnce(btn_click); }
    bool drivingDisplayShown() const;
    void showDrivingDisplay(bool shown) const;
};
