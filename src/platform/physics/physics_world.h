#pragma once
// Internal to the physics folder: the Bullet world, its collision groups and the typed link from every
// Bullet object back to what owns it. Game code never includes this header.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/physics/wheel_model.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class WheelCollider;

inline btVector3 toBt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 toVec3(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion toBt(const Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat toQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform toBt(const Vec3& p, const Quat& q) {
    return btTransform(toBt(q), toBt(p));
}

// Broadphase groups. Masks are symmetric, so a pair exists only when both sides accept each other.
namespace group {
inline constexpr int kDynamic = 1;
inline constexpr int kStatic = 2;
inline constexpr int kKinematic = 4;
inline constexpr int kStaticTrigger = 8;
inline constexpr int kBodyTrigger = 16;  // a trigger collider riding on a body, moved with it each step
inline constexpr int kAll = kDynamic | kStatic | kKinematic | kStaticTrigger | kBodyTrigger;
// Static things never need pairs among themselves: nothing moves there, and no callback is owed.
inline constexpr int kStaticMask = kDynamic | kKinematic | kBodyTrigger;
}  // namespace group

// The user pointer of every Bullet collision object we create.
struct PhysicsLink {
    // awakeAt after we placed, added or re-added the object: Bullet may have changed its pairs even
    // though it sleeps.
    static constexpr uint64_t kTouched = ~uint64_t(0);

    Rigidbody* body = nullptr;                      // the body this object is or rides on; null when static
    Collider* collider = nullptr;                   // a standalone collider object (static solid or trigger)
    const std::vector<Collider*>* parts = nullptr;  // a body's compound children, by child index
    uint64_t awakeAt = kTouched;                    // the last step after which it was seen awake

    Collider* colliderAt(int childIndex) const {
        if (collider) return collider;
        if (parts && parts->size() == 1) return parts->front();  // a body of one shape, without a compound
        if (parts && childIndex >= 0 && childIndex < static_cast<int>(parts->size()))
            return (*parts)[childIndex];
        return nullptr;
    }
};

inline PhysicsLink* linkOf(const btCollisionObject* o) {
    return static_cast<PhysicsLink*>(o->getUserPointer());
}
inline void setLink(btCollisionObject* o, PhysicsLink* link) {
    o->setUserPointer(link);
}

inline bool isTriggerObject(const btCollisionObject* o) {
    return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// Which objects and which children of a compound a ray may hit.
struct RayFilter {
    const btCollisionObject* ignore = nullptr;  // usually the caster's own body
    bool hitTriggers = false;
    virtual ~RayFilter() = default;
    virtual bool acceptPart(const btCollisionObject* o, int part) const { return true; }
    bool acceptObject(const btCollisionObject* o) const {
        if (o == ignore || !o->getBroadphaseHandle() || o->getBroadphaseHandle()->m_collisionFilterMask == 0)
            return false;
        return hitTriggers || !isTriggerObject(o);
    }
};

struct RayHit {
    float fraction = 1;  // along from..to
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 1, 0};
    const btCollisionObject* object = nullptr;
    int part = 0;  // child index in a compound
};

// Nearest hit of one object along from..to closer than hit.fraction; updates hit and says whether it did.
// Boxes are tested exactly: Bullet's convex cast is centimetres off on a box hundreds of metres long,
// and a wheel standing on the city's ground box would shake.
bool rayTestObject(const btCollisionObject* o, const btVector3& from, const btVector3& to,
                   const RayFilter& filter, RayHit& hit);
// Nearest hit in the world.
bool castRay(btCollisionWorld& world, const btVector3& from, const btVector3& to, const RayFilter& filter,
             RayHit& hit);

// What a Rigidbody keeps on the Bullet side.
struct BodyImpl {
    PhysicsLink link;
    std::vector<Collider*> parts;  // compound children, by child index
    std::vector<Collider*> owned;  // every collider whose body this is: the parts and the triggers riding on it
    std::vector<WheelCollider*> wheels;
    std::vector<WheelInputs> wheelInputs;  // scratch for the wheel step, sized with wheels
    std::vector<WheelState> wheelStates;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;              // a body without colliders still needs a shape
    std::vector<std::unique_ptr<btCollisionShape>> retired;  // shapes of removed parts, until the rebuild
    std::unique_ptr<btRigidBody> body;
    Vec3 comLocal{0};      // centre of mass in the object's frame
    size_t listIndex = 0;  // place in the system's body list
    bool queued = false;   // waiting in the system's list of bodies to rebuild
    bool inWorld = false;
    bool shapeDirty = true;   // colliders came or went: rebuild the compound
    bool filterDirty = true;  // kinematic, gravity, constraints or filtering changed: re-add
    uint64_t stamp = 0;       // transform version when the pose was last synchronised
    bool hasTarget = false;   // movePosition / moveRotation for kinematic bodies
    Vec3 targetPosition{0};
    Quat targetRotation{1, 0, 0, 0};
    Vec3 preStepVelocity{0};
    Vec3 prevPosition{0}, curPosition{0};  // object poses after the last two steps, for interpolation
    Quat prevRotation{1, 0, 0, 0}, curRotation{1, 0, 0, 0};
    bool interpolating = false;
};

// What a Collider keeps on the Bullet side. It hears of its object's moves, so that a step looks only
// at the colliders that may have moved rather than at every static one in the city.
struct ColliderImpl : TransformListener {
    void transformChanged() override {
        if (movedList && !listedMoved) {
            listedMoved = true;
            movedList->push_back(self);
        }
    }
    Collider* self = nullptr;
    std::vector<Collider*>* movedList = nullptr;  // set while the collider is in the system's list
    bool listedMoved = false;

    uint32_t id = 0;
    PhysicsLink link;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // standalone colliders: static solids and all triggers
    Rigidbody* body = nullptr;                  // the body it is part of or rides on
    size_t listIndex = 0;                       // place in the system's collider list
    bool part = false;                          // a child of its body's compound
    bool ownerPending = false;                  // its body must be worked out again at the next binding
    bool queued = false;                        // waiting in the system's list of colliders to rebuild
    bool inWorld = false;
    bool dirty = true;
    uint64_t stamp = 0;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    btDiscreteDynamicsWorld& world() { return *world_; }
    // One step of exactly dt: the fixed step is ours, not Bullet's default 1/60 s.
    void step(float dt) { world_->stepSimulation(dt, 1, dt); }

private:
    static btDefaultCollisionConstructionInfo poolSizes();

    btDefaultCollisionConfiguration config_{poolSizes()};
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
};

}  // namespace engine
