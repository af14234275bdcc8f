/*
 * Answers ray, ball and particle queries from the Bullet world and turns each hit back into a
 * collider and its body. Every query calls sync() before it reads the world. Ball casts and
 * particle sweeps first collect candidates by bounding box from the broadphase, then test the
 * shapes of those that remain. The candidate lists live in the shared state to reuse their memory,
 * so one such query must finish before the next begins. The free functions in Physics pass their
 * arguments on to the current engine's system.
 */
#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_state.h"

namespace engine {
namespace {

// Slab test: t0 to t1 is the stretch of the segment inside the slabs seen so far, and the box is
// missed once it is empty. Touching a face counts as a hit.
bool segmentHitsBox(const btVector3& from, const btVector3& to, const btVector3& lo, const btVector3& hi) {
    float t0 = 0, t1 = 1;
    for (int axis = 0; axis < 3; ++axis) {
        float d = to[axis] - from[axis];
        // Parallel to this slab: dividing by d would be meaningless, so the start alone decides.
        if (std::abs(d) < 1e-9f) {
            if (from[axis] < lo[axis] || from[axis] > hi[axis]) return false;
            continue;
        }
        // From x = 0 to 10 against a box from 2 to 4 gives 0.2 and 0.4. Flying the other way gives
        // them in reverse, hence the swap.
        float a = (lo[axis] - from[axis]) / d, b = (hi[axis] - from[axis]) / d;
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

// Boxes that only share a face overlap too, so this never drops what segmentHitsBox would accept.
bool boxesOverlap(const btVector3& aLo, const btVector3& aHi, const btVector3& bLo, const btVector3& bHi) {
    return !(aHi.x() < bLo.x() || aLo.x() > bHi.x() || aHi.y() < bLo.y() || aLo.y() > bHi.y() ||
             aHi.z() < bLo.z() || aLo.z() > bHi.z());
}

struct LayerFilter : RayFilter {
    uint32_t mask = 0;
    // Asked per part, because the colliders in one body's compound can be on different layers.
    // Layer 3 tests bit 8 of the mask; a part without a collider is refused.
    bool acceptPart(const btCollisionObject* o, int part) const override {
        const PhysicsLink* link = linkOf(o);
        const Collider* c = link ? link->colliderAt(part) : nullptr;
        return c && (mask & (1u << c->gameObject().layer()));
    }
};

struct Candidates : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*>* out;
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // A zero filter mask marks objects whose collisions are off and bodies without colliders,
        // whose placeholder shape must not be hit.
        if (linkOf(o) && !isTriggerObject(o) && proxy->m_collisionFilterMask != 0) out->push_back(o);
        return true;
    }
};

}  // namespace

GameObject* RaycastHit::gameObject() const {
    return collider ? &collider->gameObject() : nullptr;
}

bool PhysicsSystem::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                            QueryTriggers triggers, RaycastHit* hit) {
    sync();
    const Vec3 dir = normalized(direction);
    if (dir == Vec3(0)) return false;
    // Bullet needs a finite end point, so an endless ray stops at 100000 units.
    const float reach = std::isfinite(maxDistance) ? maxDistance : 1e5f;
    const btVector3 from = toBt(origin), to = toBt(origin + dir * reach);
    LayerFilter filter;
    filter.mask = layerMask;
    filter.hitTriggers = triggers == QueryTriggers::Collide;
    RayHit ray;
    // On a miss the caller's hit stays as it was.
    if (!castRay(s_->world.world(), from, to, filter, ray)) return false;
    if (hit) {
        hit->point = toVec3(ray.point);
        hit->normal = toVec3(ray.normal);
        // The direction has unit length, so a fraction of 0.25 over a reach of 20 is a distance of
        // 5.
        hit->distance = ray.fraction * reach;
        hit->collider = linkOf(ray.object)->colliderAt(ray.part);
        hit->rigidbody = hit->collider->impl()->body;
    }
    return true;
}

// Sweeps the ball against each candidate part and keeps the smallest fraction. The hit is written
// only when something is met.
bool PhysicsSystem::sphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                               uint32_t layerMask, RaycastHit& hit) {
    sync();
    const Vec3 dir = normalized(direction);
    if (dir == Vec3(0) || radius <= 0) return false;
    const float reach = std::isfinite(maxDistance) ? maxDistance : 1e5f;
    const btVector3 from = toBt(origin), to = toBt(origin + dir * reach);
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    // The box around the centre's path grows by the radius: radius 0.5 from x = 0 to 10 searches
    // -0.5 to 10.5.
    const btVector3 pad(radius, radius, radius);
    s_->candidates.clear();
    Candidates collect;
    collect.out = &s_->candidates;
    s_->world.world().getBroadphase()->aabbTest(lo - pad, hi + pad, collect);

    LayerFilter filter;
    filter.mask = layerMask;
    const btSphereShape ball(radius);
    const btTransform start(btQuaternion::getIdentity(), from), end(btQuaternion::getIdentity(), to);
    float best = 1;
    const btCollisionObject* bestObject = nullptr;
    int bestPart = 0;
    btVector3 bestNormal(0, 0, 0);
    auto sweepPart = [&](const btCollisionObject* o, const btCollisionShape* shape, const btTransform& pose,
                         int part) {
        btCollisionWorld::ClosestConvexResultCallback result(from, to);
        // Starting from the best so far lets Bullet drop farther hits. hasHit() only checks for a
        // fraction below 1, so after a first hit it is true even when this part was missed; the
        // comparison with best below sorts that out.
        result.m_closestHitFraction = best;
        btCollisionWorld::objectQuerySingle(&ball, start, end, const_cast<btCollisionObject*>(o), shape, pose,
                                            result, 0);
        // A fraction of zero is a ball that starts touching: not a hit, as documented.
        if (!result.hasHit() || result.m_closestHitFraction <= 0 || result.m_closestHitFraction >= best)
            return;
        best = result.m_closestHitFraction;
        bestObject = o;
        bestPart = part;
        bestNormal = result.m_hitNormalWorld;
    };
    for (const btCollisionObject* o : s_->candidates) {
        if (!filter.acceptObject(o)) continue;
        const btCollisionShape* shape = o->getCollisionShape();
        // A body with one centred collider has its bare shape here instead of a compound, and that
        // shape is part 0.
        if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) {
            if (filter.acceptPart(o, 0)) sweepPart(o, shape, o->getWorldTransform(), 0);
            continue;
        }
        auto* compound = static_cast<const btCompoundShape*>(shape);
        // Children are swept one by one, so that each can be filtered by layer and the hit knows
        // its index, which rebuildBody assigned in the order of the body's parts.
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            if (filter.acceptPart(o, i))
                sweepPart(o, compound->getChildShape(i),
                          o->getWorldTransform() * compound->getChildTransform(i), i);
    }
    if (!bestObject) return false;
    Vec3 normal = normalized(toVec3(bestNormal));
    if (glm::dot(normal, dir) > 0) normal = -normal;  // the face the ball came up against
    hit.distance = best * reach;
    hit.normal = normal;
    // Back from the stopped centre to the surface: a ball of radius 0.5 flying along +x stops at
    // 9.5 before a wall at 10, with normal -x, so the point is 9.5 + 0.5 = 10.
    hit.point = origin + dir * hit.distance - normal * radius;
    hit.collider = linkOf(bestObject)->colliderAt(bestPart);
    hit.rigidbody = hit.collider->impl()->body;
    return true;
}

// Appends at most one hit per sweep, tagged with the sweep's index; what out already holds is
// kept. Triggers are left out when the candidates are gathered.
void PhysicsSystem::sweepParticles(std::span<const ParticleSweep> sweeps, uint32_t layerMask,
                                   std::vector<ParticleHit>& out) {
    if (sweeps.empty()) return;
    sync();
    btVector3 lo = toBt(sweeps[0].from), hi = lo;
    for (const ParticleSweep& sw : sweeps) {
        for (const Vec3& p : {sw.from, sw.to}) {
            lo.setMin(toBt(p));
            hi.setMax(toBt(p));
        }
    }
    s_->candidates.clear();
    Candidates collect;
    collect.out = &s_->candidates;
    s_->world.world().getBroadphase()->aabbTest(lo, hi, collect);
    // Standalone colliders on other layers can be dropped before the per-particle loop.
    std::erase_if(s_->candidates, [&](const btCollisionObject* o) {
        // Null for a body, whose parts may differ in layer; those are left to the filter in the
        // ray test.
        const Collider* c = linkOf(o)->collider;
        return c && !(layerMask & (1u << c->gameObject().layer()));
    });
    if (s_->candidates.empty()) return;
    // Candidate k has its low corner at 2k and its high corner at 2k + 1. Computed after the erase
    // above, so that the indices match.
    s_->candidateBounds.resize(s_->candidates.size() * 2);
    for (size_t k = 0; k < s_->candidates.size(); ++k)
        s_->candidates[k]->getCollisionShape()->getAabb(s_->candidates[k]->getWorldTransform(),
                                                        s_->candidateBounds[2 * k],
                                                        s_->candidateBounds[2 * k + 1]);

    LayerFilter filter;
    filter.mask = layerMask;
    // Particles are listed in the order they were emitted, so neighbours fly close together: a run of
    // them keeps only the candidates its own box meets, and each particle compares those alone. The
    // candidates keep their order, so each particle meets the same ones as against the whole list.
    constexpr uint32_t kRun = 16;
    std::vector<uint32_t>& near = s_->runCandidates;
    for (uint32_t first = 0; first < sweeps.size(); first += kRun) {
        // The last run may be short: 40 sweeps make runs of 16, 16 and 8.
        const uint32_t last = std::min<uint32_t>(first + kRun, uint32_t(sweeps.size()));
        btVector3 runLo = toBt(sweeps[first].from), runHi = runLo;
        for (uint32_t i = first; i < last; ++i)
            for (const Vec3& p : {sweeps[i].from, sweeps[i].to}) {
                runLo.setMin(toBt(p));
                runHi.setMax(toBt(p));
            }
        near.clear();
        for (uint32_t k = 0; k < s_->candidates.size(); ++k)
            if (boxesOverlap(runLo, runHi, s_->candidateBounds[2 * k], s_->candidateBounds[2 * k + 1]))
                near.push_back(k);
        if (near.empty()) continue;
        for (uint32_t i = first; i < last; ++i) {
            const btVector3 from = toBt(sweeps[i].from), to = toBt(sweeps[i].to);
            // A particle that hardly moved gives the ray no usable direction.
            if ((to - from).length2() < 1e-12f) continue;
            RayHit ray;
            // A particle's step is short: comparing its own box first spares the slab test (and its
            // divisions) for nearly every candidate.
            btVector3 segLo = from, segHi = from;
            segLo.setMin(to);
            segHi.setMax(to);
            for (uint32_t k : near) {
                const btVector3& lo = s_->candidateBounds[2 * k];
                const btVector3& hi = s_->candidateBounds[2 * k + 1];
                if (boxesOverlap(segLo, segHi, lo, hi) && segmentHitsBox(from, to, lo, hi))
                    rayTestObject(s_->candidates[k], from, to, filter, ray);
            }
            // One ray result went through all the candidates, so the particle reports a single
            // hit.
            if (ray.object)
                out.push_back(ParticleHit{i, ray.fraction, toVec3(ray.point), toVec3(ray.normal),
                                          linkOf(ray.object)->colliderAt(ray.part)});
        }
    }
}

namespace Physics {
bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
             uint32_t layerMask, QueryTriggers triggers) {
    return PhysicsSystem::of(Engine::current())
        .raycast(origin, direction, maxDistance, layerMask, triggers, &hit);
}
// Passing null asks only whether something is hit; no details are filled in.
bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
             QueryTriggers triggers) {
    return PhysicsSystem::of(Engine::current())
        .raycast(origin, direction, maxDistance, layerMask, triggers, nullptr);
}
bool sphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                uint32_t layerMask) {
    return PhysicsSystem::of(Engine::current())
        .sphereCast(origin, radius, direction, maxDistance, layerMask, hit);
}
}  // namespace Physics

}  // namespace engine
