#pragma once
// On every truck: the swap between driving and the robot on foot, always reached through instance
// (the truck that woke last, which is the one being driven). Called by the robot button's delayed
// call and by the end of a mission while the robot is out.
//
// Scene fields:
//   getOutPosition  where the robot is put beside the truck
//   playerIn        the seated driver figure, shown while driving
#include "platform/core/component.h"
#include "platform/core/reflection.h"

class RCC_EnterExitCar : public engine::Component {
public:
    static inline engine::Ref<RCC_EnterExitCar> instance;  // the live one; none once it has left the scene

    static void describe(engine::TypeInfo<RCC_EnterExitCar>& t);

    engine::Ref<engine::GameObject> getOutPosition;
    engine::Ref<engine::GameObject> playerIn;

    void awake() override;

    // Out as the robot when it is inside, back in when it is out.
    void fps_player_settings();
};
