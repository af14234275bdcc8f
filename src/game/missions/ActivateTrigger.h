#pragma once
// A rescue zone (a trigger box on the road). When the truck stops inside it (below 1 m/s), the pick-up
// zone calls the passenger to the truck and the drop-off zone lets the passenger out; then the zone
// switches its box off, so that it fires once.
//
// Scene fields:
//   EndPoint   this is the drop-off zone
//   PickPoint  this is the pick-up zone
//   PickPos    pick-up: where the passenger waits; drop-off: the point the counter shows on the ride
//   DropPos    pick-up: the point the counter shows before the pick-up; drop-off: the destination
#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace engine {
class Rigidbody;
}

class ActivateTrigger : public engine::Component {
public:
    static constexpr float kStopSpeed = 1;  // m/s: a truck faster than this is not served yet

    static void describe(engine::TypeInfo<ActivateTrigger>& t);

    bool EndPoint = false;
    bool PickPoint = false;
    engine::Ref<engine::GameObject> PickPos;
    engine::Ref<engine::GameObject> DropPos;
    engine::Ref<engine::Rigidbody> Player_rigidbody;

    void start() override;
    void onTriggerStay(engine::Collider& other) override;
};
