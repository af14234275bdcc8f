/*
 * Drives the key and button binding card of the gameplay scene with injected input, then checks
 * what the card shows, what Input answers to and what is stored. Most of these tests open the
 * options and then the card, start a wait with BindKey or BindPad, and tap a key to answer it. The
 * labels, the live binding and the stored value are separate results of that one tap, so they are
 * checked separately. A restart in the middle of a test tells a binding that was stored from one
 * that only lived in memory.
 */
#include <gtest/gtest.h>

#include "game/flow/BindingsScreen.h"
#include "game/flow/OptionsScreen.h"
#include "game/flow/canvas_handler.h"
#include "game/hub/StoredKeys.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/settings_store.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphics.h"
#include "scene_fixture.h"

using namespace engine;

namespace {

struct BindingsScene : game_test::GameplayScene {
    // The handler is looked up again at each call, so these accessors keep working after
    // restart(). A pointer taken from them before a restart belongs to the old scene and must not
    // be used after it.
    canvas_handler* ch() const { return canvas_handler::instance.get(); }
    BindingsScreen* card() const { return ch()->bindings()._bindings.get(); }
    // The index in Actions is also the index in Keys and Pads, and the number BindKey and BindPad
    // take. An action that is not listed gives Actions.size(), which is one past the last row: the
    // first test looks for exactly that, while keyShown and padShown need a listed action.
    int row(const std::string& action) const {
        const auto& actions = card()->Actions;
        return static_cast<int>(std::find(actions.begin(), actions.end(), action) - actions.begin());
    }
    std::string keyShown(const std::string& action) const { return card()->Keys[row(action)]->text(); }
    std::string padShown(const std::string& action) const { return card()->Pads[row(action)]->text(); }
    std::string message() const { return card()->Message->text(); }
    std::vector<Key> keysOf(const std::string& action) const { return Input::binding(action)->keys; }
    // The two frames let the press be handled and the labels and panels follow before a test reads
    // them. Keys that have to stay down use Input::injectKey with true and later false instead.
    void tap(Key key) {
        Input::injectKeyDown(key);
        frames(2);
    }
    void restart() {
        quit();
        launch();
    }
};

TEST_F(BindingsScene, TheCardListsEveryActionWithItsDefaultKeyAndButton) {
    ASSERT_TRUE(card());
    EXPECT_EQ(card()->Actions.size(), defaultBindings().size());
    // Equal sizes alone would not show a default that is missing while another is listed twice, so
    // each action is looked up by name as well.
    for (const ActionBinding& b : defaultBindings())
        EXPECT_LT(row(b.action), card()->Actions.size()) << b.action;
    EXPECT_EQ(keyShown(actions::kAccelerate), "UP / W");
    EXPECT_EQ(padShown(actions::kAccelerate), "RT");
    EXPECT_EQ(keyShown(actions::kFly), "F");
    EXPECT_EQ(padShown(actions::kFly), "Y");
    EXPECT_EQ(padShown(actions::kRobot), "LB");
    EXPECT_EQ(keyShown(actions::kAim), "E");
    EXPECT_EQ(padShown(actions::kAim), "LT");
    EXPECT_EQ(padShown(actions::kFire), "RT");
    EXPECT_EQ(keyShown(actions::kBack), "ESCAPE");
}

// Accelerate starts with two keys, Up and W, and one tap replaces both: its list becomes just O.
// The keyboard key and the gamepad button are bound by separate waits, so the test changes one of
// each before it restarts.
TEST_F(BindingsScene, AReboundKeyWorksItsActionIsStoredAndHoldsAfterARestart) {
    ch()->options().OpenOptions();
    ch()->bindings().OpenBindings();
    ch()->bindings().BindKey(row(actions::kAccelerate));
    // Three dots in place of the key name mean that the row is waiting for a press.
    EXPECT_EQ(keyShown(actions::kAccelerate), "...");
    tap(Key::O);
    EXPECT_EQ(keysOf(actions::kAccelerate), std::vector<Key>{Key::O});
    EXPECT_EQ(keyShown(actions::kAccelerate), "O");
    EXPECT_EQ(StoredKeys::BindingKey(actions::kAccelerate).read(), static_cast<int32_t>(Key::O));
    ch()->bindings().BindPad(row(actions::kFly));
    tap(Key::PadRightStick);
    EXPECT_EQ(Input::binding(actions::kFly)->pad, Key::PadRightStick);

    restart();
    EXPECT_EQ(keysOf(actions::kAccelerate), std::vector<Key>{Key::O});
    EXPECT_EQ(Input::binding(actions::kFly)->pad, Key::PadRightStick);
    EXPECT_EQ(keyShown(actions::kAccelerate), "O");
    // The label and the binding could be right while the axis still used the old keys, so O is
    // held for 20 frames to let the vertical axis climb past 0.9.
    Input::injectKey(Key::O, true);
    frames(20);
    EXPECT_GT(Input::getAxis(axes::kVertical), 0.9f);
    // W goes down before O comes up. If W still accelerated, the axis would stay up; instead it
    // has to fall back to exactly 0 within the 40 frames.
    Input::injectKey(Key::W, true);
    Input::injectKey(Key::O, false);
    frames(40);
    EXPECT_EQ(Input::getAxis(axes::kVertical), 0) << "W no longer accelerates";
    Input::injectKey(Key::W, false);
}

TEST_F(BindingsScene, AKeyAnotherActionUsesIsRefusedAndEscapeCancelsTheWait) {
    ch()->options().OpenOptions();
    ch()->bindings().OpenBindings();
    ch()->bindings().BindKey(row(actions::kCamera));
    tap(Key::F);
    EXPECT_EQ(keysOf(actions::kCamera), std::vector<Key>{Key::C}) << "no silent swap";
    EXPECT_EQ(keysOf(actions::kFly), std::vector<Key>{Key::F});
    EXPECT_EQ(message(), "F is already used by Fly");
    EXPECT_EQ(keyShown(actions::kCamera), "C");
    // A refused key must leave no trace in the store either, or the clash would come back at the
    // next launch.
    EXPECT_FALSE(Prefs::hasKey(StoredKeys::BindingKey(actions::kCamera).name()));

    // The key pressed for a binding reaches nothing else: G is the menu's garage shortcut.
    ch()->bindings().BindKey(row(actions::kCamera));
    tap(Key::G);
    EXPECT_EQ(message(), "G is already used by Garage");
    EXPECT_FALSE(ch()->garage().VehicleSelectionPanel->activeInHierarchy());

    ch()->bindings().BindPad(row(actions::kCamera));
    tap(Key::PadA);
    EXPECT_EQ(Input::binding(actions::kCamera)->pad, Key::PadX);
    EXPECT_EQ(message(), "A is already used by Hand brake");

    // A refusal ends the wait and puts the old label back, which is why each further attempt
    // starts with its own BindKey or BindPad.
    ch()->bindings().BindKey(row(actions::kCamera));
    tap(Key::Escape);
    EXPECT_EQ(keysOf(actions::kCamera), std::vector<Key>{Key::C});
    EXPECT_EQ(keyShown(actions::kCamera), "C");
    EXPECT_TRUE(card()->gameObject().activeInHierarchy()) << "the first back key only cancels the wait";
    tap(Key::Escape);
    EXPECT_FALSE(card()->gameObject().activeInHierarchy());
    EXPECT_TRUE(ch()->options()._options->gameObject().activeInHierarchy())
        << "then it closes the card, not the options";

    // A keyboard key does not answer a wait for a gamepad button, nor Escape another back key, nor
    // Return a wait for a key: it walks the menus, and the wait goes on.
    ch()->bindings().OpenBindings();
    ch()->bindings().BindKey(row(actions::kCamera));
    tap(Key::Return);
    EXPECT_EQ(message(), "Return and Tab walk the menus: press another key, or Escape");
    // No new BindKey comes before this tap: V is taken by the wait that Return left open.
    tap(Key::V);
    EXPECT_EQ(keysOf(actions::kCamera), std::vector<Key>{Key::V});
    // Puts Camera back from V to its default, so the remaining checks start from the usual
    // bindings.
    ch()->bindings().ResetBindings();
    ch()->bindings().BindPad(row(actions::kGarage));
    tap(Key::J);
    EXPECT_EQ(Input::binding(actions::kGarage)->pad, Key::PadB);
    // The refusal comes from BindKey itself, before any key is tapped.
    ch()->bindings().BindKey(row(actions::kBack));
    EXPECT_EQ(message(), "Escape is always the back key");
}

// Steer left is the telling case: it has two default keys, Left and A, and binding Num1 leaves it
// with one, so a reset has to restore the whole list. The restart then shows that the old choices,
// O and Num1, are not read back from the store.
TEST_F(BindingsScene, ResetBringsBackEveryDefaultAndItIsStored) {
    ch()->options().OpenOptions();
    ch()->bindings().OpenBindings();
    ch()->bindings().BindKey(row(actions::kFly));
    tap(Key::O);
    ch()->bindings().BindKey(row(actions::kSteerLeft));
    tap(Key::Num1);
    ch()->bindings().ResetBindings();
    for (const ActionBinding& usual : defaultBindings()) {
        auto b = Input::binding(usual.action);
        EXPECT_EQ(b->keys, usual.keys) << usual.action;
        EXPECT_EQ(b->pad, usual.pad) << usual.action;
    }
    EXPECT_EQ(keyShown(actions::kSteerLeft), "LEFT / A");
    restart();
    EXPECT_EQ(keysOf(actions::kFly), std::vector<Key>{Key::F});
    EXPECT_EQ(keysOf(actions::kSteerLeft), (std::vector<Key>{Key::Left, Key::A}));
}

TEST_F(BindingsScene, GarbageStoredBindingsFallBackToTheDefaultsWithALogLine) {
    struct Case {
        StoredKey key;
        int32_t garbage;
    };
    // Each entry is unusable for its own reason: a number outside the keys, a value of the wrong
    // device, the reserved Escape, a negative number, and a key that another action holds by
    // default.
    const Case cases[] = {
        {StoredKeys::BindingKey(actions::kFly), 999},                                 // no key at all
        {StoredKeys::BindingKey(actions::kCamera), static_cast<int32_t>(Key::PadA)},  // a button as a key
        {StoredKeys::BindingPad(actions::kRobot), static_cast<int32_t>(Key::W)},      // a key as a button
        {StoredKeys::BindingKey(actions::kBooster), static_cast<int32_t>(Key::Escape)},
        {StoredKeys::BindingKey(actions::kGarage), -7},
        {StoredKeys::BindingKey(actions::kFire), static_cast<int32_t>(Key::Up)},  // Accelerate's
    };
    // The values go straight into the store, past the card and its refusals, and the restart makes
    // the game read them.
    for (const Case& c : cases) Prefs::setInt(c.key.name(), c.garbage);
    restart();
    for (const Case& c : cases)
        EXPECT_TRUE(Log::contains("Stored '" + c.key.name() + "' = " + std::to_string(c.garbage)))
            << c.key.name();
    // Looks at all actions, not just the six with bad values: Fire's stored Up, for example, must
    // neither reach Fire nor take Up away from Accelerate.
    for (const ActionBinding& usual : defaultBindings()) {
        auto b = Input::binding(usual.action);
        EXPECT_EQ(b->keys, usual.keys) << usual.action;
        EXPECT_EQ(b->pad, usual.pad) << usual.action;
    }
    EXPECT_EQ(keyShown(actions::kFly), "F");
}

TEST_F(BindingsScene, TouchControlsHideWhileKeysDriveAndComeBackAtATouch) {
    ch()->screens().Play();
    // Play shows the loading card for two seconds of game time, so 2.1 seconds is just enough to
    // be driving.
    seconds(2.1);
    OptionsScreen* options = ch()->options()._options.get();
    auto alpha = [&] { return options->TouchControls.front()->getComponent<CanvasGroup>()->alpha; };
    EXPECT_FLOAT_EQ(alpha(), 1);
    tap(Key::Up);
    EXPECT_FLOAT_EQ(alpha(), 0);
    // Down and up are injected in different frames, so the touch exists for a whole frame before
    // it ends.
    Input::injectTouch(1, PointerAction::Down, 600, 300);
    frames(1);
    Input::injectTouch(1, PointerAction::Up, 600, 300);
    frames(2);
    EXPECT_FLOAT_EQ(alpha(), 1);
    tap(Key::PadA);
    EXPECT_FLOAT_EQ(alpha(), 0) << "a gamepad button hides them too";
}

}  // namespace
