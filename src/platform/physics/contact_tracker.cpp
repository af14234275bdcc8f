#include "platform/physics/contact_tracker.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace engine {
namespace {

// Manifold points closer than this count as touching; Bullet keeps points a little beyond contact.
constexpr float kTouching = 0.01f;

bool isDynamic(const Rigidbody* rb) {
    return rb && !rb->isKinematic();
}

// Asleep after this step and the one before, and not placed by us since: Bullet then skipped every
// pair of the object unless the other side was awake. Awake objects are recorded as such.
bool sleptThrough(const btCollisionObject& o, uint64_t step) {
    PhysicsLink& link = *linkOf(&o);
    if (o.isActive() || link.awakeAt == PhysicsLink::kTouched) {
        link.awakeAt = step;
        return false;
    }
    return link.awakeAt + 1 < step;
}

// The Bullet object a collider is part of, while it is in the world.
const btCollisionObject* liveObject(const Collider& c) {
    const ColliderImpl& ci = *c.impl();
    if (ci.object) return ci.inWorld ? ci.object.get() : nullptr;
    if (ci.body && ci.body->impl()->inWorld) return ci.body->impl()->body.get();
    return nullptr;
}

}  // namespace

void ContactTracker::gather(btDispatcher& dispatcher, uint64_t step) {
    readManifolds(dispatcher, step);
    carryOverSleepers(step);
    diff();
    std::swap(previous_, pairs_);
}

void ContactTracker::reserveFor(size_t objects) {
    // A crate in a stack touches the ground or the one below, its neighbours and the one on top.
    const size_t pairs = 3 * objects;
    raw_.reserve(2 * pairs);
    contacts_.reserve(2 * pairs);
    for (auto* list : {&fresh_, &pairs_, &previous_}) list->reserve(pairs);
    events_.reserve(pairs);
}

void ContactTracker::readManifolds(btDispatcher& dispatcher, uint64_t step) {
    raw_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* mf = dispatcher.getManifoldByIndexInternal(m);
        const PhysicsLink* l0 = linkOf(mf->getBody0());
        const PhysicsLink* l1 = linkOf(mf->getBody1());
        if (!l0 || !l1) continue;
        // Both sides are asked, so that each records whether it is awake.
        const bool asleep0 = sleptThrough(*mf->getBody0(), step);
        const bool asleep1 = sleptThrough(*mf->getBody1(), step);
        if (asleep0 && asleep1) continue;
        for (int p = 0; p < mf->getNumContacts(); ++p) {
            const btManifoldPoint& pt = mf->getContactPoint(p);
            if (pt.getDistance() > kTouching) continue;
            Collider* c0 = l0->colliderAt(pt.m_index0);
            Collider* c1 = l1->colliderAt(pt.m_index1);
            if (!c0 || !c1) continue;
            Rigidbody* b0 = c0->impl()->body;
            Rigidbody* b1 = c1->impl()->body;
            if (b0 && b0 == b1) continue;
            const bool trigger = c0->isTrigger() || c1->isTrigger();
            if (!trigger && !isDynamic(b0) && !isDynamic(b1)) continue;
            const bool flip = c1->impl()->id < c0->impl()->id;
            Collider* a = flip ? c1 : c0;
            Collider* b = flip ? c0 : c1;
            btVector3 n = flip ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
            ContactPoint cp{toVec3((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f), toVec3(n),
                            pt.getDistance()};
            uint64_t key = (static_cast<uint64_t>(a->impl()->id) << 32) | b->impl()->id;
            raw_.push_back(RawContact{key, a, b, trigger, cp});
        }
    }
    std::sort(raw_.begin(), raw_.end(),
              [](const RawContact& x, const RawContact& y) { return x.key < y.key; });

    fresh_.clear();
    contacts_.clear();
    for (const RawContact& r : raw_) {
        if (fresh_.empty() || fresh_.back().key != r.key)
            fresh_.push_back(Pair{r.key, r.a, r.b, r.trigger, static_cast<uint32_t>(contacts_.size()), 0});
        contacts_.push_back(r.point);
        fresh_.back().contactCount++;
    }
}

// This step's pairs: the fresh ones, and last step's pairs between objects that slept through it
// (their manifolds were skipped above by the same test, so no key is in both).
void ContactTracker::carryOverSleepers(uint64_t step) {
    pairs_.clear();
    auto fresh = fresh_.begin();
    for (const Pair& was : previous_) {
        const btCollisionObject* oa = liveObject(*was.a);
        const btCollisionObject* ob = liveObject(*was.b);
        if (!oa || !ob) continue;
        const bool asleepA = sleptThrough(*oa, step);
        const bool asleepB = sleptThrough(*ob, step);
        if (!asleepA || !asleepB) continue;
        for (; fresh != fresh_.end() && fresh->key < was.key; ++fresh) pairs_.push_back(*fresh);
        pairs_.push_back(Pair{was.key, was.a, was.b, was.trigger, 0, 0});
    }
    pairs_.insert(pairs_.end(), fresh, fresh_.end());
}

void ContactTracker::diff() {
    // Sleeping bodies keep their overlaps: Bullet does not revisit a pair whose bodies are both at rest.
    events_.clear();
    size_t i = 0, j = 0;
    while (i < previous_.size() || j < pairs_.size()) {
        if (j == pairs_.size() || (i < previous_.size() && previous_[i].key < pairs_[j].key)) {
            const Pair& p = previous_[i++];
            if (p.trigger) events_.push_back(Event{EventKind::Exit, p.a, p.b, 0, 0});
        } else if (i == previous_.size() || pairs_[j].key < previous_[i].key) {
            const Pair& p = pairs_[j++];
            events_.push_back(Event{p.trigger ? EventKind::Enter : EventKind::CollisionEnter, p.a, p.b,
                                    p.firstContact, p.contactCount});
        } else {
            const Pair& was = previous_[i++];
            const Pair& p = pairs_[j++];
            if (p.trigger && was.trigger)
                events_.push_back(Event{EventKind::Stay, p.a, p.b, 0, 0});
            else if (p.trigger)
                events_.push_back(Event{EventKind::Enter, p.a, p.b, 0, 0});
            else if (was.trigger)
                events_.push_back(Event{EventKind::CollisionEnter, p.a, p.b, p.firstContact, p.contactCount});
        }
    }
}

void ContactTracker::forget(const Collider& c) {
    std::erase_if(previous_, [&](const Pair& p) { return p.a == &c || p.b == &c; });
}

void ContactTracker::sendTo(GameObject& g, EventKind kind, Collider& other, const Collision* collision) {
    if (g.destroyRequested()) return;
    // By index: a callback may add components.
    for (size_t i = 0; i < g.components().size(); ++i) {
        Component* c = g.components()[i].get();
        if (c->destroyRequested() || g.destroyRequested()) continue;
        switch (kind) {
            case EventKind::Exit:
                c->onTriggerExit(other);
                break;
            case EventKind::Enter:
                c->onTriggerEnter(other);
                break;
            case EventKind::Stay:
                c->onTriggerStay(other);
                break;
            case EventKind::CollisionEnter:
                c->onCollisionEnter(*collision);
                break;
        }
    }
}

void ContactTracker::deliverSide(const Event& e, Collider& self, Collider& other, float normalSign) {
    Collision& collision = collision_;
    const Collision* cp = nullptr;
    Rigidbody* selfBody = self.impl()->body;
    if (e.kind == EventKind::CollisionEnter) {
        Rigidbody* otherBody = other.impl()->body;
        collision.collider = &other;
        collision.gameObject = &other.gameObject();
        collision.rigidbody = otherBody;
        collision.contacts.clear();
        for (uint32_t k = 0; k < e.contactCount; ++k) {
            ContactPoint p = contacts_[e.firstContact + k];
            p.normal *= normalSign;
            collision.contacts.push_back(p);
        }
        Vec3 vs = selfBody && !selfBody->isKinematic() ? selfBody->impl()->preStepVelocity : Vec3(0);
        Vec3 vo = otherBody && !otherBody->isKinematic() ? otherBody->impl()->preStepVelocity : Vec3(0);
        collision.relativeVelocity = vs - vo;
        cp = &collision;
    }
    sendTo(self.gameObject(), e.kind, other, cp);
    if (selfBody && &selfBody->gameObject() != &self.gameObject())
        sendTo(selfBody->gameObject(), e.kind, other, cp);
}

void ContactTracker::deliver() {
    // Exits first, so that leaving one zone and entering the next in the same step ends inside.
    // The event list is fixed before the first callback: what callbacks change shows next step.
    static constexpr EventKind kOrder[] = {EventKind::Exit, EventKind::Enter, EventKind::Stay,
                                           EventKind::CollisionEnter};
    for (EventKind kind : kOrder) {
        for (size_t i = 0; i < events_.size(); ++i) {
            const Event e = events_[i];
            if (e.kind != kind) continue;
            deliverSide(e, *e.a, *e.b, 1);
            deliverSide(e, *e.b, *e.a, -1);
        }
    }
}

}  // namespace engine
