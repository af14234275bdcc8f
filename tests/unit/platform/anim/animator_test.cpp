/*
 * Checks the two-bone arm solver by itself with plain points, then the Animator on a figure with
 * three states: walking, a one-off shot and a held aim. The tests set parameters, step frames of
 * 0.1 s and look at the state, the root's movement or the arm. Inverse kinematics goes through a
 * callback component, which sets goals that the animator then applies to the limb. Expected values
 * follow from the state lengths and speeds set in the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/platform_setup.h"
#include "platform/anim/animator.h"
#include "platform/anim/parameter_rotation.h"
#include "platform/anim/two_bone_ik.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

using namespace engine;

namespace {

// Both bones in the test are 1 long, so a target is reachable up to a distance of 2 from the
// shoulder.
struct IKCase {
    Vec3 target;
    bool reachable;
};

class TwoBone : public ::testing::TestWithParam<IKCase> {};

TEST_P(TwoBone, EndReachesTheTargetWithoutStretchingAndBendsTowardTheHint) {
    const Vec3 a{0, 0, 0}, b{1, 0, 0}, c{2, 0, 0}, hint{0, 0, 1};
    const IKCase k = GetParam();
    const TwoBoneResult r = solveTwoBone(a, b, c, k.target, hint);
    // Rebuilds the arm from the two turns. The upper turn carries the whole arm, and the middle
    // turn is applied after it to the lower bone only; swapping them would put the hand elsewhere.
    const Vec3 b2 = a + r.upperTurn * (b - a);
    const Vec3 c2 = b2 + r.middleTurn * (r.upperTurn * (c - b));
    EXPECT_NEAR(glm::length(b2 - a), 1, 1e-4f);
    EXPECT_NEAR(glm::length(c2 - b2), 1, 1e-4f);
    if (k.reachable) {
        EXPECT_LT(glm::length(c2 - k.target), 1e-3f);
        // The elbow leaves the straight line on the hint's side.
        const Vec3 dir = glm::normalize(k.target - a);
        // The part of the elbow's position at right angles to the line from shoulder to target.
        // Its sign against the hint tells which way the arm bends.
        const Vec3 off = (b2 - a) - dir * glm::dot(b2 - a, dir);
        EXPECT_GT(glm::dot(off, hint), 0);
    } else {
        EXPECT_NEAR(glm::length(c2 - a), 2, 1e-3f);  // straight, pointing at it
        EXPECT_GT(glm::dot(glm::normalize(c2 - a), glm::normalize(k.target - a)), 0.9999f);
    }
}

// 1.99 is just inside the reach of 2, where the arm is nearly straight and rounding matters most;
// the last target, about 5.1 away, is out of reach.
INSTANTIATE_TEST_SUITE_P(Targets, TwoBone,
                         ::testing::Values(IKCase{{1.2f, 0.5f, 0}, true}, IKCase{{0, 1.5f, 0}, true},
                                           IKCase{{0.5f, 0.2f, 0.4f}, true}, IKCase{{1.99f, 0, 0}, true},
                                           IKCase{{5, 1, 0}, false}));

// Puts the right hand on a point through the IK callback, as the driver's hands do.
struct HandPinner : Component {
    Animator* animator = nullptr;
    Vec3 point{0};
    float weight = 1;
    int calls = 0;
    // Sets the weights and goals afresh on each call, so a test can change the point or the weight
    // between frames. The count shows whether the pass ran at all.
    void onAnimatorIK(int) override {
        ++calls;
        animator->setIKPositionWeight(AvatarIKGoal::RightHand, weight);
        animator->setIKRotationWeight(AvatarIKGoal::RightHand, weight);
        animator->setIKPosition(AvatarIKGoal::RightHand, point);
        animator->setIKRotation(AvatarIKGoal::RightHand, angleAxis(90, kUp));
    }
};

struct Figure : ::testing::Test {
    Engine engine;
    RenderSystem* renderer = installEngineSystems(engine);
    GameObject* root = nullptr;
    Animator* animator = nullptr;
    void SetUp() override {
        Log::setEcho(false);
        root = engine.createObject("Robot");
        animator = root->addComponent<Animator>();
        AnimatorState grounded;
        grounded.name = "Grounded";
        grounded.length = 2;
        // The speed is multiplied by the named parameter: 1.5 with "Forward" at 0.5 moves the
        // figure 0.75 per second. The turn rate below works the same way with "Turn".
        grounded.rootVelocity = {0, 0, 1.5f};
        grounded.rootVelocityParameter = "Forward";
        grounded.rootTurnRate = 90;
        grounded.rootTurnParameter = "Turn";
        grounded.transitions.push_back(
            AnimatorTransition{"Shoot", false, 1, {{"Shoot", AnimatorCondition::If, 0}}});
        grounded.transitions.push_back(
            AnimatorTransition{"Aim", false, 1, {{"Aim", AnimatorCondition::If, 0}}});
        AnimatorState shoot;
        shoot.name = "Shoot";
        shoot.length = 0.5f;
        shoot.loop = false;
        // Has no condition and leaves when the clip has played once, after 0.5 s, whereas the
        // transitions out of Grounded do not wait for an exit time.
        shoot.transitions.push_back(AnimatorTransition{"Grounded", true, 1, {}});
        AnimatorState aim;
        aim.name = "Aim";
        aim.transitions.push_back(
            AnimatorTransition{"Grounded", false, 1, {{"Aim", AnimatorCondition::IfNot, 0}}});
        // The states must be in place before play(), which picks one of them by name.
        animator->states = {grounded, shoot, aim};
        animator->play("Grounded");
    }
    void frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
};

TEST_F(Figure, ParametersKeepTheirValuesAndFloatsCanBeDamped) {
    animator->setBool("Crouch", true);
    animator->setInteger("Gear", 3);
    animator->setFloat("Jump", -2.5f);
    EXPECT_TRUE(animator->getBool("Crouch"));
    EXPECT_EQ(animator->getInteger("Gear"), 3);
    EXPECT_FLOAT_EQ(animator->getFloat("Jump"), -2.5f);
    EXPECT_FLOAT_EQ(animator->getFloat("Unset"), 0);
    // Damped: after one damping time about 63 % of the way, and it never overshoots.
    float v = 0;
    // Ten steps of 0.01 s make up the damping time of 0.1 s, which gives 1 - 1/e, about 0.632.
    for (int i = 0; i < 10; ++i) {
        animator->setFloat("Forward", 1, 0.1f, 0.01f);
        v = animator->getFloat("Forward");
    }
    EXPECT_NEAR(v, 1 - std::exp(-1.0f), 1e-3f);
    for (int i = 0; i < 200; ++i) animator->setFloat("Forward", 1, 0.1f, 0.01f);
    EXPECT_LE(animator->getFloat("Forward"), 1);
    EXPECT_GT(animator->getFloat("Forward"), 0.999f);
}

TEST_F(Figure, NormalisedTimeRunsWithSpeed) {
    // 0.5 s of a 2 s state is 0.25. At double speed the next 0.5 s counts as 1 s and adds 0.5.
    frames(5);
    EXPECT_NEAR(animator->currentStateInfo().normalizedTime, 0.25f, 1e-4f);
    animator->speed = 2;
    frames(5);
    EXPECT_NEAR(animator->currentStateInfo().normalizedTime, 0.75f, 1e-4f);
    EXPECT_TRUE(animator->currentStateInfo().isName("Grounded"));
    EXPECT_FLOAT_EQ(animator->currentStateInfo().length, 2);
}

TEST_F(Figure, TriggersFireOnceAndBoolsHoldAState) {
    animator->setTrigger("Shoot");
    frames(1);
    EXPECT_TRUE(animator->isInState("Shoot"));
    // Triggers and bools are read by the same call. Taking the transition clears a trigger, so the
    // figure does not shoot again once it is back in Grounded.
    EXPECT_FALSE(animator->getBool("Shoot"));  // used up
    frames(5);                                 // past its exit time
    frames(1);
    EXPECT_TRUE(animator->isInState("Grounded"));
    animator->setBool("Aim", true);
    // Several frames, to show that a bool is not used up as a trigger is and the state lasts until
    // it is cleared.
    frames(3);
    EXPECT_TRUE(animator->isInState("Aim"));
    animator->setBool("Aim", false);
    frames(1);
    EXPECT_TRUE(animator->isInState("Grounded"));
}

TEST_F(Figure, AParameterRotationLeansItsTargetByTheClampedParameter) {
    GameObject* body = engine.createObject("Body", root);
    // This turn is set before the lean is added and must survive it, as the check on y shows.
    body->transform().setLocalEulerAngles({0, 30, 0});
    auto* lean = root->addComponent<ParameterRotation>();
    lean->parameter = "Lean";
    lean->target = body;
    lean->axis = {0, 0, 2};  // normalised
    lean->degrees = 10;
    animator->setFloat("Lean", 0.5f);
    frames(1);
    EXPECT_NEAR(body->transform().localEulerAngles().z, 5, 1e-3f);
    EXPECT_NEAR(body->transform().localEulerAngles().y, 30, 1e-3f);  // about its own axis, from its rest pose
    // -4 is clamped to -1, so the lean is -10 degrees, which reads back as 350.
    animator->setFloat("Lean", -4);
    frames(1);
    EXPECT_NEAR(body->transform().localEulerAngles().z, 350, 1e-3f);
}

TEST_F(Figure, RootMotionMovesTheFigureOrGoesToItsHandler) {
    animator->setFloat("Forward", 0.5f);
    frames(10);
    EXPECT_NEAR(root->transform().position().z, 0.75f, 1e-3f);  // 1.5 m/s at half forward for 1 s
    animator->setFloat("Forward", 0);
    animator->setFloat("Turn", 1);
    // One second at 90 degrees per second. "Forward" is 0, so the figure turns on the spot, and
    // its forward now points along +x for the next part.
    frames(10);
    EXPECT_NEAR(root->transform().eulerAngles().y, 90, 0.01f);

    Vec3 total{0};
    // With a handler set, the animator no longer moves the root itself; the handler gets the step
    // of each frame and may use it or drop it.
    animator->setMoveHandler([&](Animator& a) { total += a.deltaPosition(); });
    animator->setFloat("Turn", 0);
    animator->setFloat("Forward", 1);
    const Vec3 before = root->transform().position();
    frames(10);
    EXPECT_EQ(root->transform().position(), before);  // the handler took it
    EXPECT_NEAR(total.x, 1.5f, 1e-3f);                // along the figure's forward, now +x
    EXPECT_NEAR(total.z, 0, 1e-3f);
}

// A figure with a right arm that hangs straight down: the shoulder at height 1.4 and two bones of
// 0.3 put the hand at 0.8.
struct IKFigure : Figure {
    GameObject *shoulder = nullptr, *elbow = nullptr, *hand = nullptr;
    HandPinner* pinner = nullptr;
    void SetUp() override {
        Figure::SetUp();
        animator->applyRootMotion = false;
        shoulder = engine.createObject("Shoulder", root);
        shoulder->transform().setLocalPosition({0.3f, 1.4f, 0});
        elbow = engine.createObject("Elbow", shoulder);
        elbow->transform().setLocalPosition({0, -0.3f, 0});
        hand = engine.createObject("Hand", elbow);
        hand->transform().setLocalPosition({0, -0.3f, 0});
        // The last value is the bend hint, which points backwards, so the elbow goes behind the
        // arm.
        animator->rightHand = IKLimb{shoulder, elbow, hand, {0, 0, -1}};
        animator->ikPass = true;
        pinner = root->addComponent<HandPinner>();
        pinner->animator = animator;
        // About 0.4 from the shoulder, well within the arm's reach of 0.6, so the elbow has to
        // bend.
        pinner->point = {0.3f, 1.2f, 0.35f};
    }
};

TEST_F(IKFigure, HandGoesToItsGoalThroughTheCallback) {
    frames(1);
    EXPECT_EQ(pinner->calls, 1);
    EXPECT_LT(glm::length(hand->transform().position() - pinner->point), 1e-3f);
    EXPECT_NEAR(glm::length(elbow->transform().position() - shoulder->transform().position()), 0.3f, 1e-4f);
    EXPECT_LT(elbow->transform().position().z, 0.1f);  // bent back, as the hint says
    // The goal's turn of 90 degrees about the up axis takes forward to right, so this checks the
    // hand's rotation as well as its place.
    EXPECT_LT(angleBetween(hand->transform().rotation() * kForward, kRight), 0.1f);
}

TEST_F(IKFigure, WeightsBlendFromTheAnimatedPose) {
    pinner->weight = 0;
    frames(1);
    EXPECT_NEAR(hand->transform().position().y, 0.8f, 1e-4f);  // hanging, untouched
    pinner->weight = 0.5f;
    frames(1);
    // The blend starts from the hanging pose, not from the previous frame's result: halfway
    // between heights 0.8 and 1.2 is 1.0.
    const Vec3 halfway = glm::mix(Vec3(0.3f, 0.8f, 0), pinner->point, 0.5f);
    EXPECT_LT(glm::length(hand->transform().position() - halfway), 1e-3f);
    animator->ikPass = false;
    frames(1);
    // Two calls from the two frames before; the frame with the pass switched off adds none.
    EXPECT_EQ(pinner->calls, 2);
}

}  // namespace
