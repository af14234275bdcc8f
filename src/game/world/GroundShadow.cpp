/*
 * Keeps a flat quad on the ground beneath its parent by casting a ray downwards each frame. The
 * pose is rebuilt in world space, so the parent's pitch and roll do not tilt it.
 */
#include "game/world/GroundShadow.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"

using namespace engine;

void GroundShadow::describe(TypeInfo<GroundShadow>& t) {
    t.field("reach", &GroundShadow::reach).field("groundLayers", &GroundShadow::groundLayers);
}

void GroundShadow::awake() {
    // Taken once, before lateUpdate starts overwriting the transform it comes from.
    rest_ = transform().localPosition();
}

void GroundShadow::lateUpdate() {
    GameObject* parent = gameObject().parent();
    auto* quad = gameObject().getComponent<MeshRenderer>();
    if (!parent || !quad) return;
    // From a little above the parent's base, so a truck sitting on a slope still finds its ground.
    constexpr float kRayLift = 0.5f, kAboveGround = 0.04f;
    const Transform& base = parent->transform();
    RaycastHit hit;
    // The lift is added to the length as well, so reach still counts from the parent's base.
    bool onGround = Physics::raycast(base.position() + Vec3(0, kRayLift, 0), Vec3(0, -1, 0), hit,
                                     reach + kRayLift, static_cast<uint32_t>(groundLayers));
    // Only the renderer is switched, so this method keeps running and can show the quad again.
    quad->setEnabled(onGround);
    if (!onGround) return;
    Vec3 forward = base.forward();
    // Yaw in degrees: a forward of (1, 0, 0) gives 90.
    float heading = std::atan2(forward.x, forward.z) * 57.2957795f;
    Vec3 offset = base.rotation() * rest_;
    transform().setPositionAndRotation(
        Vec3(base.position().x + offset.x, hit.point.y + kAboveGround, base.position().z + offset.z),
        angleAxis(heading, kUp));
}
