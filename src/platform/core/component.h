#pragma once
// The base of every behaviour attached to a game object.
//
// Start stages, as the engine guarantees them:
// - awake: once, when the object is first active in the hierarchy; the object's own components exist,
//   other objects of the same scene load may not have woken yet. Runs even when the component is disabled.
// - onEnable: right after awake (when enabled) and whenever the component or its object comes back on.
// - start: once, before the component's first update (or fixed update); every object of the scene load
//   has woken by then.
// Callbacks are visited only for component types that override them.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Rigidbody;
class Engine;
struct TypeDesc;

struct ContactPoint {
    Vec3 point{0};
    Vec3 normal{0};
    float separation = 0;
};

// What a collision callback receives: the other side of the contact.
struct Collision {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;
    std::vector<ContactPoint> contacts;
    Vec3 relativeVelocity{0};
};

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const { return live_; }
    const TypeDesc* type() const { return type_; }
    const std::string& typeName() const;

    virtual void awake() {}
    virtual void start() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider& other) {}
    virtual void onTriggerStay(Collider& other) {}
    virtual void onTriggerExit(Collider& other) {}
    virtual void onCollisionEnter(const Collision& collision) {}
    virtual void onParticleCollision(GameObject& other) {}
    virtual void onBecameVisible() {}
    virtual void onBecameInvisible() {}
    virtual void onAnimatorIK(int layer) {}
    virtual void onApplicationPause(bool paused) {}
    virtual void onApplicationFocus(bool focused) {}

    // Calls by name, counted in game time. The name is an operation of this component's type.
    void invoke(std::string_view op, float delay);
    void invokeRepeating(std::string_view op, float delay, float period);
    void cancelInvoke(std::string_view op);
    void cancelInvoke();
    bool isInvoking(std::string_view op) const;

    // Runs the routine at once up to its first wait; it then belongs to this component.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

    enum Callback : uint32_t { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4 };

private:
    friend class Engine;
    friend class GameObject;
    friend class SceneBuild;

    GameObject* object_ = nullptr;
    const TypeDesc* type_ = nullptr;
    uint32_t callbacks_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // enabled, awake and active in the hierarchy: onEnable has run
    bool startQueued_ = false;
    int listSlot_[3] = {-1, -1, -1};
};

template <class T>
constexpr uint32_t callbacksOverriddenBy() {
    uint32_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) mask |= Component::kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>)
        mask |= Component::kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>)
        mask |= Component::kLateUpdate;
    return mask;
}

}  // namespace engine
