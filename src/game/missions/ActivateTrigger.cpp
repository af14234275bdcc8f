/*
 * Waits for the player's truck to slow down inside the zone, then tells the mission hub to pick up
 * or drop off and switches the box off. The truck's body is looked up at start and, while that
 * reference is empty, again on contact.
 */
#include "game/missions/ActivateTrigger.h"

#include "game/missions/MissionHub.h"
#include "game/missions/MissionState.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

using namespace engine;

void ActivateTrigger::describe(TypeInfo<ActivateTrigger>& t) {
    t.field("EndPoint", &ActivateTrigger::EndPoint)
        .field("PickPoint", &ActivateTrigger::PickPoint)
        .field("PickPos", &ActivateTrigger::PickPos)
        .field("DropPos", &ActivateTrigger::DropPos)
        .field("Player_rigidbody", &ActivateTrigger::Player_rigidbody);
}

void ActivateTrigger::start() {
    if (MissionHub* hub = MissionHub::current())
        if (GameObject* truck = hub->missionTruck()) Player_rigidbody = truck->getComponent<Rigidbody>();
}

void ActivateTrigger::onTriggerStay(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    // The truck that replaced the one this zone first saw (the garage swaps trucks) is the one to watch.
    if (!Player_rigidbody) start();
    // Speed counts in any direction, falling included: 0.8 m/s is served, exactly 1 m/s still
    // waits. Each early return leaves the box on, so a later contact tries again.
    Rigidbody* body = Player_rigidbody.get();
    if (!body || glm::length(body->velocity()) >= kStopSpeed) return;
    MissionHub* hub = MissionHub::current();
    if (!hub) return;
    // EndPoint wins if both flags are set; with neither, the box stays on.
    if (EndPoint)
        hub->GoAway();
    else if (PickPoint)
        hub->PickThings();
    else
        return;
    if (auto* box = gameObject().getComponent<BoxCollider>()) box->setEnabled(false);
}
