/*
 * Plays a rescue mission on a hand-built truck: the passenger walks to the stopped truck, rides in
 * a seat and walks off at the destination. The fixture sets up the truck, the cameras and the
 * panels, and rescueTemplate() builds the mission around two zone() rings. A test calls accept()
 * first, then moves the truck with park() or a velocity and steps frames. CalculateDistance is the
 * flag the tests wait on: it is true while the passenger walks, both on the way in and on the way
 * out.
 */
#include "game/cameras/CamRotateAround.h"
#include "game/cameras/RCC_Camera.h"
#include "game/missions/ActivateTrigger.h"
#include "game/missions/MissionHandler.h"
#include "game/missions/TargetArrow.h"
#include "game/vehicle/ControlsSwitcher.h"
#include "mission_fixture.h"
#include "platform/anim/animator.h"

using namespace engine;

namespace {

struct RescueMission : mission_test::Missions {
    GameObject* truck = nullptr;
    Rigidbody* body = nullptr;
    GameObject* seat = nullptr;
    RCC_Camera* chase = nullptr;

    void SetUp() override {
        // The base goes first, because the lines below already use its ch.
        Missions::SetUp();
        truck = object("Truck");
        truck->setTag("Player");
        body = floatingBody(truck, 1500);
        auto* cs = truck->addComponent<ControlsSwitcher>();
        cs->wheelColliders.clear();
        for (int i = 0; i < 3; ++i) {
            auto* figure = object("Seat" + std::to_string(i), truck);
            // Every figure starts hidden, so a visible one means that somebody is riding.
            figure->setActive(false);
            cs->PassangerSitting.push_back(figure);
        }
        // The tests watch the figure at index 1, the same number as the template's MissionNo.
        seat = cs->PassangerSitting[1].get();
        truck->transform().setPosition({0, 0.5f, -20});
        ch->scene().Player = truck;
        auto* cam = object("MainCamera");
        chase = cam->addComponent<RCC_Camera>();
        object("Pivot", cam)->addComponent<CamRotateAround>();
        ch->scene().MainCamera = cam;
        ch->missions().InstructionText = panel("InstructionText");
        ch->missions().DisplayImage = panel("DisplayImage");
    }

    // Builds either kind of ring: end decides whether it is the drop-off or the pick-up, never
    // both. The positions are local, so pickPos and dropPos count from the ring and not from the
    // world origin.
    GameObject* zone(GameObject* parent, const std::string& name, const Vec3& at, bool end,
                     const Vec3& pickPos, const Vec3& dropPos) {
        auto* z = engine.createObject(name, parent);
        z->transform().setLocalPosition(at);
        auto* box = z->addComponent<BoxCollider>();
        box->setIsTrigger(true);
        // Reaches 4 m from the centre along x and z, and 2 m up and down, so a truck at height 0.5
        // is well inside.
        box->setSize({8, 4, 8});
        auto* trigger = z->addComponent<ActivateTrigger>();
        trigger->EndPoint = end;
        trigger->PickPoint = !end;
        trigger->PickPos = engine.createObject("PickPos", z);
        trigger->PickPos->transform().setLocalPosition(pickPos);
        trigger->DropPos = engine.createObject("DropPos", z);
        trigger->DropPos->transform().setLocalPosition(dropPos);
        return z;
    }
    // A passenger waiting 5 m east of the pick-up ring at the origin, to be taken 60 m north and
    // walked 6 m east of the drop-off ring.
    GameObject* rescueTemplate() {
        // The name counts from one and the number from zero: Mission2 goes with MissionNo 1 and
        // accept(1, ...).
        auto* t = engine.createTemplate("Mission2");
        auto* rescue = t->addComponent<MissionHandler>();
        rescue->MissionNo = 1;
        rescue->Passenger = engine.createObject("Passenger", t);
        rescue->Passenger->addComponent<Animator>();
        rescue->DisplayCam = engine.createObject("DisplayCam", t);
        // Off in the template, so finding it on later proves that the mission switched it on.
        rescue->DisplayCam->setActive(false);
        rescue->PickPoint =
            zone(t, "PickZone", {0, 0, 0}, false, {5, 0, 0}, {0, 0, 0})->getComponent<ActivateTrigger>();
        rescue->DropPoint =
            zone(t, "DropZone", {0, 0, 60}, true, {0, 0, 0}, {6, 0, 0})->getComponent<ActivateTrigger>();
        return t;
    }
    // Goes through CurrentMission on each call and not through the template, so accept() has to
    // come first.
    MissionHandler* rescue() { return ch->missions().CurrentMission->getComponent<MissionHandler>(); }
    GameObject* passenger() { return rescue()->Passenger.get(); }
    bool animatorBool(const char* name) { return rescue()->_animator->getBool(name); }
    // Clears the velocity as well, since a truck that kept its speed would not count as stopped in
    // the ring.
    void park(const Vec3& at) {
        body->setPosition(at);
        body->setVelocity(Vec3(0));
    }
};

TEST_F(RescueMission, ThePassengerWalksToTheStoppedTruckRidesAndWalksToTheDestination) {
    accept(1, rescueTemplate());
    step();
    // The guidance arrow shows the green ring first, nothing while the passenger walks, then the blue one.
    EXPECT_EQ(TargetArrow::currentTarget(), &rescue()->PickPoint->gameObject());
    EXPECT_TRUE(rescue()->DisplayCam->activeSelf());
    EXPECT_TRUE(ch->missions().DisplayImage->activeSelf());
    EXPECT_TRUE(ch->missions().DistCounter->activeSelf());
    // The drop-off ring stays hidden until the passenger is aboard, so the truck cannot serve it
    // first.
    EXPECT_FALSE(rescue()->DropPoint->gameObject().activeSelf());
    EXPECT_EQ(passenger()->transform().position(), Vec3(5, 0, 0));
    // The truck starts at z -20 and the ring is at the origin; the half metre of height does not
    // change the rounded figure.
    EXPECT_EQ(ch->missions().DistcounterText->text(), "20");

    // Rolling through at 5 m/s is not a stop; slowing down inside the ring is.
    body->setVelocity({0, 0, 5});
    // 4 s at 5 m/s is 20 m, which brings the truck from z -20 to the middle of the ring. The check
    // on z below makes sure it really got inside, past the edge at z -4.
    seconds(4);
    EXPECT_FALSE(rescue()->CalculateDistance);
    EXPECT_GT(truck->transform().position().z, -3);
    body->setVelocity({0, 0, 0.5f});
    step(2);
    ASSERT_TRUE(rescue()->CalculateDistance);
    EXPECT_EQ(TargetArrow::currentTarget(), nullptr);
    // The truck is held still during the walk, so the door the passenger heads for cannot move
    // away.
    EXPECT_TRUE(body->isKinematic());
    EXPECT_TRUE(animatorBool("Walk"));
    EXPECT_FALSE(rescue()->PickPoint->gameObject().activeSelf());
    EXPECT_EQ(chase->playerCar.get(), passenger());
    Vec3 door = truck->transform().position() + Vec3(1.6f, 0, 0);  // the nearest of the four points
    EXPECT_NEAR(glm::length(rescue()->CurrentDropPoint - door), 0, 1e-4f);

    // 0.025 m a frame until it is within a metre of the door.
    Vec3 start = passenger()->transform().position();
    step(10);
    EXPECT_NEAR(glm::length(passenger()->transform().position() - start), 0.25f, 1e-3f);
    // About 2.4 m remain to the stopping distance, roughly a hundred frames. The cap makes a
    // passenger who never arrives fail the next check instead of hanging the test.
    for (int i = 0; i < 400 && rescue()->CalculateDistance; ++i) step();
    EXPECT_FALSE(rescue()->CalculateDistance);
    // The one metre of stopping distance plus one 0.025 m frame, rounded up.
    EXPECT_LT(glm::length(passenger()->transform().position() - door), 1.03f);
    EXPECT_FALSE(passenger()->activeSelf());
    EXPECT_TRUE(seat->activeSelf());
    EXPECT_TRUE(animatorBool("Sit"));
    EXPECT_FALSE(animatorBool("Walk"));
    EXPECT_FALSE(body->isKinematic());
    EXPECT_EQ(chase->playerCar.get(), truck);
    EXPECT_TRUE(rescue()->DropPoint->gameObject().activeSelf());
    EXPECT_EQ(TargetArrow::currentTarget(), &rescue()->DropPoint->gameObject());
    EXPECT_TRUE(ch->missions().InstructionText->activeSelf());
    seconds(5.1f);
    EXPECT_FALSE(rescue()->DisplayCam->activeSelf());

    // The counter now shows the drop-off ring; within half a metre it reads 00.
    park({0.3f, 0.5f, 59.9f});
    step(2);
    // The same flag goes up again for the second walk, this time away from the truck.
    ASSERT_TRUE(rescue()->CalculateDistance);
    EXPECT_FALSE(seat->activeSelf());
    EXPECT_TRUE(passenger()->activeSelf());
    Vec3 at = truck->transform().position();
    Vec3 out = rescue()->CurrentPickPoint;
    // Out at a side door, never at the front or the back.
    EXPECT_NEAR(std::abs(out.x - at.x), 1.6f, 1e-3f);
    // The truck is not rotated, so a side door differs from its centre in x alone; an exit at the
    // front or back would show up here in z.
    EXPECT_NEAR(out.z, at.z, 1e-3f);
    for (int i = 0; i < 600 && rescue()->CalculateDistance; ++i) step();
    EXPECT_FALSE(rescue()->CalculateDistance);
    EXPECT_FALSE(ch->missions().mission_continue);
    seconds(1.05f);
    EXPECT_TRUE(ch->missions().MissionEndWindow->activeSelf());
    EXPECT_EQ(ch->missions().MissionEndStatus->text(), "Mission Complete");
    EXPECT_EQ(Prefs::getInt("Cash", 0), 40);
}

TEST_F(RescueMission, ALostRescueTakesThePassengerOutOfTheTruck) {
    accept(1, rescueTemplate());
    park({0, 0.5f, 0});
    step(2);
    for (int i = 0; i < 400 && rescue()->CalculateDistance; ++i) step();
    ASSERT_TRUE(seat->activeSelf());
    // What the water does to a running mission.
    ch->MissionEnd(false, 1, "You Drowned");
    // Checked without a step in between: MissionEnd itself has to empty the seat.
    EXPECT_FALSE(seat->activeSelf());
    seconds(1.05f);
    ch->missions().Continue();
    step(2);
    EXPECT_FALSE(seat->activeSelf()) << "the next mission starts with an empty seat";
}

TEST_F(RescueMission, OnlyTheTruckStoppedInsideServesAZoneAndOnlyOnce) {
    accept(1, rescueTemplate());
    auto* stranger = object("Stranger");
    floatingBody(stranger);
    stranger->transform().setPosition({0, 0.5f, 0});
    // The stranger sits in the middle of the ring while the truck is still 20 m away, so a ring
    // that served any body would start the walk here.
    step(3);
    EXPECT_FALSE(rescue()->CalculateDistance);
    park({0, 0.5f, 0});
    step(2);
    EXPECT_TRUE(rescue()->CalculateDistance);
    // With its collider off the ring cannot be triggered a second time.
    EXPECT_FALSE(rescue()->PickPoint->gameObject().getComponent<BoxCollider>()->enabled());
}

}  // namespace
