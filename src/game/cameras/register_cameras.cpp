/*
 * Adds the four camera components to the type registry in one call.
 */
#include "game/cameras/register_cameras.h"

#include "game/cameras/CamRotateAround.h"
#include "game/cameras/CameraSwitch.h"
#include "game/cameras/FollowTargetCamera.h"
#include "game/cameras/RCC_Camera.h"
#include "platform/core/reflection.h"

void registerCameraTypes(engine::TypeRegistry& registry) {
    // The name is a separate string, so renaming a class does not change the name it is registered
    // under.
    registry.component<RCC_Camera>("RCC_Camera");
    registry.component<CamRotateAround>("CamRotateAround");
    registry.component<CameraSwitch>("CameraSwitch");
    registry.component<FollowTargetCamera>("FollowTargetCamera");
}
