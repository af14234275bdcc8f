#pragma once
// Internal to the physics folder: the colliders that touch after each fixed step, and the events owed
// for them. Enter, stay and exit come from comparing this step's pairs with the last step's; the
// events are fixed before the first callback and delivered after the step (exits, enters, stays,
// then collision enters).
//
// Only pairs that can have changed are read from Bullet: a pair whose two objects slept through the
// whole step has manifolds Bullet did not touch, so it is carried over as it was. Sleeping props
// then cost a check each instead of a scan of their contact points and a sort.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"

class btDispatcher;

namespace engine {

class Collider;

class ContactTracker {
public:
    void gather(btDispatcher& dispatcher, uint64_t step);
    // Makes room for the pairs and contact points a world of this many objects gathers in a step.
    void reserveFor(size_t objects);
    void deliver();
    // The collider is leaving: its pairs end without an exit.
    void forget(const Collider& c);

private:
    enum class EventKind { Exit, Enter, Stay, CollisionEnter };
    struct RawContact {
        uint64_t key;
        Collider* a;
        Collider* b;
        bool trigger;
        ContactPoint point;  // normal points from b towards a
    };
    struct Pair {
        uint64_t key;
        Collider* a;
        Collider* b;
        bool trigger;
        uint32_t firstContact, contactCount;  // none for a pair carried over asleep
    };
    struct Event {
        EventKind kind;
        Collider* a;
        Collider* b;
        uint32_t firstContact, contactCount;
    };

    void readManifolds(btDispatcher& dispatcher, uint64_t step);
    void carryOverSleepers(uint64_t step);
    void diff();
    void sendTo(GameObject& g, EventKind kind, Collider& other, const Collision* collision);
    void deliverSide(const Event& e, Collider& self, Collider& other, float normalSign);

    std::vector<RawContact> raw_;
    std::vector<Pair> fresh_, pairs_, previous_;
    std::vector<ContactPoint> contacts_;
    std::vector<Event> events_;
    Collision collision_;  // reused, so that a collision enter allocates nothing
};

}  // namespace engine
