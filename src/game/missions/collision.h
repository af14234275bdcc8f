#pragma once
// The fire-hit handler on the water jet. Every step in which the jet's particles hit a fire lowers
// that fire's level and the mission's fire bar; a fire at 0 goes out and lets its part of the
// structure fall. Once the running mission's required fires are out, it is won 4 s later.
//
// Scene and run-time fields:
//   Rate, Rate2, Rate3, Rate4  level of the fire tagged "fire_1" ... "fire_4" (10 when full); also
//                              that fire's flame rate in particles per second once it has been hit
//   comple_bool                the win is scheduled and not yet reported
#include "platform/core/component.h"
#include "platform/core/reflection.h"

class collision : public engine::Component {
public:
    static inline engine::Ref<collision> instance;  // the live one; none once it has left the scene
    static void describe(engine::TypeInfo<collision>& t);

    float Rate = 10, Rate2 = 10, Rate3 = 10, Rate4 = 10;
    bool comple_bool = false;

    void awake() override;
    void update() override;
    void onParticleCollision(engine::GameObject& col) override;

    void missioncomple();
    void calother();
    // Every fire full again, ready for the next mission.
    void resetLevels();

    float& level(int slot);

private:
    void putOut(engine::GameObject& fire, int slot);
};
