#pragma once
// Turns an object about an axis in proportion to a float of the animator on the same object, after the
// animator has posed it: a body that leans into its turns, a needle that follows a gauge. Runs in late
// update; the target's rotation from the scene is the rest pose.
//
// Scene fields:
//   parameter  the animator float; read clamped to -1..1
//   target     the object turned (this object when left out); nothing else may animate its rotation
//   axis       in the target's own frame
//   degrees    the turn at a parameter of 1
#include <string>

#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace engine {

class Animator;

class ParameterRotation : public Component {
public:
    static void describe(TypeInfo<ParameterRotation>& t);

    std::string parameter;
    Ref<GameObject> target;
    Vec3 axis{0, 0, 1};
    float degrees = 10;

    void start() override;
    void lateUpdate() override;

private:
    Animator* animator_ = nullptr;
    Quat rest_{1, 0, 0, 0};
};

}  // namespace engine
