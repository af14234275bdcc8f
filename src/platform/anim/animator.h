#pragma once
// A small state machine of animation states driven by parameters (float, int, bool, trigger). Each
// evaluation (after the frame's updates, or in the physics step with updateMode 1) it takes the first
// transition of the current state whose conditions hold, advances the state's normalised time, poses
// the state's clip, works out the root motion of the step and, with ikPass on, asks the object's
// components (onAnimatorIK) for hand and foot goals and bends the limbs to them.
//
// Scene fields:
//   parameters   { name, type (0 float, 1 int, 2 bool, 3 trigger), value } declared up front; setting an
//                undeclared name adds it
//   clips        clips the states play (see animation_clip.h)
//   states       { name, clip, length (seconds, when there is no clip), speed, loop, speedParameter,
//                  rootVelocity (m/s in the object's frame at parameter 1), rootVelocityParameter,
//                  rootTurnRate (degrees per second at parameter 1), rootTurnParameter,
//                  transitions: [ { to, hasExitTime, exitTime, conditions: [ { parameter, mode, threshold } ]
//                  } ] }
//                condition modes: 0 true, 1 false, 2 greater, 3 less, 4 equals, 5 not equal
//   entryState   the state it starts in (default the first)
//   speed        overall playback speed
//   applyRootMotion  without a move handler, the root motion moves the object
//   updateMode   0 with the frame, 1 in the physics step
//   ikPass       call onAnimatorIK and solve the limbs
//   leftFoot, rightFoot, leftHand, rightHand  limbs for IK: { upper, middle, end, bendHint (object frame) }
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/reflection.h"

namespace engine {

enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

struct AnimatorParameter {
    enum Type { Float = 0, Int = 1, Bool = 2, Trigger = 3 };
    std::string name;
    int type = Float;
    float value = 0;  // ints and bools are kept as numbers too
    static void describe(TypeInfo<AnimatorParameter>& t);
};

struct AnimatorCondition {
    enum Mode { If = 0, IfNot = 1, Greater = 2, Less = 3, Equals = 4, NotEqual = 5 };
    std::string parameter;
    int mode = If;
    float threshold = 0;
    static void describe(TypeInfo<AnimatorCondition>& t);
};

struct AnimatorTransition {
    std::string to;
    bool hasExitTime = false;
    float exitTime = 1;  // normalised time of the state after which the transition may go
    std::vector<AnimatorCondition> conditions;
    static void describe(TypeInfo<AnimatorTransition>& t);
};

struct AnimatorState {
    std::string name;
    std::string clip;
    float length = 1;
    float speed = 1;
    bool loop = true;
    std::string speedParameter;
    Vec3 rootVelocity{0};
    std::string rootVelocityParameter;
    float rootTurnRate = 0;
    std::string rootTurnParameter;
    std::vector<AnimatorTransition> transitions;
    static void describe(TypeInfo<AnimatorState>& t);
};

struct IKLimb {
    Ref<GameObject> upper, middle, end;
    Vec3 bendHint{0, 0, 1};
    static void describe(TypeInfo<IKLimb>& t);
};

struct AnimatorStateInfo {
    std::string_view name;
    float normalizedTime = 0;  // whole cycles done plus the fraction of the current one
    float length = 0;          // seconds of one cycle
    float speed = 1;
    bool isName(std::string_view n) const { return name == n; }
};

class Animator : public Component {
public:
    static void describe(TypeInfo<Animator>& t);

    std::vector<AnimatorParameter> parameters;
    std::vector<AnimationClip> clips;
    std::vector<AnimatorState> states;
    std::string entryState;
    float speed = 1;
    bool applyRootMotion = true;
    int updateMode = 0;
    bool ikPass = false;
    IKLimb leftFoot, rightFoot, leftHand, rightHand;

    void setFloat(std::string_view name, float value);
    // Eases towards value: after dampTime seconds about two thirds of the way there.
    void setFloat(std::string_view name, float value, float dampTime, float deltaTime);
    float getFloat(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    // A trigger stays set until a transition uses it (or it is reset).
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);

    void play(std::string_view state, float normalizedTime = 0);
    AnimatorStateInfo currentStateInfo() const;
    bool isInState(std::string_view name) const;

    // Root motion of the last evaluation, in world space.
    const Vec3& deltaPosition() const { return deltaPosition_; }
    const Quat& deltaRotation() const { return deltaRotation_; }
    // Takes the root motion instead of the object: called after each evaluation (a character applies
    // the deltas to its body).
    void setMoveHandler(std::function<void(Animator&)> handler) { moveHandler_ = std::move(handler); }

    void setIKPosition(AvatarIKGoal goal, const Vec3& position);
    void setIKRotation(AvatarIKGoal goal, const Quat& rotation);
    void setIKPositionWeight(AvatarIKGoal goal, float weight);
    void setIKRotationWeight(AvatarIKGoal goal, float weight);
    Vec3 getIKPosition(AvatarIKGoal goal) const;
    float getIKPositionWeight(AvatarIKGoal goal) const;
    float getIKRotationWeight(AvatarIKGoal goal) const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    // Called by the animation service.
    void evaluate(float dt);

private:
    struct Goal {
        Vec3 position{0};
        Quat rotation{1, 0, 0, 0};
        float positionWeight = 0, rotationWeight = 0;
    };
    AnimatorParameter* param(std::string_view name, int type);
    const AnimatorParameter* find(std::string_view name) const;
    float number(std::string_view name) const;
    bool holds(const AnimatorCondition& c) const;
    void enter(int state, float normalizedTime);
    void solveLimbs();

    int current_ = -1;
    float normalizedTime_ = 0;
    ClipBinding binding_;
    Vec3 deltaPosition_{0};
    Quat deltaRotation_{1, 0, 0, 0};
    std::function<void(Animator&)> moveHandler_;
    Goal goals_[4];
};

}  // namespace engine
