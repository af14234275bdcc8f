/*
 * Checks how bodies move and what ray and sphere queries find, by building small scenes with the
 * World helpers, stepping them and comparing transforms or hits with values worked out by hand.
 * Parameterised tests cover drag values, collision detection modes and raycast filters. Several
 * tests query right after a change without a step in between, so they also require pending moves,
 * switches and changes of owner to be visible to the next query.
 */
#include <cmath>

#include "physics_fixture.h"
#include "platform/render/mesh_renderer.h"

using namespace engine;
using physics_test::World;

namespace {

struct DragCase {
    float drag, angularDrag;
};

class Drag : public World, public ::testing::WithParamInterface<DragCase> {};

// Each step divides the velocity by 1 + drag * 0.02, so fifty steps divide it fifty times. With
// drag 3 the divisor is 1.06 and a speed of 10 falls to about 0.54; with drag 0 it stays 10.
TEST_P(Drag, ScalesVelocityByTheStepFormula) {
    const DragCase c = GetParam();
    auto* go = box("Puck", {0, 10, 0}, Vec3(1));
    Rigidbody* rb = body(go);
    rb->setUseGravity(false);
    rb->setDrag(c.drag);
    rb->setAngularDrag(c.angularDrag);
    rb->setVelocity({10, 0, 0});
    rb->setAngularVelocity({0, 2, 0});
    step(50);
    const float linear = 10 / std::pow(1 + c.drag * 0.02f, 50.0f);
    const float angular = 2 / std::pow(1 + c.angularDrag * 0.02f, 50.0f);
    EXPECT_NEAR(rb->velocity().x, linear, 1e-3f * 10);
    EXPECT_NEAR(rb->angularVelocity().y, angular, 1e-3f * 2);
    // The body went as far as the decaying velocity carried it.
    float travelled = 0, v = 10;
    // The velocity is damped first and moves the body afterwards, hence the division inside the
    // sum. For drag 3 this gives about 3.15 m; moving before damping would give about 3.34, far
    // outside the tolerance.
    for (int i = 0; i < 50; ++i) travelled += (v /= 1 + c.drag * 0.02f) * 0.02f;
    EXPECT_NEAR(go->transform().position().x, travelled, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Values, Drag,
                         ::testing::Values(DragCase{0, 0}, DragCase{0.5f, 0.05f}, DragCase{3, 1}));

TEST_F(World, BodiesFallOnTheGroundAndKinematicOnesIgnoreGravity) {
    ground();
    auto* falling = box("Falling", {0, 5, 0}, Vec3(1));
    body(falling);
    auto* held = box("Held", {3, 5, 0}, Vec3(1));
    body(held)->setIsKinematic(true);
    step(150);
    EXPECT_NEAR(falling->transform().position().y, 0.5f, 0.05f);
    // Compared as equal floats, because a kinematic body must not drift at all, while the fallen
    // one is allowed some contact error.
    EXPECT_FLOAT_EQ(held->transform().position().y, 5);
}

TEST_F(World, GravityCanBeSwitchedOffPerBody) {
    auto* go = box("Balloon", {0, 5, 0}, Vec3(1));
    Rigidbody* rb = body(go);
    rb->setUseGravity(false);
    step(25);
    EXPECT_FLOAT_EQ(go->transform().position().y, 5);
    rb->setUseGravity(true);
    step(25);
    EXPECT_LT(go->transform().position().y, 4);
}

TEST_F(World, FrozenBodyStaysUnderForceAndMovesWhenReleased) {
    ground();
    auto* go = box("Crate", {0, 0.5f, 0}, Vec3(1));
    Rigidbody* rb = body(go, 20);
    rb->setConstraints(RigidbodyConstraints::FreezeAll);
    // Force and torque are applied anew before every step, so the constraints are under load the
    // whole time and not just at the first step.
    for (int i = 0; i < 50; ++i) {
        rb->addForce({2000, 0, 0});
        rb->addTorque({0, 500, 0});
        step();
    }
    EXPECT_NEAR(go->transform().position().x, 0, 1e-4f);
    EXPECT_NEAR(go->transform().eulerAngles().y, 0, 1e-3f);
    rb->setConstraints(RigidbodyConstraints::None);
    for (int i = 0; i < 25; ++i) {
        rb->addForce({2000, 0, 0});
        step();
    }
    // 2000 N on 20 kg is 100 m/s², which without friction would give about 12 m in these 25 steps.
    // The bound of 1 only asks that the crate is free again.
    EXPECT_GT(go->transform().position().x, 1);
}

TEST_F(World, FrozenAxesKeepTheirVelocityAtZero) {
    auto* go = box("Sled", {0, 5, 0}, Vec3(1));
    Rigidbody* rb = body(go);
    rb->setConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    // The upward part of this velocity is set after the axis was frozen and must have no effect,
    // nor may gravity. The free x axis keeps its 3 m/s and covers 3 m in fifty steps.
    rb->setVelocity({3, 3, 0});
    step(50);
    EXPECT_FLOAT_EQ(go->transform().position().y, 5);
    EXPECT_NEAR(go->transform().position().x, 3, 0.01f);
}

TEST_F(World, TransformsAndBodiesFollowEachOther) {
    ground();
    auto* go = box("Crate", {0, 5, 0}, Vec3(1));
    Rigidbody* rb = body(go);
    step(10);
    EXPECT_LT(go->transform().position().y, 5);  // the body moved the transform
    go->transform().setPosition({20, 8, 0});     // and a moved transform moves the body
    // Clears the speed gained while falling, which would otherwise add to the movement in the next
    // step and blur the check of the new height.
    rb->setVelocity({0, 0, 0});
    step();
    EXPECT_NEAR(go->transform().position().x, 20, 1e-3f);
    EXPECT_NEAR(go->transform().position().y, 8, 0.01f);

    auto* platform = box("Platform", {40, 1, 0}, {4, 0.2f, 4});
    body(platform)->setIsKinematic(true);
    // There is no step between this move and the raycasts, so the query itself has to see the new
    // place.
    platform->transform().setPosition({60, 1, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({60, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject(), platform);
    // The ray starts at y = 10 and ends at 0.5. That is below the platform's top at 1.1, so a
    // platform left behind would be hit, but above the ground at 0, which would otherwise count as
    // a hit.
    EXPECT_FALSE(Physics::raycast({40, 10, 0}, {0, -1, 0}, hit, 9.5f));
}

// Static colliders moved by gameplay: on their own, through a parent, twice between steps, while
// switched off, and beside a renderer that follows the same object.
TEST_F(World, MovedStaticCollidersAreWhereTheyWereMoved) {
    auto* sign = box("Sign", {0, 0, 0}, Vec3(1));
    sign->addComponent<MeshRenderer>();
    auto* street = engine.createObject("Street");
    auto* lamp = box("Lamp", {10, 0, 0}, Vec3(1), false, street);
    step();
    // Looks straight down from y = 10 and gives the object found at that spot, or nullptr if the
    // column is empty.
    auto hitsAt = [&](float x, float z) {
        RaycastHit hit;
        return Physics::raycast({x, 10, z}, {0, -1, 0}, hit, 20) ? hit.gameObject() : nullptr;
    };
    sign->transform().setPosition({5, 0, 0});
    sign->transform().setPosition({0, 0, 5});
    // Only the parent moves here. The lamp keeps its offset of 10 along x and so has to end up at
    // (10, -20).
    street->transform().setPosition({0, 0, -20});
    step();
    EXPECT_EQ(hitsAt(0, 5), sign);
    EXPECT_EQ(hitsAt(5, 0), nullptr);
    EXPECT_EQ(hitsAt(10, -20), lamp);
    EXPECT_EQ(hitsAt(10, 0), nullptr);

    // The street moves while the lamp's collider is off. Once switched on again, the collider must
    // appear at z = 20 and not where it was last active, at z = -20.
    lamp->getComponent<BoxCollider>()->setEnabled(false);
    street->transform().setPosition({0, 0, 20});
    step();
    lamp->getComponent<BoxCollider>()->setEnabled(true);
    step();
    EXPECT_EQ(hitsAt(10, 20), lamp);
    // One more move shows that the collider still follows its parent after having been off and on.
    street->transform().setPosition({0, 0, 30});
    step();
    EXPECT_EQ(hitsAt(10, 30), lamp);
    EXPECT_EQ(hitsAt(10, 20), nullptr);
}

TEST_F(World, KinematicBodyPushesWhatIsInItsWay) {
    ground();
    auto* crate = box("Crate", {2, 0.5f, 0}, Vec3(1));
    body(crate);
    auto* ram = box("Ram", {0, 0.5f, 0}, Vec3(1));
    Rigidbody* rb = body(ram);
    rb->setIsKinematic(true);
    for (int i = 1; i <= 50; ++i) {
        // The target advances by 0.06 a step, which is 3 m/s. The ram's front reaches the crate's
        // side at x = 1.5 in the 17th step and pushes from there on.
        rb->movePosition({0.06f * i, 0.5f, 0});
        step();
    }
    EXPECT_NEAR(ram->transform().position().x, 3, 1e-3f);
    // The ram's front ends at 3.5, so a crate pushed all the way has its centre near 4. The lower
    // bound leaves room for overlap during the push.
    EXPECT_GT(crate->transform().position().x, 3.4f);
}

struct SpeedCase {
    CollisionDetectionMode mode;
    bool passesThrough;
};

class FastBody : public World, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(FastBody, ContinuousDetectionStopsItAtAThinWall) {
    box("Wall", {5, 0, 0}, {0.1f, 4, 4});
    auto* shot = engine.createObject("Shot");
    shot->addComponent<SphereCollider>()->setRadius(0.1f);
    Rigidbody* rb = body(shot, 0.5f);
    rb->setUseGravity(false);
    rb->setCollisionDetectionMode(GetParam().mode);
    // The wall fills x from 4.95 to 5.05, and the ball with radius 0.1 stands at 3 after one step
    // and at 6 after the next. It never overlaps the wall at the end of a step, so discrete
    // detection misses it.
    rb->setVelocity({150, 0, 0});  // three metres a step
    step(10);
    EXPECT_EQ(shot->transform().position().x > 5, GetParam().passesThrough);
}

INSTANTIATE_TEST_SUITE_P(Modes, FastBody,
                         ::testing::Values(SpeedCase{CollisionDetectionMode::Discrete, true},
                                           SpeedCase{CollisionDetectionMode::Continuous, false}));

TEST_F(World, SleepingBodyWakesOnRequestAndOnContact) {
    ground();
    auto* go = box("Crate", {0, 0.5f, 0}, Vec3(1));
    Rigidbody* rb = body(go);
    step(5);
    rb->sleep();
    EXPECT_TRUE(rb->isSleeping());
    rb->wakeUp();
    EXPECT_FALSE(rb->isSleeping());
    // Put to sleep again, so that this time the landing box has to deal with a sleeping crate.
    // Resting at 1.5 means that it lies on top of the crate, which must not sink or be pushed
    // away.
    rb->sleep();
    auto* dropped = box("Dropped", {0, 3, 0}, Vec3(1));
    body(dropped);
    step(50);
    EXPECT_NEAR(dropped->transform().position().y, 1.5f, 0.1f);
    EXPECT_NEAR(go->transform().position().y, 0.5f, 0.05f);
}

TEST_F(World, ChildCollidersMoveWithTheirBody) {
    ground();
    auto* root = engine.createObject("Cart");
    root->transform().setPosition({0, 3, 0});
    Rigidbody* rb = body(root);
    box("Left", {-1, 3, 0}, Vec3(0.5f), false, root);
    box("Right", {1, 3, 0}, Vec3(0.5f), false, root);
    step(150);
    // The root has no collider of its own. The two half-metre boxes at its height carry it, so it
    // rests at half their size.
    EXPECT_NEAR(root->transform().position().y, 0.25f, 0.05f);
    // The boxes are equal and sit at -1 and 1, so their offsets cancel.
    EXPECT_NEAR(rb->centerOfMass().x, 0, 1e-4f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({1, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Right");
    // The hit names the child that owns the collider as its object, but the body found on the
    // parent as its rigidbody.
    EXPECT_EQ(hit.rigidbody, rb);
}

TEST_F(World, InterpolatedBodyIsDrawnBetweenItsSteps) {
    auto* go = box("Glider", {0, 0, 0}, Vec3(1));
    Rigidbody* rb = body(go);
    rb->setUseGravity(false);
    rb->setInterpolation(RigidbodyInterpolation::Interpolate);
    rb->setVelocity({1, 0, 0});
    step(3);  // the body is at 0.06 after the third step, drawn one step behind
    EXPECT_NEAR(go->transform().position().x, 0.04f, 1e-4f);
    engine.frame(0.01);  // no step: half-way between the second and the third
    EXPECT_NEAR(go->transform().position().x, 0.05f, 1e-4f);
    engine.frame(0.01);  // the fourth step
    EXPECT_NEAR(go->transform().position().x, 0.06f, 1e-4f);
    // The transform still shows the third step, while the body itself already reports the fourth,
    // 4 * 0.02.
    EXPECT_NEAR(rb->position().x, 0.08f, 1e-4f);
}

// One query against the row of boxes built in the test. The distance is that to the front face, so
// a unit box centred at z = 5 is met at 4.5.
struct RayCase {
    const char* name;
    uint32_t mask;
    QueryTriggers triggers;
    const char* expected;  // nullptr: no hit
    float distance;
};

class Raycasts : public World, public ::testing::WithParamInterface<RayCase> {};

TEST_P(Raycasts, HitTheNearestColliderOnTheMask) {
    const RayCase c = GetParam();
    // The trigger stands in front of everything else on the ray, so it must be hit when triggers
    // count and be passed when they do not.
    box("Zone", {0, 0, 2}, Vec3(1), true);
    box("Near", {0, 0, 5}, Vec3(1))->setLayer(0);
    box("Far", {0, 0, 10}, Vec3(1))->setLayer(8);
    box("Unseen", {0, 0, 15}, Vec3(1))->setLayer(Physics::kIgnoreRaycastLayer);
    RaycastHit hit;
    bool any = Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 100, c.mask, c.triggers);
    if (!c.expected) {
        // Without a hit there is nothing in the result to compare, so the case ends here.
        EXPECT_FALSE(any);
        return;
    }
    ASSERT_TRUE(any);
    EXPECT_EQ(hit.gameObject()->name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Raycasts,
    ::testing::Values(
        RayCase{"default", Physics::kDefaultRaycastLayers, QueryTriggers::Ignore, "Near", 4.5f},
        RayCase{"triggers", Physics::kDefaultRaycastLayers, QueryTriggers::Collide, "Zone", 1.5f},
        RayCase{"layer8", 1u << 8, QueryTriggers::Ignore, "Far", 9.5f},
        RayCase{"ignoreRaycast", 1u << Physics::kIgnoreRaycastLayer, QueryTriggers::Ignore, "Unseen", 14.5f},
        RayCase{"emptyLayer", 1u << 5, QueryTriggers::Collide, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(World, RaysStopAtTheirLengthAndSeeCapsulesSpheresAndMeshes) {
    auto* ball = engine.createObject("Ball");
    ball->transform().setPosition({0, 0, 5});
    ball->addComponent<SphereCollider>()->setRadius(1);
    auto* pill = engine.createObject("Pill");
    pill->transform().setPosition({3, 0, 5});
    pill->addComponent<CapsuleCollider>();
    auto* ramp = engine.createObject("Ramp");
    ramp->transform().setPosition({6, 0, 5});
    ramp->addComponent<MeshCollider>()->setTriangles({{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}});
    RaycastHit hit;
    // The ball's front is at z = 4, between the two ray lengths of 3.9 and 4.1.
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 3.9f));
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 4.1f));
    EXPECT_EQ(hit.gameObject(), ball);
    ASSERT_TRUE(Physics::raycast({3, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), pill);
    EXPECT_NEAR(hit.distance, 4.5f, 0.01f);
    ASSERT_TRUE(Physics::raycast({6, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), ramp);
    EXPECT_NEAR(hit.distance, 5, 1e-3f);
}

TEST_F(World, SphereCastsMeetWhatARayWouldGraze) {
    box("Ahead", {0, 0, 10}, Vec3(2));
    box("Beside", {1.2f, 0, 5}, Vec3(1));  // 0.7 m off the line: a ray passes it
    box("Under", {-3, 0, 0}, Vec3(1));     // touched at the start
    box("Ghost", {-3, 0, 4}, Vec3(1))->setLayer(Physics::kIgnoreRaycastLayer);
    RaycastHit hit;
    // The ray ends at z = 8, before the front of Ahead at 9, and passes Beside, whose near side is
    // at x = 0.7.
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 8));
    ASSERT_TRUE(Physics::sphereCast({0, 0, 0}, 0.3f, {0, 0, 1}, hit, 20));
    EXPECT_EQ(hit.gameObject()->name(), "Ahead");
    // The distance is how far the sphere's centre travels, here the face at 9 less the radius of
    // 0.3.
    EXPECT_NEAR(hit.distance, 8.7f, 0.02f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
    ASSERT_TRUE(Physics::sphereCast({0, 0, 0}, 0.8f, {0, 0, 1}, hit, 20));
    EXPECT_EQ(hit.gameObject()->name(), "Beside");
    // Bullet's convex cast is a few centimetres late on an edge.
    EXPECT_NEAR(hit.distance, 4.5f - std::sqrt(0.8f * 0.8f - 0.7f * 0.7f), 0.05f) << "met at the box's edge";
    EXPECT_FALSE(Physics::sphereCast({0, 0, 0}, 0.8f, {0, 0, 1}, hit, 3.5f)) << "stops at its length";
    // Sideways: the box it starts against is not reported, the one on an ignored layer neither.
    EXPECT_FALSE(Physics::sphereCast({-2.8f, 0, 0}, 0.5f, {0, 0, 1}, hit, 8));
    // With all layers on the mask Ghost is found, and Under, which the sphere overlaps at the
    // start, is still left out.
    ASSERT_TRUE(Physics::sphereCast({-2.8f, 0, 0}, 0.5f, {0, 0, 1}, hit, 8, Physics::kAllLayers));
    EXPECT_EQ(hit.gameObject()->name(), "Ghost");
}

TEST_F(World, DisabledCollidersAreNotHit) {
    auto* wall = box("Wall", {0, 0, 5}, Vec3(1));
    EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}));
    wall->getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}));
    // The collider is switched on again before its object goes inactive, so each of the two
    // switches is tested alone.
    wall->getComponent<BoxCollider>()->setEnabled(true);
    wall->setActive(false);
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}));
    wall->setActive(true);
    EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}));
}

// A collider belongs to the nearest live body above it, whatever order bodies come and go in.
TEST_F(World, ColliderOwnershipFollowsBodiesAsTheyComeAndGo) {
    auto* cart = engine.createObject("Cart");
    Rigidbody* outer = body(cart);
    auto* wagon = engine.createObject("Wagon", cart);
    Rigidbody* inner = body(wagon);
    box("Crate", {0, 0, 5}, Vec3(1), false, wagon);
    // Kinematic bodies do not fall, so the crate stays at its distance through the steps at the
    // end.
    for (Rigidbody* rb : {outer, inner}) rb->setIsKinematic(true);
    auto ownerHit = [&]() -> Rigidbody* {
        RaycastHit hit;
        // EXPECT is used because the ASSERT macros need a function that returns void. The distance
        // is checked on each call, since a change of owner must not move the shape.
        EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
        EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
        return hit.rigidbody;
    };
    EXPECT_EQ(ownerHit(), inner);
    inner->setEnabled(false);
    EXPECT_EQ(ownerHit(), outer);
    outer->setEnabled(false);
    EXPECT_EQ(ownerHit(), nullptr);
    inner->setEnabled(true);
    EXPECT_EQ(ownerHit(), inner);
    // The outer body comes back last but must not take the crate, because the nearer body wins
    // whatever the order.
    outer->setEnabled(true);
    EXPECT_EQ(ownerHit(), inner);
    auto* crate = wagon->child(0)->getComponent<BoxCollider>();
    // Switching the collider off and on makes it look for its owner again, which must give the
    // same result.
    crate->setEnabled(false);
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}));
    crate->setEnabled(true);
    EXPECT_EQ(ownerHit(), inner);
    step(2);
    EXPECT_EQ(ownerHit(), inner);
}

}  // namespace
