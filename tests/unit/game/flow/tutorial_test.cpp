/*
 * Runs the first-play tutorial on the gameplay scene and checks what the player sees at set
 * moments. The shared fixture's play() carries the scene to the point where the tutorial has just
 * started, and the tests count their seconds from there. One test follows the captions and
 * highlights under both control layouts. The others check that the garage stays shut meanwhile,
 * that a second play skips the tutorial, and that its length follows waitTime.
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
    canvas_handler* ch() const { return canvas_handler::instance.get(); }
    Tutorial* tutorial() const { return ch()->scene()._tutorial.get(); }
    std::string caption() const { return tutorial()->text->text(); }
    // Plays until the play routine has ended (it starts the tutorial last).
    void play() {
        ch()->screens().Play();
        seconds(2.0);
        frames(1);
    }
};

struct TutorialLayout : TutorialScene, testing::WithParamInterface<int> {};

// Each caption shows one highlight, and the player sees it: it sits on a control of the layout in use.
TEST_P(TutorialLayout, AFirstPlayWalksThroughTheControlsInTwentyTwoSeconds) {
    const bool stick = GetParam() == 1;
    ch()->options().ChooseControlStyle(GetParam());
    ASSERT_TRUE(tutorial());
    EXPECT_FALSE(tutorial()->gameObject().activeSelf()) << "hidden until the first play";
    play();
    EXPECT_TRUE(tutorial()->gameObject().activeInHierarchy());
    EXPECT_EQ(Prefs::getInt("Tutorial", -1), 1) << "stored as soon as it starts";
    EXPECT_TRUE(shown(tutorial()->TextObj));
    EXPECT_FALSE(shown(tutorial()->Gas));

    using Highlight = Ref<GameObject> Tutorial::*;
    // Highlights are pointers to members so that one table serves both layouts. A null
    // stickCaption means the stick layout shows the same caption as the buttons.
    struct Step {
        Highlight buttons, onStick;
        const char* caption;
        const char* stickCaption;
    };
    const Step steps[] = {
        {&Tutorial::Gas, &Tutorial::StickGas, "Hold the green arrow to drive.", nullptr},
        {&Tutorial::Brake, &Tutorial::StickBrake, "Hold the down arrow to slow down or reverse.", nullptr},
        {&Tutorial::Steer, &Tutorial::StickSteer, "Tap the left and right arrows to steer.",
         "Push the stick left, right to steer the truck."},
        {&Tutorial::Fly, &Tutorial::Fly, "Tap FLY to spread the wings and take off.", nullptr},
        {&Tutorial::Cam, &Tutorial::Cam, "Tap ROBOT to get out and walk.", nullptr},
        {&Tutorial::Reset, &Tutorial::Reset, "On its side? Tap FLIP to put the truck back on its wheels.", nullptr},
        {&Tutorial::Garag, &Tutorial::Garag, "Tap GARAGE to pick another truck.", nullptr},
    };
    // Fly, Cam, Reset and Garag serve both layouts and so stand here once. The loop below compares
    // each entry with the expected one, so a highlight left on from an earlier step fails.
    const Highlight all[] = {&Tutorial::Gas,       &Tutorial::Brake,    &Tutorial::Steer,
                             &Tutorial::Fly,       &Tutorial::Cam,      &Tutorial::Reset,
                             &Tutorial::Garag,     &Tutorial::StickGas, &Tutorial::StickBrake,
                             &Tutorial::StickSteer};
    // The extra 0.05 s puts every check just after a caption change: at 1.05 s, 4.05 s and so on
    // to 19.05 s. After the seventh wait it is 22.05 s, just past the end at 1 + 7 x 3 = 22 s.
    seconds(1.05);  // the first caption after a second
    for (const Step& step : steps) {
        const Highlight expected = stick ? step.onStick : step.buttons;
        EXPECT_EQ(caption(), stick && step.stickCaption ? step.stickCaption : step.caption);
        EXPECT_TRUE(shown(tutorial()->*expected)) << step.caption;
        for (Highlight other : all)
            EXPECT_EQ((tutorial()->*other)->activeSelf(), other == expected) << step.caption;
        seconds(3);
    }
    EXPECT_FALSE(tutorial()->gameObject().activeSelf()) << "all hidden 22 s after the play routine";
    EXPECT_FALSE(shown(tutorial()->TextObj));
    EXPECT_FALSE(tutorial()->Garag->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(ControlStyles, TutorialLayout, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& i) {
                             return i.param == 1 ? "stick" : "buttons";
                         });

TEST_F(TutorialScene, TheGarageStaysShutWhileItRunsAndLaterPlaysSkipIt) {
    play();
    ch()->garage().OnClickGaragetwo();
    EXPECT_FALSE(shown(ch()->garage().VehicleSelectionPanel));
    // ch() and tutorial() look the objects up at every call, so the second half works on whatever
    // handler is current after going home.
    ch()->screens().Home();
    seconds(0.5);
    ASSERT_TRUE(ch());
    play();
    EXPECT_FALSE(tutorial()->gameObject().activeSelf()) << "once per install";
    ch()->garage().OnClickGaragetwo();
    EXPECT_TRUE(shown(ch()->garage().VehicleSelectionPanel));
}

TEST_F(TutorialScene, ItsLengthFollowsTheWaitTime) {
    // Set before play() so that the whole run uses it. The end falls at 15 s, between the checks
    // at 14.9 s and 15.1 s.
    tutorial()->waitTime = 2;
    play();
    seconds(14.9);
    EXPECT_TRUE(tutorial()->gameObject().activeSelf());
    seconds(0.2);
    EXPECT_FALSE(tutorial()->gameObject().activeSelf()) << "1 + 7 x 2 s";
}

}  // namespace
