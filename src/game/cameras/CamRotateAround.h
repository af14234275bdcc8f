#pragma once
// Lets the player orbit the driving view around the truck by dragging one finger across the middle
// of the screen, or with the look keys, the right stick or the mouse ("Mouse X"); the driving camera
// eases it back once they let go.
#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace engine {
class Camera;
}

class CamRotateAround : public engine::Component {
public:
    static void describe(engine::TypeInfo<CamRotateAround>& t);

    float cameraRotateSpeed = 5;  // degrees per step per unit of finger movement
    float x = 0;                  // current orbit step, degrees
    float y = 0;
    engine::Ref<engine::GameObject> Target;
    engine::Ref<engine::Camera> Cam;
    engine::Vec3 DefaultPosition{0};
    float xWidth = 0;            // right edge of the drag region, pixels
    float yHeight = 0;           // top edge of the drag region, pixels
    bool FreeRotateCam = false;  // freezes both the orbit and the chase
    bool TouchRotate = false;    // a drag is in progress

    void start() override;
    void update() override;

private:
    void orbit(engine::GameObject& target, float movement);
};
