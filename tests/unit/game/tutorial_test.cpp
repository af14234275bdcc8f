/*
 * Runs the tutorial in the real gameplay scene and checks its captions, its length and that it
 * comes once per install. Each test starts it through play() and then lets frames pass, so the
 * expected times count from the end of play().
 */
#include <gtest/gtest.h>

#include "game/flow/Tutorial.h"
#include "game/flow/canvas_handler.h"
#include "platform/core/settings_store.h"
#include "platform/ui/animated_label.h"
#include "scene_fixture.h"

using namespace engine;

namespace {

struct TutorialScene : game_test::GameplayScene {
    // Read from the instance on each call and not kept, so a test can carry on after Home().
    canvas_handler* ch() const { return canvas_handler::instance.get(); }
    Tutorial* tutorial() const { return ch()->scene()._tutorial.get(); }
    std::string caption() const { return tutorial()->text->text(); }
    // Plays until the play routine has ended (it starts the tutorial last).
    void play() {
        ch()->screens().Play();
        seconds(2.0);
        // One frame more than the 120 that 2.0 s comes to, so that something due right at 2 s has
        // run.
        frames(1);
    }
};

TEST_F(TutorialScene, AFirstPlayWalksThroughTheControlsInTwentyTwoSeconds) {
    ASSERT_TRUE(tutorial());
    EXPECT_FALSE(tutorial()->gameObject().activeSelf()) << "hidden until the first play";
    play();
    EXPECT_TRUE(tutorial()->gameObject().activeInHierarchy());
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(Prefs::getInt("Tutorial", -1), 1) << "stored as soon as it starts";
    EXPECT_TRUE(shown(tutorial()->TextObj));
    EXPECT_FALSE(shown(tutorial()->Gas));

    struct Step {
        // A pointer to the member lets one table check both the highlight that is on and the six
        // that must be off.
        Ref<GameObject> Tutorial::*highlight;
        const char* caption;
    };
    const Step steps[] = {
        {&Tutorial::Gas, "Press to speed up the truck."},
        {&Tutorial::Brake, "Press to speed down the truck."},
        {&Tutorial::Steer, "Press left, right to steer the truck."},
        {&Tutorial::Fly, "Press to fly the truck."},
        {&Tutorial::Cam, "Press to change to robot."},
        {&Tutorial::Reset, "Press to reset the truck."},
        {&Tutorial::Garag, "Press to change the truck."},
    };
    // The extra 0.05 s puts every check just inside its caption's 3 s: at 1.05, 4.05 and so on to
    // 19.05. The last wait ends at 22.05, just after 1 + 7 x 3 = 22.
    seconds(1.05);  // the first caption after a second
    for (const Step& step : steps) {
        EXPECT_EQ(caption(), step.caption);
        for (const Step& other : steps)
            EXPECT_EQ((tutorial()->*other.highlight)->activeSelf(), &other == &step) << step.caption;
        seconds(3);
    }
    EXPECT_FALSE(tutorial()->gameObject().activeSelf()) << "all hidden 22 s after the play routine";
    EXPECT_FALSE(shown(tutorial()->TextObj));
    EXPECT_FALSE(tutorial()->Garag->activeSelf());
}

TEST_F(TutorialScene, TheGarageStaysShutWhileItRunsAndLaterPlaysSkipIt) {
    play();
    ch()->garage().OnClickGaragetwo();
    EXPECT_FALSE(shown(ch()->garage().VehicleSelectionPanel));
    ch()->screens().Home();
    seconds(0.5);
    // Home() leaves the running game, so the controller has to be there again before the second
    // play.
    ASSERT_TRUE(ch());
    play();
    EXPECT_FALSE(tutorial()->gameObject().activeSelf()) << "once per install";
    ch()->garage().OnClickGaragetwo();
    EXPECT_TRUE(shown(ch()->garage().VehicleSelectionPanel));
}

TEST_F(TutorialScene, ItsLengthFollowsTheWaitTime) {
    // Set before play(), so that the whole run uses it.
    tutorial()->waitTime = 2;
    play();
    // This wait and the 0.2 s below close in on the end at 15 s from both sides.
    seconds(14.9);
    EXPECT_TRUE(tutorial()->gameObject().activeSelf());
    seconds(0.2);
    EXPECT_FALSE(tutorial()->gameObject().activeSelf()) << "1 + 7 x 2 s";
}

}  // namespace
