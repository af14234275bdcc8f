#pragma once
// A body that the physics world moves. Its colliders are the enabled colliders on its object and on
// children that have no body of their own; wheel colliders below it push it along.
//
// Scene fields, each as a designer sets it:
//   mass                  kilograms
//   drag                  linear drag: each fixed step velocity is scaled by 1 / (1 + drag * step)
//   angularDrag           the same for the spin
//   useGravity            gravity pulls the body
//   isKinematic           the body follows its transform (and pushes others) instead of being pushed
//   interpolation         0 none, 1 interpolate: drawn poses blend between the last two steps
//   collisionDetectionMode 0 discrete, 1 continuous (fast bodies do not tunnel through thin walls)
//   constraints           RigidbodyConstraints flags: frozen position and rotation axes, in world axes
//   detectCollisions      false takes the body out of all contacts and triggers
//   centerOfMass          body-local; used when automaticCenterOfMass is off
//   maxAngularVelocity    radians per second
//   solverIterations      contact solver rounds; Bullet solves the whole world with one count, the
//                         largest any body asks for
//   solverVelocityIterations  kept for the scene; Bullet has no separate velocity rounds
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflection.h"

namespace engine {

class Collider;
class WheelCollider;
class PhysicsSystem;
struct BodyImpl;

namespace RigidbodyConstraints {
inline constexpr int None = 0;
inline constexpr int FreezePositionX = 2;
inline constexpr int FreezePositionY = 4;
inline constexpr int FreezePositionZ = 8;
inline constexpr int FreezeRotationX = 16;
inline constexpr int FreezeRotationY = 32;
inline constexpr int FreezeRotationZ = 64;
inline constexpr int FreezePosition = 14;
inline constexpr int FreezeRotation = 112;
inline constexpr int FreezeAll = 126;
}  // namespace RigidbodyConstraints

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
enum class RigidbodyInterpolation { None = 0, Interpolate = 1 };
enum class CollisionDetectionMode { Discrete = 0, Continuous = 1 };

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;
    static void describe(TypeInfo<Rigidbody>& t);

    float mass() const { return mass_; }
    void setMass(float kg);
    float drag() const { return drag_; }
    void setDrag(float d) { drag_ = d; }
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d) { angularDrag_ = d; }
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool on);
    int constraints() const { return constraints_; }
    void setConstraints(int flags);
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void setInterpolation(RigidbodyInterpolation mode) { interpolation_ = mode; }
    CollisionDetectionMode collisionDetectionMode() const { return collisionDetectionMode_; }
    void setCollisionDetectionMode(CollisionDetectionMode mode);
    bool detectCollisions() const { return detectCollisions_; }
    void setDetectCollisions(bool on);
    int solverIterations() const { return solverIterations_; }
    void setSolverIterations(int n) { solverIterations_ = n; }
    int solverVelocityIterations() const { return solverVelocityIterations_; }
    void setSolverVelocityIterations(int n) { solverVelocityIterations_ = n; }
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void setMaxAngularVelocity(float w) { maxAngularVelocity_ = w; }
    bool automaticCenterOfMass() const { return automaticCenterOfMass_; }
    Vec3 centerOfMass() const;  // body-local
    void setCenterOfMass(const Vec3& local);
    Vec3 worldCenterOfMass() const;

    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;  // radians per second, world axes
    void setAngularVelocity(const Vec3& w);
    Vec3 pointVelocity(const Vec3& worldPoint) const;
    Vec3 position() const;  // of the object, as the body has it (ahead of an interpolated transform)
    Quat rotation() const;
    // Teleports: the object and the body go there at once, keeping their velocities.
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    // Kinematic bodies: where to be after the next step (they push what is in the way).
    void movePosition(const Vec3& p);
    void moveRotation(const Quat& q);

    // Forces gather until the next step and then act for that one step.
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(const Vec3& localTorque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);

    bool isSleeping() const;
    void sleep();
    void wakeUp();

    void onEnable() override;
    void onDisable() override;

    BodyImpl* impl() const { return impl_.get(); }

private:
    friend class PhysicsSystem;

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    CollisionDetectionMode collisionDetectionMode_ = CollisionDetectionMode::Discrete;
    int constraints_ = RigidbodyConstraints::None;
    bool detectCollisions_ = true;
    bool automaticCenterOfMass_ = true;
    Vec3 centerOfMass_{0};
    float maxAngularVelocity_ = 7;
    int solverIterations_ = 6;
    int solverVelocityIterations_ = 1;

    std::unique_ptr<BodyImpl> impl_;
};

}  // namespace engine
