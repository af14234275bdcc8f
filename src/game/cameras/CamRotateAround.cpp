/*
 * Turns a drag or look input into a small rotation of this object about its target, frame by
 * frame. The drag region's far edges are set at start, and each update picks one input, a single
 * finger in the region before the look axis. TouchRotate is shared with RCC_Camera, which eases
 * this object's local pose back to rest only while the flag is off.
 */
#include "game/cameras/CamRotateAround.h"

#include <algorithm>

#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"

using namespace engine;

void CamRotateAround::describe(TypeInfo<CamRotateAround>& t) {
    t.field("cameraRotateSpeed", &CamRotateAround::cameraRotateSpeed)
        .field("x", &CamRotateAround::x)
        .field("y", &CamRotateAround::y)
        .field("Target", &CamRotateAround::Target)
        .field("Cam", &CamRotateAround::Cam)
        .field("DefaultPosition", &CamRotateAround::DefaultPosition)
        .field("xWidth", &CamRotateAround::xWidth)
        .field("yHeight", &CamRotateAround::yHeight)
        .field("FreeRotateCam", &CamRotateAround::FreeRotateCam)
        .field("TouchRotate", &CamRotateAround::TouchRotate);
}

namespace {

// The outer quarter of the screen on each side, in whole pixels as the screen size is.
int quarter(int size) {
    return size / 4;
}

}  // namespace

void CamRotateAround::start() {
    int w = Screen::width(), h = Screen::height();
    // On a 1920 x 1080 screen the drag region runs from 480 to 1440 across and from 270 to 810 up.
    xWidth = static_cast<float>(w - quarter(w));
    yHeight = static_cast<float>(h - quarter(h));
}

void CamRotateAround::update() {
    GameObject* target = Target.get();
    if (!target || FreeRotateCam) return;
    const float left = static_cast<float>(quarter(Screen::width()));
    const float bottom = static_cast<float>(quarter(Screen::height()));
    if (Input::touchCount() == 1) {
        const Touch& touch = Input::touches().front();
        Vec2 p = touch.position;
        if (p.x > left && p.x < xWidth && p.y > bottom && p.y < yHeight) {
            if (touch.phase == TouchPhase::Moved) orbit(*target, touch.deltaPosition.x);
            // A finger resting in the region also ends the update here, so TouchRotate keeps its
            // value and a pause in a drag does not let the view ease back.
            return;
        }
    }
    // The look keys, the right stick and the mouse turn it as a drag does.
    if (const float look = Input::getAxis(axes::kMouseX); look != 0) {
        orbit(*target, look);
        return;
    }
    TouchRotate = false;
}

void CamRotateAround::orbit(GameObject& target, float movement) {
    TouchRotate = true;
    // With speed 5, a movement of 6 is clamped to 2, so the step heads for 10 degrees; at 0.02 s
    // per frame it covers 0.06 of the gap, going from 0 to 0.6. The step is not reset on release,
    // so the next drag starts from the last one.
    x = lerp(x, cameraRotateSpeed * std::clamp(movement, -2.0f, 2.0f), clamp01(3 * Time::deltaTime()));
    // Orbit about the world up axis through the truck.
    Transform& self = transform();
    Quat turn = angleAxis(x, kUp);
    Vec3 pivot = target.transform().position();
    // Turning the offset from the pivot keeps the distance to the target, and giving the rotation
    // the same turn keeps the target at the same place in the view.
    self.setPosition(pivot + turn * (self.position() - pivot));
    self.setRotation(turn * self.rotation());
}
