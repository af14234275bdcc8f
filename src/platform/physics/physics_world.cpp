#include "platform/physics/physics_world.h"

#include <cmath>

namespace engine {
namespace {

// Slab test in the box's own frame; a ray that starts inside does not hit, as with Bullet's casts.
bool rayBox(const btBoxShape& box, const btTransform& pose, const btVector3& from, const btVector3& to,
            float best, float& fraction, btVector3& normal) {
    const btTransform inv = pose.inverse();
    const btVector3 a = inv * from, d = inv * to - a;
    const btVector3 h = box.getHalfExtentsWithMargin();
    float enter = -1, leave = best;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (a[i] < -h[i] || a[i] > h[i]) return false;
            continue;
        }
        float t0 = (-h[i] - a[i]) / d[i], t1 = (h[i] - a[i]) / d[i];
        float s = -1;
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1;
        }
        if (t0 > enter) {
            enter = t0;
            axis = i;
            sign = s;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    if (axis < 0 || enter < 0 || enter >= best) return false;
    btVector3 n(0, 0, 0);
    n[axis] = sign;
    fraction = enter;
    normal = pose.getBasis() * n;
    return true;
}

bool rayShape(const btCollisionObject* o, const btCollisionShape* shape, const btTransform& pose,
              const btVector3& from, const btVector3& to, RayHit& hit, int part) {
    float fraction;
    btVector3 normal;
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        if (!rayBox(*static_cast<const btBoxShape*>(shape), pose, from, to, hit.fraction, fraction, normal))
            return false;
    } else {
        btCollisionWorld::ClosestRayResultCallback ray(from, to);
        ray.m_closestHitFraction = hit.fraction;
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                        btTransform(btQuaternion::getIdentity(), to),
                                        const_cast<btCollisionObject*>(o), shape, pose, ray);
        if (!ray.hasHit() || ray.m_closestHitFraction >= hit.fraction) return false;
        fraction = ray.m_closestHitFraction;
        normal = ray.m_hitNormalWorld.normalized();
    }
    hit.fraction = fraction;
    hit.point = from.lerp(to, fraction);
    hit.normal = normal;
    hit.object = o;
    hit.part = part;
    return true;
}

struct BroadphaseRay : btBroadphaseRayCallback {
    BroadphaseRay(const btVector3& from, const btVector3& to, const RayFilter& filter, RayHit& hit)
        : from_(from), to_(to), filter_(filter), hit_(hit) {
        btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        rayTestObject(static_cast<const btCollisionObject*>(proxy->m_clientObject), from_, to_, filter_,
                      hit_);
        return true;
    }
    btVector3 from_, to_;
    const RayFilter& filter_;
    RayHit& hit_;
};

// Bullet predicts the motion of every body each step, sleeping ones included, though a sleeping body
// has no velocity and nothing reads its prediction until it wakes (and is predicted again then).
class StepWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void predictUnconstraintMotion(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
            body->applyDamping(timeStep);
            body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
        }
    }
};

}  // namespace

bool rayTestObject(const btCollisionObject* o, const btVector3& from, const btVector3& to,
                   const RayFilter& filter, RayHit& hit) {
    if (!filter.acceptObject(o)) return false;
    const btCollisionShape* shape = o->getCollisionShape();
    if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE)
        return filter.acceptPart(o, 0) && rayShape(o, shape, o->getWorldTransform(), from, to, hit, 0);
    auto* compound = static_cast<const btCompoundShape*>(shape);
    bool any = false;
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
        if (filter.acceptPart(o, i))
            any |= rayShape(o, compound->getChildShape(i),
                            o->getWorldTransform() * compound->getChildTransform(i), from, to, hit, i);
    return any;
}

bool castRay(btCollisionWorld& world, const btVector3& from, const btVector3& to, const RayFilter& filter,
             RayHit& hit) {
    const float before = hit.fraction;
    BroadphaseRay ray(from, to, filter, hit);
    world.getBroadphase()->rayTest(from, to, ray);
    return hit.fraction < before;
}

btDefaultCollisionConstructionInfo PhysicsWorld::poolSizes() {
    // Manifolds and pair algorithms come from pools made (and written through) up front; past their
    // size a new pair's memory comes from Bullet's free lists (bullet_memory.h), which keep every
    // block for reuse, so a pool only spares the first meeting its allocation. The busiest city
    // scene, a burning building falling apart, keeps about a hundred manifolds: a thousand leaves
    // room for a street of loose props without holding megabytes nobody uses.
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
}

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<StepWorld>(&dispatcher_, &broadphase_, &solver_, &config_)) {
    world_->setGravity(btVector3(0, -9.81f, 0));
    // Sleeping and static objects keep their bounds: whatever we move updates its own, so Bullet need
    // not recompute every object's every step.
    world_->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() = default;

}  // namespace engine
