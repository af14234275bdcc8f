/*
 * Turns look input into yaw on the rig and tilt on the pivot, and separately moves the rig towards
 * its target. awake reads the starting angles, which update then builds on each frame through
 * turn. Of the three follow entry points, only the one matching updateType moves the rig.
 */
#include "platform/character/orbit_camera_rig.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"

namespace engine {

namespace {
constexpr float kStoppedTimeScale = 1e-4f;

// A quaternion and its negative are the same rotation, so b is flipped when needed to blend along
// the shorter arc. Normalising restores the unit length that a linear blend loses.
Quat lerpRotation(const Quat& a, const Quat& b, float t) {
    return glm::normalize(glm::lerp(a, glm::dot(a, b) < 0 ? -b : b, clamp01(t)));
}
}  // namespace

void OrbitCameraRig::awake() {
    if (Camera* camera = gameObject().getComponentInChildren<Camera>(true)) {
        cam_ = &camera->transform();
        pivot_ = cam_->parent();
    }
    if (pivot_) {
        pivotEulers_ = pivot_->localEulerAngles();
        pivotTargetRot_ = pivot_->localRotation();
    }
    rigTargetRot_ = transform().localRotation();
    // Seeds the yaw from the scene, so the first turn continues from the placed heading.
    lookAngle_ = transform().localEulerAngles().y;
}

// Each time the rig comes on, not only the first: the robot's rig is switched off and on with every
// swap, and a cursor given back at the first swap would never be taken again.
void OrbitCameraRig::onEnable() {
    if (lockCursor) Input::lockCursor(true);
}

void OrbitCameraRig::onDisable() {
    Input::lockCursor(false);
}

Vec2 OrbitCameraRig::lookInput() const {
    return {Input::getAxis(axes::kMouseX), Input::getAxis(axes::kMouseY)};
}

void OrbitCameraRig::update() {
    if (Time::timeScale() < kStoppedTimeScale) return;
    turn(lookInput());
}

void OrbitCameraRig::turn(const Vec2& look) {
    lookAngle_ += look.x * turnSpeed;
    rigTargetRot_ = angleAxis(lookAngle_, kUp);
    // With auto return the tilt depends on this frame's input alone: look.y 0.5 with tiltMin 45
    // gives -22.5, and 0 gives level. Otherwise input accumulates between the limits.
    if (verticalAutoReturn)
        tiltAngle_ =
            look.y > 0 ? -tiltMin * std::clamp(look.y, 0.0f, 1.0f) : tiltMax * std::min(-look.y, 1.0f);
    else
        tiltAngle_ = std::clamp(tiltAngle_ - look.y * turnSpeed, -tiltMin, tiltMax);
    pivotTargetRot_ = eulerToQuat({tiltAngle_, pivotEulers_.y, pivotEulers_.z});

    const float blend = turnSmoothing * Time::deltaTime();
    Transform& rig = transform();
    if (turnSmoothing > 0) {
        if (pivot_) pivot_->setLocalRotation(lerpRotation(pivot_->localRotation(), pivotTargetRot_, blend));
        rig.setLocalRotation(lerpRotation(rig.localRotation(), rigTargetRot_, blend));
    } else {
        if (pivot_) pivot_->setLocalRotation(pivotTargetRot_);
        rig.setLocalRotation(rigTargetRot_);
    }
}

void OrbitCameraRig::fixedUpdate() {
    if (updateType == FixedUpdate) follow(Time::deltaTime());
}

void OrbitCameraRig::lateUpdate() {
    if (updateType == LateUpdate) follow(Time::deltaTime());
}

void OrbitCameraRig::manualUpdate() {
    if (updateType == ManualUpdate) follow(Time::deltaTime());
}

void OrbitCameraRig::snapTo(float lookAngle) {
    lookAngle_ = lookAngle;
    tiltAngle_ = 0;
    // Zero input rebuilds both target rotations; with smoothing on, turn only blends towards them,
    // so they are then set outright.
    turn(Vec2(0));
    if (pivot_) pivot_->setLocalRotation(pivotTargetRot_);
    transform().setLocalRotation(rigTargetRot_);
    follow(1);
}

void OrbitCameraRig::follow(float dt) {
    GameObject* t = target.get();
    // If no tagged object is found, target is cleared and the rig stays put.
    if (autoTargetPlayer && (!t || !t->activeInHierarchy())) {
        auto players = gameObject().engine().findWithTag("Player");
        t = players.empty() ? nullptr : players.front();
        target = t;
    }
    if (!t) return;
    Transform& rig = transform();
    // At moveSpeed 1 and dt 0.02 this closes 2% of the gap; the clamp prevents overshoot.
    rig.setPosition(lerp(rig.position(), t->transform().position(), std::clamp(dt * moveSpeed, 0.0f, 1.0f)));
}

}  // namespace engine
