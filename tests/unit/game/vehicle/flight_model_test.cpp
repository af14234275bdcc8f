#include <cmath>

#include "game/vehicle/ControlsSwitcher.h"
#include "game/vehicle/FlightInput.h"
#include "game/vehicle/FlightModel.h"
#include "game_fixture.h"

using namespace engine;

namespace {

// A truck body in flight: the flight model and its input on a free body, nothing else.
struct FlightModelTest : game_test::Game {
    GameObject* truck = nullptr;
    Rigidbody* rb = nullptr;
    FlightModel* model = nullptr;

    void SetUp() override {
        Game::SetUp();
        truck = object("Truck");
        rb = floatingBody(truck);
        model = truck->addComponent<FlightModel>();
        model->dragIncreaseFactor = 0;
        rb->setAngularDrag(0.8f);
        step();  // the model starts and captures the body's base drag (0) and angular drag (0.8)
    }
    // One move with the body going forward at `speed`, then the physics step that applies it.
    void moveOnce(float speed, float roll = 0, float pitch = 0, float yaw = 0, float throttle = 0,
                  bool brakes = false) {
        rb->setVelocity(truck->transform().forward() * speed);
        model->move(roll, pitch, yaw, throttle, brakes);
        step();
    }
};

TEST_F(FlightModelTest, AutoLevelTakesOverOnlyAtExactlyZeroInput) {
    truck->transform().setRotation(eulerToQuat({-15, 0, 20}));  // nose up and banked
    struct Case {
        float roll, pitch;
        bool rollLevels, pitchLevels;
    };
    for (Case c : {Case{0, 0, true, true}, Case{1e-6f, 0, false, true}, Case{0, -1e-6f, true, false},
                   Case{0.5f, 0.5f, false, false}}) {
        SCOPED_TRACE(testing::Message() << "roll " << c.roll << " pitch " << c.pitch);
        moveOnce(0, c.roll, c.pitch);
        if (c.rollLevels)
            EXPECT_FLOAT_EQ(model->rollInput(), -model->rollAngle() * model->autoRollLevel);
        else
            EXPECT_FLOAT_EQ(model->rollInput(), c.roll);
        if (c.pitchLevels)
            EXPECT_FLOAT_EQ(model->pitchInput(),
                            -model->pitchAngle() * model->autoPitchLevel -
                                std::abs(std::sin(model->rollAngle()) * model->autoTurnPitch));
        else
            EXPECT_FLOAT_EQ(model->pitchInput(), c.pitch);
    }
    // A banked, nose-up attitude gives real angles for the levelling to work against.
    EXPECT_NE(model->rollAngle(), 0);
    EXPECT_NE(model->pitchAngle(), 0);
}

TEST_F(FlightModelTest, InputsAreClampedAndTheThrottleHoldsWithoutInput) {
    moveOnce(0, 3, -3, 2, 1);
    EXPECT_FLOAT_EQ(model->rollInput(), 1);
    EXPECT_FLOAT_EQ(model->pitchInput(), -1);
    EXPECT_FLOAT_EQ(model->yawInput(), 1);
    EXPECT_NEAR(model->throttle(), 0.3f * Time::kFixedStep, 1e-6f);
    float held = model->throttle();
    moveOnce(0);
    EXPECT_FLOAT_EQ(model->throttle(), held);
    EXPECT_FLOAT_EQ(model->enginePower(), held * model->maxPower);
}

TEST_F(FlightModelTest, LiftFadesToNothingAtTheZeroLiftSpeed) {
    model->zeroLiftSpeed = 20;
    model->lift = 0.01f;
    struct Case {
        float speed;
        bool lifts;
    };
    for (Case c : {Case{10, true}, Case{19, true}, Case{20, false}, Case{30, false}}) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed);
        truck->transform().setRotation(Quat(1, 0, 0, 0));
        rb->setAngularVelocity(Vec3(0));
        moveOnce(c.speed);
        if (c.lifts)
            EXPECT_GT(rb->velocity().y, 1e-4f);
        else
            EXPECT_NEAR(rb->velocity().y, 0, 1e-5f);
    }
    model->zeroLiftSpeed = 0;  // no fade range: no lift at all
    truck->transform().setRotation(Quat(1, 0, 0, 0));
    moveOnce(10);
    EXPECT_NEAR(rb->velocity().y, 0, 1e-5f);
}

TEST_F(FlightModelTest, AtStandstillThereIsNoAngularDragAndNoTurn) {
    moveOnce(0, 1, 1, 1, 1);
    EXPECT_FLOAT_EQ(rb->angularDrag(), 0);
    EXPECT_NEAR(glm::length(rb->angularVelocity()), 0, 1e-6f);
    moveOnce(20, 0, 1);
    EXPECT_GT(rb->angularDrag(), 0);
    EXPECT_GT(glm::length(rb->angularVelocity()), 1e-4f);  // pitch torque grows with forward speed
}

// The flight input on the same truck, fed through the named axes.
struct Stick : game_test::Game {
    GameObject* truck = nullptr;
    Rigidbody* rb = nullptr;
    FlightModel* model = nullptr;
    FlightInput* input = nullptr;
    ControlsSwitcher* cs = nullptr;

    void SetUp() override {
        Game::SetUp();
        truck = object("Truck");
        rb = floatingBody(truck);
        rb->setDrag(0.5f);
        model = truck->addComponent<FlightModel>();
        input = truck->addComponent<FlightInput>();
        cs = truck->addComponent<ControlsSwitcher>();
        cs->wheelColliders.clear();  // no wheels: mode switches stop after their log line
        input->Cs = cs;
        step();
    }
    void hold(float vertical, float fire1 = 0) {
        Input::setAxisOverride("Vertical", vertical);
        Input::setAxisOverride("Fire1", fire1);
        Input::setAxisOverride("Horizontal", 0);
    }
};

TEST_F(Stick, AirBrakesOnlyAtExactlyOne) {
    struct Case {
        float fire1;
        bool brakes;
    };
    for (Case c : {Case{0.99f, false}, Case{1, true}}) {
        SCOPED_TRACE(testing::Message() << "Fire1 " << c.fire1);
        hold(1, c.fire1);
        rb->setVelocity({0, 0, 10});
        step();
        EXPECT_EQ(input->AirBrakes, c.brakes);
        EXPECT_EQ(model->airBrakes(), c.brakes);
        EXPECT_FLOAT_EQ(input->Throttle, c.brakes ? -1 : 1) << "the air brakes close the throttle";
        float extra = glm::length(Vec3(0, 0, 10)) * model->dragIncreaseFactor;
        if (c.brakes)
            EXPECT_NEAR(rb->drag(), (0.5f + extra) * model->airBrakesEffect, 0.05f);
        else
            EXPECT_LT(rb->drag(), 0.5f * model->airBrakesEffect);
    }
}

TEST_F(Stick, StickUpIsNoseUpAndAnyDeflectionOpensTheThrottle) {
    for (float v : {1.0f, -1.0f}) {
        hold(v);
        step();
        EXPECT_FLOAT_EQ(input->Throttle, 1);
    }
    hold(1);
    step();
    EXPECT_LT(model->pitchInput(), 0);  // "Vertical" 1 asks for the nose up: pitch input -1
}

TEST_F(Stick, CentredStickSetsTheDragFactorByTheBooster) {
    hold(0);
    step();
    EXPECT_FLOAT_EQ(model->dragIncreaseFactor, 0.01f);
    hold(0.25f);
    step();  // eased down by throttle x step
    EXPECT_NEAR(model->dragIncreaseFactor, 0.01f - 0.25f * Time::kFixedStep, 1e-6f);
    hold(1);
    step();  // never below 0.001, so a full stick never turns drag into a push
    EXPECT_FLOAT_EQ(model->dragIncreaseFactor, 0.001f);
    step();
    EXPECT_FLOAT_EQ(model->dragIncreaseFactor, 0.001f);
    hold(0);
    cs->UseExtrnalBoost = true;
    step();
    EXPECT_FLOAT_EQ(model->dragIncreaseFactor, 0.0001f);
}

}  // namespace
