#pragma once
// A physical prop (crate, barrier, cone, bin, bench, hydrant) that stands frozen until the player's
// truck touches it, and takes no part in physics while no camera sees it. Hidden until the gameplay
// begins (UnfreezeManager shows every prop then).
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflection.h"

namespace engine {
class Rigidbody;
class MeshRenderer;
class Collider;
}  // namespace engine

class UnfreezeOnCollision : public engine::Component {
public:
    static void describe(engine::TypeInfo<UnfreezeOnCollision>& t);

    engine::Ref<engine::Rigidbody> SelfRigidbody;
    engine::Ref<engine::MeshRenderer> SelfRenderer;
    engine::Ref<engine::Collider> SelfCollider;
    engine::Vec3 SpawnPosition{0};
    engine::Quat SpawnRotation{1, 0, 0, 0};
    bool HasTriggered = false;  // the truck has touched it since its last reset

    void awake() override;
    void onEnable() override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void onBecameVisible() override;
    void onBecameInvisible() override;

    void Hide();
    void Show();
    void ResetObj(bool force);
};
