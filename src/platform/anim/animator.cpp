/*
 * Runs a state machine whose states play clips and move the object. In evaluate() a step first
 * takes at most one transition, then advances the state's clock, poses the clip, fires its events,
 * works out root motion and last bends the limbs towards their IK goals. Parameters, all stored as
 * floats, are the input: game code sets them, and conditions and speed factors read them by name.
 * The clip binding points into `clips`, so that vector must stay unchanged while a state plays
 * from it.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/anim_system.h"
#include "platform/anim/two_bone_ik.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace engine {

void AnimatorParameter::describe(TypeInfo<AnimatorParameter>& t) {
    t.field("name", &AnimatorParameter::name)
        .field("type", &AnimatorParameter::type)
        .field("value", &AnimatorParameter::value);
}

void AnimatorCondition::describe(TypeInfo<AnimatorCondition>& t) {
    t.field("parameter", &AnimatorCondition::parameter)
        .field("mode", &AnimatorCondition::mode)
        .field("threshold", &AnimatorCondition::threshold);
}

void AnimatorTransition::describe(TypeInfo<AnimatorTransition>& t) {
    t.field("to", &AnimatorTransition::to)
        .field("hasExitTime", &AnimatorTransition::hasExitTime)
        .field("exitTime", &AnimatorTransition::exitTime)
        .field("conditions", &AnimatorTransition::conditions);
}

void AnimatorState::describe(TypeInfo<AnimatorState>& t) {
    t.field("name", &AnimatorState::name)
        .field("clip", &AnimatorState::clip)
        .field("length", &AnimatorState::length)
        .field("speed", &AnimatorState::speed)
        .field("loop", &AnimatorState::loop)
        .field("speedParameter", &AnimatorState::speedParameter)
        .field("rootVelocity", &AnimatorState::rootVelocity)
        .field("rootVelocityParameter", &AnimatorState::rootVelocityParameter)
        .field("rootTurnRate", &AnimatorState::rootTurnRate)
        .field("rootTurnParameter", &AnimatorState::rootTurnParameter)
        .field("transitions", &AnimatorState::transitions);
}

void IKLimb::describe(TypeInfo<IKLimb>& t) {
    t.field("upper", &IKLimb::upper)
        .field("middle", &IKLimb::middle)
        .field("end", &IKLimb::end)
        .field("bendHint", &IKLimb::bendHint);
}

void Animator::describe(TypeInfo<Animator>& t) {
    t.field("parameters", &Animator::parameters)
        .field("clips", &Animator::clips)
        .field("states", &Animator::states)
        .field("entryState", &Animator::entryState)
        .field("speed", &Animator::speed)
        .field("applyRootMotion", &Animator::applyRootMotion)
        .field("updateMode", &Animator::updateMode)
        .field("ikPass", &Animator::ikPass)
        .field("leftFoot", &Animator::leftFoot)
        .field("rightFoot", &Animator::rightFoot)
        .field("leftHand", &Animator::leftHand)
        .field("rightHand", &Animator::rightHand);
}

void Animator::awake() {
    // With no states yet there is nothing to enter; evaluate() tries again once there are some.
    if (states.empty()) return;
    play(entryState.empty() ? states.front().name : entryState);
}

void Animator::onEnable() {
    AnimSystem::of(gameObject().engine()).add(*this);
}
void Animator::onDisable() {
    AnimSystem::of(gameObject().engine()).remove(*this);
}

const AnimatorParameter* Animator::find(std::string_view name) const {
    for (const AnimatorParameter& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

// Creates the parameter on first use, so setters work without a declaration. The type counts only
// for a new one; an existing parameter keeps its own. The pointer is good only until the next
// parameter is added, since that may move the vector.
AnimatorParameter* Animator::param(std::string_view name, int type) {
    for (AnimatorParameter& p : parameters)
        if (p.name == name) return &p;
    parameters.push_back(AnimatorParameter{std::string(name), type, 0});
    return &parameters.back();
}

// A parameter that does not exist reads as 0, so a getter gives 0 or false, and a speed factor
// naming one stops the motion it scales.
float Animator::number(std::string_view name) const {
    const AnimatorParameter* p = find(name);
    return p ? p->value : 0.0f;
}

void Animator::setFloat(std::string_view name, float value) {
    param(name, AnimatorParameter::Float)->value = value;
}

void Animator::setFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    AnimatorParameter* p = param(name, AnimatorParameter::Float);
    if (dampTime <= 0) {
        p->value = value;
        return;
    }
    // Closes a share of the gap that depends on the time passed: with dampTime and deltaTime both
    // 0.1 the share is about 0.63, so 0 moves to about 6.3 on the way to 10. Two half steps
    // towards a fixed target end where one full step does.
    p->value += (value - p->value) * (1 - std::exp(-deltaTime / dampTime));
}

float Animator::getFloat(std::string_view name) const {
    return number(name);
}
void Animator::setInteger(std::string_view name, int value) {
    param(name, AnimatorParameter::Int)->value = static_cast<float>(value);
}
int Animator::getInteger(std::string_view name) const {
    return static_cast<int>(number(name));
}
void Animator::setBool(std::string_view name, bool value) {
    param(name, AnimatorParameter::Bool)->value = value ? 1.0f : 0.0f;
}
bool Animator::getBool(std::string_view name) const {
    return number(name) != 0;
}
void Animator::setTrigger(std::string_view name) {
    // Stays set until a transition with a condition on it is taken or resetTrigger() clears it.
    param(name, AnimatorParameter::Trigger)->value = 1;
}
void Animator::resetTrigger(std::string_view name) {
    param(name, AnimatorParameter::Trigger)->value = 0;
}

void Animator::play(std::string_view state, float normalizedTime) {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) {
            enter(static_cast<int>(i), normalizedTime);
            return;
        }
    // An unknown name leaves the current state and its time as they were.
    Log::warning("Animator on '" + gameObject().path() + "' has no state '" + std::string(state) + "'");
}

// `state` must be a valid index. Only the binding changes here; the new pose appears when
// evaluate() next applies it.
void Animator::enter(int state, float normalizedTime) {
    current_ = state;
    normalizedTime_ = normalizedTime;
    const std::string& clipName = states[state].clip;
    for (const AnimationClip& c : clips)
        if (c.name == clipName) {
            binding_.bind(c, gameObject());
            return;
        }
    if (!clipName.empty())
        Log::warning("Animator on '" + gameObject().path() + "': state '" + states[state].name +
                     "' plays clip '" + clipName + "', which is not in its clips");
    // Drops the previous state's clip, so a state without one poses nothing and is timed by its
    // own length.
    binding_ = ClipBinding{};
}

AnimatorStateInfo Animator::currentStateInfo() const {
    if (current_ < 0) return {};
    const AnimatorState& s = states[current_];
    const AnimationClip* c = binding_.clip();
    // The length comes from the clip when one is bound, the same choice evaluate() makes for its
    // clock.
    return AnimatorStateInfo{s.name, normalizedTime_, c ? c->length : s.length, s.speed};
}

bool Animator::isInState(std::string_view name) const {
    return current_ >= 0 && states[current_].name == name;
}

bool Animator::holds(const AnimatorCondition& c) const {
    const float v = number(c.parameter);
    switch (c.mode) {
        case AnimatorCondition::If:
            return v != 0;
        case AnimatorCondition::IfNot:
            return v == 0;
        case AnimatorCondition::Greater:
            return v > c.threshold;
        case AnimatorCondition::Less:
            return v < c.threshold;
        case AnimatorCondition::Equals:
            return v == c.threshold;
        // Any other mode value counts as "not equal".
        default:
            return v != c.threshold;
    }
}

void Animator::evaluate(float dt) {
    // Reset first, so a step that returns early reports no motion left over from the last one.
    deltaPosition_ = Vec3(0);
    deltaRotation_ = Quat(1, 0, 0, 0);
    if (current_ < 0 && !states.empty()) play(entryState.empty() ? states.front().name : entryState);
    if (current_ < 0) return;

    // Transitions are tried in list order and the first that fits is taken, so their order is
    // their priority. One without conditions fits as soon as its exit time, if it has one, is
    // reached.
    for (const AnimatorTransition& tr : states[current_].transitions) {
        // The normalized time of a looping state keeps growing past 1, so an exit time of 2.5
        // means halfway through the third pass.
        if (tr.hasExitTime && normalizedTime_ < tr.exitTime) continue;
        if (!std::all_of(tr.conditions.begin(), tr.conditions.end(), [&](const auto& c) { return holds(c); }))
            continue;
        // Triggers are used up only by the transition taken; those named by transitions that were
        // passed over stay set.
        for (const AnimatorCondition& c : tr.conditions)
            if (auto* p = const_cast<AnimatorParameter*>(find(c.parameter));
                p && p->type == AnimatorParameter::Trigger)
                p->value = 0;
        play(tr.to);
        // The loop has to end here: play() may have changed current_, and this list belongs to the
        // state just left.
        break;
    }

    // Read after the transition, so a newly entered state already advances and poses in this same
    // step.
    const AnimatorState& s = states[current_];
    const AnimationClip* clip = binding_.clip();
    // The floor keeps the division below from dividing by zero.
    const float length = std::max(clip ? clip->length : s.length, 1e-4f);
    const float rate = speed * s.speed * (s.speedParameter.empty() ? 1.0f : number(s.speedParameter));
    const float before = normalizedTime_;
    // Counted in clip lengths: 0.5 seconds at rate 1 in a clip of length 2 adds 0.25.
    normalizedTime_ += dt * rate / length;
    if (clip) {
        // Back to seconds: at 1.25 with length 2 a looping state reads the clip at 0.5, while
        // another holds its end at 2.
        auto clipTime = [&](float n) { return (s.loop ? n - std::floor(n) : std::min(n, 1.0f)) * length; };
        binding_.apply(clipTime(normalizedTime_));
        if (normalizedTime_ != before)
            fireClipEvents(*clip, gameObject(), clipTime(before), clipTime(normalizedTime_));
    }

    const float along = s.rootVelocityParameter.empty() ? 1.0f : number(s.rootVelocityParameter);
    const float turn = s.rootTurnParameter.empty() ? 1.0f : number(s.rootTurnParameter);
    // speedParameter drives the clip's clock only; root motion has its own two factors.
    const float scale = dt * speed * s.speed;
    // rootVelocity is given in the object's own axes and turned into world space here.
    deltaPosition_ = transform().rotation() * (s.rootVelocity * along) * scale;
    deltaRotation_ = angleAxis(s.rootTurnRate * turn * scale, kUp);
    // A handler replaces the built-in motion altogether, even with applyRootMotion set; it
    // receives the animator with this step's deltas already worked out.
    if (moveHandler_) {
        moveHandler_(*this);
    } else if (applyRootMotion && (deltaPosition_ != Vec3(0) || s.rootTurnRate != 0)) {
        Transform& t = transform();
        // The turn is multiplied on the left, which makes it a turn about the world's up axis.
        t.setPositionAndRotation(t.position() + deltaPosition_, deltaRotation_ * t.rotation());
    }

    // IK comes after the clip pose and the root motion, since both would move the limbs off their
    // goals again.
    if (!ikPass) return;
    GameObject& go = gameObject();
    // The callbacks are where components can set goals for this step, so they run before the limbs
    // are solved. The index and fresh size allow for components added meanwhile.
    for (size_t i = 0; i < go.components().size(); ++i) {
        Component* c = go.components()[i].get();
        if (!c->destroyRequested()) c->onAnimatorIK(0);
    }
    solveLimbs();
}

void Animator::solveLimbs() {
    // goals_ is indexed by the value of AvatarIKGoal, so this order has to match that enumeration.
    const IKLimb* limbs[4] = {&leftFoot, &rightFoot, &leftHand, &rightHand};
    for (int i = 0; i < 4; ++i) {
        const Goal& g = goals_[i];
        GameObject* upper = limbs[i]->upper.get();
        GameObject* middle = limbs[i]->middle.get();
        GameObject* end = limbs[i]->end.get();
        // A limb takes part only when all three of its joints are there.
        if (!upper || !middle || !end) continue;
        if (g.positionWeight > 0) {
            // The weight moves the target, not the joint angles: at 0.5 the limb reaches for the
            // point halfway between its animated end and the goal.
            const Vec3 reach = glm::mix(end->transform().position(), g.position, clamp01(g.positionWeight));
            const TwoBoneResult r =
                solveTwoBone(upper->transform().position(), middle->transform().position(),
                             end->transform().position(), reach, transform().rotation() * limbs[i]->bendHint);
            upper->transform().setRotation(r.upperTurn * upper->transform().rotation());
            // The middle joint's rotation is read after the upper one has turned, so it includes
            // that turn when the joint hangs below it.
            middle->transform().setRotation(r.middleTurn * middle->transform().rotation());
        }
        // Done last, because turning the joints above would carry the end's rotation along.
        if (g.rotationWeight > 0)
            end->transform().setRotation(slerp(end->transform().rotation(), g.rotation, g.rotationWeight));
    }
}

void Animator::setIKPosition(AvatarIKGoal goal, const Vec3& p) {
    // Goals and weights are kept from step to step; a limb is released by setting its weights to
    // 0.
    goals_[static_cast<int>(goal)].position = p;
}
void Animator::setIKRotation(AvatarIKGoal goal, const Quat& q) {
    goals_[static_cast<int>(goal)].rotation = q;
}
void Animator::setIKPositionWeight(AvatarIKGoal goal, float w) {
    // Clamped on the way in, so the getter may return less or more than was passed.
    goals_[static_cast<int>(goal)].positionWeight = clamp01(w);
}
void Animator::setIKRotationWeight(AvatarIKGoal goal, float w) {
    goals_[static_cast<int>(goal)].rotationWeight = clamp01(w);
}
Vec3 Animator::getIKPosition(AvatarIKGoal goal) const {
    return goals_[static_cast<int>(goal)].position;
}
float Animator::getIKPositionWeight(AvatarIKGoal goal) const {
    return goals_[static_cast<int>(goal)].positionWeight;
}
float Animator::getIKRotationWeight(AvatarIKGoal goal) const {
    return goals_[static_cast<int>(goal)].rotationWeight;
}

}  // namespace engine
