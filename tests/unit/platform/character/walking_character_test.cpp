#include <gtest/gtest.h>

#include <cmath>

#include "app/platform_setup.h"
#include "platform/anim/animator.h"
#include "platform/character/walking_character.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

using namespace engine;

namespace {

// Walks the character each physics step with a fixed move, as a controller would.
struct Walker : WalkingCharacter {
    Vec3 wish{0};
    bool jumpNow = false;
    void fixedUpdate() override {
        move(wish, false, jumpNow);
        jumpNow = false;
    }
};

constexpr float kWalkSpeed = 2;  // m/s of root motion at "Forward" 1

struct Walking : ::testing::Test {
    Engine engine;
    RenderSystem* renderer = installEngineSystems(engine);
    GameObject* figure = nullptr;
    Walker* walker = nullptr;
    Rigidbody* body = nullptr;
    Animator* animator = nullptr;

    void SetUp() override {
        Log::setEcho(false);
        auto* ground = engine.createObject("Ground");
        ground->transform().setPosition({0, -0.5f, 0});
        ground->addComponent<BoxCollider>()->setSize({100, 1, 100});

        figure = engine.createObject("Figure");
        figure->setLayer(Physics::kIgnoreRaycastLayer);
        auto* capsule = figure->addComponent<CapsuleCollider>();
        capsule->setCenter({0, 0.9f, 0});
        capsule->setHeight(1.8f);
        capsule->setRadius(0.3f);
        body = figure->addComponent<Rigidbody>();
        body->setMass(10);
        animator = figure->addComponent<Animator>();
        animator->updateMode = 1;
        AnimatorState walk;
        walk.name = "Grounded";
        walk.length = 1;
        walk.rootVelocity = {0, 0, kWalkSpeed};
        walk.rootVelocityParameter = "Forward";
        animator->states.push_back(walk);
        walker = figure->addComponent<Walker>();
        step(25);  // settle on the ground
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) engine.frame(Time::kFixedStep);
    }
    float heading() const { return figure->transform().eulerAngles().y; }
};

TEST_F(Walking, StandsOnTheGroundWithItsRotationFrozen) {
    EXPECT_TRUE(walker->isGrounded());
    EXPECT_TRUE(animator->getBool("OnGround"));
    EXPECT_NEAR(walker->groundNormal().y, 1, 1e-3f);
    EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezeRotation);
    EXPECT_NEAR(figure->transform().position().y, 0, 0.05f);
    EXPECT_NEAR(glm::length(body->velocity()), 0, 0.05f);
}

TEST_F(Walking, RootMotionSetsTheBodysSpeedAlongItsFacing) {
    walker->wish = kForward;
    step(50);
    EXPECT_NEAR(animator->getFloat("Forward"), 1, 0.01f);  // damped over a tenth of a second
    EXPECT_NEAR(body->velocity().z, kWalkSpeed, 0.05f);
    EXPECT_NEAR(body->velocity().x, 0, 0.01f);
    const float z = figure->transform().position().z;
    step(50);
    EXPECT_NEAR(figure->transform().position().z - z, kWalkSpeed, 0.1f);
    EXPECT_NEAR(heading(), 0, 0.5f);
    // A move longer than 1 walks no faster.
    walker->wish = kForward * 3.0f;
    step(25);
    EXPECT_NEAR(body->velocity().z, kWalkSpeed, 0.05f);
    // Let go: root motion brings it to rest.
    walker->wish = Vec3(0);
    step(50);
    EXPECT_NEAR(glm::length(body->velocity()), 0, 0.05f);
}

TEST_F(Walking, TurnsTowardsTheMoveAtTheStationaryRateAndThenWalksThatWay) {
    walker->wish = kRight;  // a quarter turn to the right
    step(1);
    EXPECT_NEAR(walker->turnAmount(), glm::half_pi<float>(), 1e-3f);
    EXPECT_NEAR(walker->forwardAmount(), 0, 1e-3f);
    // Standing: turn amount (radians) x 180 x the step, the first step.
    EXPECT_NEAR(heading(), glm::half_pi<float>() * 180 * Time::kFixedStep, 0.05f);
    step(100);
    EXPECT_NEAR(heading(), 90, 1);
    EXPECT_GT(body->velocity().x, kWalkSpeed * 0.9f);
    EXPECT_GT(animator->getFloat("Turn"), -0.05f);
    EXPECT_LT(animator->getFloat("Turn"), 0.05f);
}

TEST_F(Walking, OffTheGroundItFallsWithExtraGravityAndLandsAgain) {
    figure->transform().setPosition({0, 5, 0});
    walker->wish = kForward;
    step(2);
    EXPECT_FALSE(walker->isGrounded());
    EXPECT_FALSE(animator->getBool("OnGround"));
    EXPECT_EQ(walker->groundCheckDistance, 0.1f);  // falling: the configured distance
    step(10);
    // Twice the world's gravity: about 0.24 s of it at 19.6 m/s².
    EXPECT_LT(body->velocity().y, -9.81f * 0.24f * 1.6f);
    EXPECT_NEAR(animator->getFloat("Jump"), body->velocity().y, 0.5f);
    EXPECT_NEAR(body->velocity().z, 0, 0.01f);  // no root motion in the air
    step(60);
    EXPECT_TRUE(walker->isGrounded());
    EXPECT_NEAR(body->velocity().z, kWalkSpeed, 0.1f);
}

TEST_F(Walking, AJumpOnTheGroundThrowsItUpWithJumpPower) {
    walker->jumpPower = 6;
    walker->jumpNow = true;
    step(1);
    EXPECT_FALSE(walker->isGrounded());
    step(1);
    EXPECT_GT(body->velocity().y, 5);
    EXPECT_EQ(walker->groundCheckDistance, 0.01f);  // rising: it cannot land on its own feet
    step(10);
    EXPECT_GT(figure->transform().position().y, 0.8f);
}

}  // namespace
