#pragma once
// Cycles the driving display through the current truck's extra camera views.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflection.h"

class GameplayHub;
class ControlsSwitcher;

class CameraSwitch : public engine::Component {
public:
    static void describe(engine::TypeInfo<CameraSwitch>& t);

    std::vector<engine::Ref<engine::GameObject>> objects;
    std::vector<engine::Ref<engine::GameObject>> cams;
    int currentActiveObject = 0;
    engine::Ref<GameplayHub> CH;  // the gameplay controller; its truck's views are cycled
    engine::Ref<ControlsSwitcher> controlsSwitcher;

    void GetCams();
    void NextCamera();
};
