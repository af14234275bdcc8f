/*
 * Feeds the input system events and checks what game code would read back through the static Input
 * functions. Events enter as direct InputSystem calls, as injected input, as SDL events or as
 * automation commands, and most of them show up in Input only once the next engine frame has run.
 * A check therefore usually follows the pattern of event, frame, expectation. Keys, sticks and
 * bindings set early in a test stay in force for its later blocks, so the order of the blocks
 * matters.
 */
#include <gtest/gtest.h>

#include <map>

#include "app/platform_setup.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input_automation.h"
#include "platform/input/input_system.h"
#include "platform/input/sdl_input.h"

using namespace engine;

namespace {

// GoogleTest builds a new fixture for each test, so no held key, touch or binding comes from the
// previous test's engine. The input pointer belongs to the engine and is valid only as long as the
// engine is.
struct InputTest : ::testing::Test {
    Engine engine;
    InputSystem* input = nullptr;
    void SetUp() override {
        Log::setEcho(false);
        // The log is static and outlives one engine, so it is emptied here for the tests that
        // count or search its lines.
        Log::clear();
        installEngineSystems(engine);
        input = engine.system<InputSystem>();
    }
    // Ramps depend on the frame's length, so tests that check a ramped value choose dt or the
    // number of frames to suit it.
    void frame(double dt = 1.0 / 60) { engine.frame(dt); }
};

TEST_F(InputTest, KeyIsDownInExactlyOneFrameEvenWhenTappedBetweenFrames) {
    input->keyEvent(Key::Escape, true);
    frame();
    EXPECT_TRUE(Input::getKeyDown(Key::Escape));
    EXPECT_TRUE(Input::getKey(Key::Escape));
    // The key is still down from the event above. Down is an edge that lasts one frame, while
    // getKey keeps reporting the state until the release.
    frame();
    EXPECT_FALSE(Input::getKeyDown(Key::Escape)) << "held, but no longer down";
    EXPECT_TRUE(Input::getKey(Key::Escape));
    input->keyEvent(Key::Escape, false);
    frame();
    EXPECT_TRUE(Input::getKeyUp(Key::Escape));
    EXPECT_FALSE(Input::getKey(Key::Escape));

    Input::injectKeyDown(Key::F);  // down and up before one frame
    frame();
    EXPECT_TRUE(Input::getKeyDown(Key::F));
    // Press and release are spread over two frames, so game code that looks once a frame sees both
    // edges. Reporting both in this frame, or cancelling them out, would fail here.
    EXPECT_FALSE(Input::getKeyUp(Key::F));
    frame();
    EXPECT_FALSE(Input::getKeyDown(Key::F));
    EXPECT_TRUE(Input::getKeyUp(Key::F));
    frame();
    EXPECT_FALSE(Input::getKeyUp(Key::F));
}

TEST_F(InputTest, TouchesCarryPhaseAndMovementPerFrame) {
    Input::injectTouch(1, PointerAction::Down, 100, 200);
    Input::injectTouch(1, PointerAction::Up, 100, 200);  // a tap inside one frame
    // Both events are queued before this frame, but the touch needs two frames to play out: Began
    // in the first and Ended in the second. The third frame no longer lists it.
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Began);
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Ended);
    frame();
    EXPECT_EQ(Input::touchCount(), 0);

    Input::injectTouch(2, PointerAction::Down, 10, 10);
    frame();
    Input::injectTouch(2, PointerAction::Move, 14, 10);
    // Two moves in one frame merge into one report. From (10, 10) the steps are (4, 0) and (6,
    // -3), so the position is the last one, (20, 7), and the delta is (10, -3).
    Input::injectTouch(2, PointerAction::Move, 20, 7);
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    const Touch& t = Input::touches()[0];
    EXPECT_EQ(t.fingerId, 2);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.position, Vec2(20, 7));
    EXPECT_EQ(t.deltaPosition, Vec2(10, -3)) << "movement since the previous frame, summed";
    // With no new event the finger stays listed, but its delta must fall back to zero. A delta
    // kept from the last frame would go on dragging.
    frame();
    EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::touches()[0].deltaPosition, Vec2(0));
}

TEST_F(InputTest, KeyboardAxesRampSnapBackAndButtonAxisIsExactlyOne) {
    input->keyEvent(Key::Right, true);
    // Ten frames of 1/60 s at 3 units a second give 10 * 3 / 60 = 0.5. Thirty more would add 1.5,
    // so the next check also proves that the ramp stops at 1.
    for (int i = 0; i < 10; ++i) frame(1.0 / 60);
    EXPECT_NEAR(Input::getAxis("Horizontal"), 0.5f, 1e-4) << "3 units a second";
    for (int i = 0; i < 30; ++i) frame(1.0 / 60);
    EXPECT_EQ(Input::getAxis("Horizontal"), 1);
    input->keyEvent(Key::Right, false);
    input->keyEvent(Key::A, true);
    // Release and opposite press arrive in the same frame. The axis drops from 1 to 0 and then
    // ramps one step the other way, 3 / 60 = 0.05. Without the snap it would read 0.95.
    frame(1.0 / 60);
    EXPECT_NEAR(Input::getAxis("Horizontal"), -0.05f, 1e-4) << "reversing goes straight through zero";

    input->keyEvent(Key::Space, true);
    frame();
    // One frame is enough for the full value, while a ramped axis would read 0.05 here.
    EXPECT_EQ(Input::getAxis("Fire1"), 1.0f);
    input->keyEvent(Key::Up, true);
    input->keyEvent(Key::K, true);
    // Thirty frames are more than the twenty that a ramp from 0 to 1 takes. A is still held from
    // the block above, which is why HorizontalForMan ends at -1.
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(Input::getAxis("Vertical"), 1);
    EXPECT_EQ(Input::getAxis("VerticalForMan"), 1)
        << "the robot walks with the driving keys; K fires, it does not walk back";
    EXPECT_EQ(Input::getAxis("HorizontalForMan"), -1);
}

TEST_F(InputTest, SourcesMergeByMagnitudeAndOverridesWin) {
    // In the user interface's place in the frame: an on-screen control held at 0.3.
    struct HeldControl : EngineSystem {
        InputSystem* input;
        explicit HeldControl(InputSystem* i) : input(i) {}
        // Setting the value at the start of each frame imitates a control that is still being
        // held, so it takes part in every merge below.
        void beginFrame() override { input->setVirtualAxes({{"Vertical", 0.3f}}); }
    };
    // Works on a copy of the frame's systems, changes the ui entry alone and hands the copy back,
    // so the other entries keep what installEngineSystems gave them.
    FrameSystems systems = engine.frameSystems();
    systems.ui = engine.addSystem(std::make_unique<HeldControl>(input));
    engine.setFrameSystems(systems);
    frame();
    EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 0.3f);
    input->padAxis(PadAxis::LeftY, -0.8f);  // stick pushed up
    frame();
    // The raw stick value is negative when pushed up, and the axis turns that into a positive one.
    // The sources are not added up: 0.8 is larger than the control's 0.3 and wins, where a sum
    // would give 1.1.
    EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 0.8f);
    input->padAxis(PadAxis::TriggerLeft, 1.0f);
    // The stick is centred so that the trigger competes with the 0.3 control alone. Its magnitude
    // of 1 wins, and its sign is kept.
    input->padAxis(PadAxis::LeftY, 0);
    frame();
    EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), -1.0f) << "the left trigger brakes";

    // An override is not part of the merge by magnitude: 0.25 wins although the trigger still
    // gives -1.
    Input::setAxisOverride("Vertical", 0.25f);
    frame();
    EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 0.25f);
    Input::clearAxisOverrides();
    // No frame runs between clearing and reading, so the merged value must have been kept up
    // beneath the override.
    EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), -1.0f);
}

TEST_F(InputTest, MouseLooksOnlyWhileTheRightButtonIsHeld) {
    // The arguments are the position and then the movement. This movement comes before the right
    // button is pressed, so it must not be saved up and added to the next frame.
    input->mouseMoved(110, 95, 10, -5);
    frame();
    EXPECT_EQ(Input::getAxis("Mouse X"), 0);
    input->rightButton(true);
    input->mouseMoved(120, 90, 10, -5);
    frame();
    // The movement is scaled by 0.1, so 10 gives 1.0 and -5 gives 0.5. The vertical sign is
    // flipped because y grows downwards on the screen.
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 1.0f);
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse Y"), 0.5f) << "moving up looks up";
    // The button is still held here, so the zero comes from the missing movement and not from a
    // release.
    frame();
    EXPECT_EQ(Input::getAxis("Mouse X"), 0) << "no movement this frame";
    EXPECT_EQ(Input::mousePosition(), Vec2(120, 90));
}

TEST_F(InputTest, UnknownAxisReadsZeroAndIsLoggedOnce) {
    EXPECT_EQ(Input::getAxis("Horizonatl"), 0);
    // Game code may ask for an axis every frame, so a second read of the same unknown name must
    // not add a second line.
    EXPECT_EQ(Input::getAxis("Horizonatl"), 0);
    int lines = 0;
    for (auto& l : Log::lines()) lines += l.find("Horizonatl") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(InputTest, SdlEventsBecomeKeysAxesAndTheBackKey) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_w;
    // The call takes nothing but the event, so it has to reach the input system of the fixture's
    // engine by itself.
    EXPECT_TRUE(handleSdlEvent(e));
    frame();
    EXPECT_TRUE(Input::getKeyDown(Key::W));
    // The event is reused with W still held. If the repeat counted as a press, getKeyDown would be
    // true again in the next frame.
    e.key.repeat = 1;  // auto-repeat is not a new press
    handleSdlEvent(e);
    frame();
    EXPECT_FALSE(Input::getKeyDown(Key::W));

    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_BACK;
    handleSdlEvent(pad);
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    // 32767 is the largest value of SDL's signed 16-bit axis and must come out as exactly 1.
    axis.caxis.value = 32767;
    handleSdlEvent(axis);
    frame();
    EXPECT_TRUE(Input::getKeyDown(Key::Escape)) << "the pad's back button is the back key";
    EXPECT_TRUE(Input::getKeyDown(Key::PadBack));
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 1.0f);
    // 3000 of 32767 is about 0.09 of the way. The axis has to read a clean 0, or a stick that does
    // not quite centre would keep things moving.
    axis.caxis.value = 3000;  // inside the dead zone
    handleSdlEvent(axis);
    frame();
    EXPECT_EQ(Input::getAxis("HorizontalForMan"), 0);
}

TEST_F(InputTest, SdlFingersBecomeTouchesInPixelsAndTheMouseStaysOneFinger) {
    ApplicationHost host;
    // SDL gives finger positions as fractions of the window, so the size is needed to get pixels:
    // 0.5 * 1280 = 640 and 0.25 * 720 = 180. Mouse events already come in pixels and pass through
    // unchanged.
    host.screenWidth = 1280;
    host.screenHeight = 720;
    engine.services().set<ApplicationHost>(&host);
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.touchId = 7;
    // SDL's finger ids can be large numbers. Game code gets a small one instead, 1 for this
    // finger, and 0 stands for the mouse.
    f.tfinger.fingerId = 123456789;
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.25f;
    handleSdlEvent(f);
    SDL_Event fake = f;  // a finger SDL made up from the mouse
    // SDL marks touches it makes from the mouse with this id. They must be dropped, because the
    // mouse button event below already makes a touch and one click would count as two fingers.
    fake.tfinger.touchId = SDL_MOUSE_TOUCHID;
    fake.tfinger.fingerId = 1;
    handleSdlEvent(fake);
    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    m.button.button = SDL_BUTTON_LEFT;
    m.button.x = 10;
    m.button.y = 20;
    handleSdlEvent(m);
    frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::touches()[0].fingerId, 1);
    EXPECT_EQ(Input::touches()[0].position, Vec2(640, 180));
    EXPECT_EQ(Input::touches()[1].fingerId, 0) << "the mouse's left button";
    EXPECT_EQ(Input::touches()[1].position, Vec2(10, 20));
    // The same event is reused, so its SDL ids match those of the press and the release finds the
    // touch it belongs to.
    f.type = SDL_FINGERUP;
    handleSdlEvent(f);
    frame();
    EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Ended);
}

TEST_F(InputTest, AutomationCommandsByName) {
    // The automation commands return an empty string on success and an error text otherwise. With
    // no second argument the key is tapped.
    EXPECT_EQ(automationKey("Escape"), "");
    frame();
    EXPECT_TRUE(Input::getKeyDown(Key::Escape));
    EXPECT_NE(automationKey("Esc"), "");
    EXPECT_EQ(automationKey("W", "down"), "");
    // A tap would be over by the second frame, so two frames are needed to tell a hold from a tap.
    frame();
    frame();
    EXPECT_TRUE(Input::getKey(Key::W)) << "held until let go";
    EXPECT_EQ(automationKey("W", "up"), "");
    frame();
    EXPECT_FALSE(Input::getKey(Key::W));
    EXPECT_NE(automationKey("W", "sideways"), "");

    input->setVirtualAxes({{"Horizontal", -0.4f}});
    EXPECT_EQ(automationAxis("Horizontal", 0.7f), "");
    // Read without a frame in between: automation sets the axis at once and wins over the
    // on-screen value of -0.4.
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 0.7f);
    EXPECT_EQ(automationAxis("Horizontal", 0), "");
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), -0.4f) << "0 lets go: the on-screen stick counts again";
    EXPECT_NE(automationAxis("Steer", 1), "");

    // The path of 60 pixels is cut into 3 moves of 20: down at 100, moves to 120, 140 and 160,
    // then up at 160. That takes five frames, and the loop's sixth shows that nothing is left
    // over.
    EXPECT_EQ(automationTouch(Vec2(100, 300), Vec2(160, 300), 3), "");
    std::vector<TouchPhase> phases;
    std::vector<float> xs;
    for (int i = 0; i < 6; ++i) {
        frame();
        for (const Touch& t : Input::touches()) {
            phases.push_back(t.phase);
            xs.push_back(t.position.x);
        }
    }
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved,
                                               TouchPhase::Moved, TouchPhase::Ended}));
    EXPECT_EQ(xs, (std::vector<float>{100, 120, 140, 160, 160}));
}

TEST_F(InputTest, BindingsDriveTheAxesAndTheBackButtonAndACapturedKeyReachesNothing) {
    ActionBinding accelerate{actions::kAccelerate, {Key::I}, Key::PadUp};
    // The new binding replaces the whole old one for this action, so the default W stops working
    // without being removed separately.
    input->setBinding(accelerate);
    input->keyEvent(Key::W, true);
    // Half a second at 3 units a second is enough for a full ramp. If W were still bound, the axis
    // would read 1 and not some small value.
    frame(0.5);
    EXPECT_EQ(Input::getAxis("Vertical"), 0) << "W is no longer bound";
    input->keyEvent(Key::W, false);
    input->keyEvent(Key::PadUp, true);
    frame(0.5);
    EXPECT_FLOAT_EQ(Input::getAxis("VerticalForMan"), 1) << "the robot walks with the same binding";
    input->keyEvent(Key::PadUp, false);

    // The back action's gamepad button presses Escape, whichever it is.
    input->setBinding(ActionBinding{actions::kBack, {Key::Escape}, Key::PadStart});
    // Both pad buttons are tried because the link to Escape must move with the binding: the old
    // button has to stop pressing it and the new one has to start.
    Input::injectKeyDown(Key::PadBack);
    frame();
    EXPECT_FALSE(Input::getKeyDown(Key::Escape));
    Input::injectKeyDown(Key::PadStart);
    frame();
    EXPECT_TRUE(Input::getKeyDown(Key::Escape));
    EXPECT_TRUE(Input::getActionDown(actions::kBack));

    Input::captureNextKey(true);
    // Two keys arrive in the same frame while a capture is waiting. The first is taken, and the
    // second passes through as usual.
    Input::injectKeyDown(Key::PadStart);
    Input::injectKeyDown(Key::G);
    frame();
    EXPECT_EQ(Input::capturedKey(), Key::PadStart);
    EXPECT_FALSE(Input::getKeyDown(Key::PadStart)) << "taken for the binding";
    EXPECT_FALSE(Input::getKeyDown(Key::Escape)) << "nor the back key it would press";
    EXPECT_TRUE(Input::getKeyDown(Key::G)) << "only the one key is taken";
    frame();
    // The captured key can be read for one frame only, so whoever asked for it must look in every
    // frame. The release of that key is swallowed too, or game code would see an up without a
    // down.
    EXPECT_FALSE(Input::capturedKey());
    EXPECT_FALSE(Input::getKeyUp(Key::PadStart));

    // An unknown action is reported in the log and does not add a new action.
    input->setBinding(ActionBinding{"Jump", {Key::J}, std::nullopt});
    EXPECT_TRUE(Log::contains("input action 'Jump' does not exist"));
}

TEST_F(InputTest, TouchInUseUntilAKeyOrAPushedStickAndBackAtTheNextTouch) {
    // A new engine assumes touch. The switch away from it happens as soon as the key or stick
    // event arrives, with no frame needed, while the tests run a frame before expecting the switch
    // back.
    EXPECT_TRUE(Input::touchInUse());
    input->padAxis(PadAxis::LeftX, 0.2f);  // resting a thumb on the stick is not using it
    EXPECT_TRUE(Input::touchInUse());
    input->padAxis(PadAxis::LeftX, 0.8f);
    EXPECT_FALSE(Input::touchInUse());
    Input::injectTouch(1, PointerAction::Down, 10, 10);
    frame();
    EXPECT_TRUE(Input::touchInUse());
    Input::injectKeyDown(Key::Space);
    EXPECT_FALSE(Input::touchInUse());
    Input::injectPointer(PointerAction::Down, 10, 10);  // a click counts as a touch
    frame();
    EXPECT_TRUE(Input::touchInUse());
}

TEST_F(InputTest, AutomationPadCommandsArriveAsAControllersEvents) {
    // In automation 1 means up, although the raw stick value for up is negative, as the merge test
    // shows. The command has to flip the sign before sending the event.
    EXPECT_EQ(automationPadAxis("LeftY", 1), "");
    EXPECT_EQ(automationPadAxis("LeftX", -0.5f), "");
    frame();
    EXPECT_NEAR(Input::getAxis("Vertical"), 1, 1e-4f) << "up drives forward, as a real stick pushed up";
    EXPECT_NEAR(Input::getAxis("VerticalForMan"), 1, 1e-4f);
    EXPECT_NEAR(Input::getAxis("Horizontal"), -0.5f, 1e-3f) << "read back past the dead zone";
    EXPECT_EQ(automationPadAxis("LeftX", 0), "");
    EXPECT_EQ(automationPadAxis("TriggerRight", 0.8f), "");
    frame();
    EXPECT_EQ(Input::getAxis("Horizontal"), 0);
    // A trigger is both an axis and a key: at 0.8 it is pulled far enough to press
    // PadRightTrigger.
    EXPECT_TRUE(Input::getKeyDown(Key::PadRightTrigger));

    // An empty mode is a tap, as with keys, and the release follows in the next frame.
    EXPECT_EQ(automationPadButton("A", ""), "");
    frame();
    EXPECT_TRUE(Input::getKeyDown(Key::PadA));
    frame();
    EXPECT_TRUE(Input::getKeyUp(Key::PadA)) << "a tap";
    EXPECT_EQ(automationPadButton("Back", "down"), "");
    frame();
    EXPECT_TRUE(Input::getKeyDown(Key::Escape)) << "the pad's back button is the back key";
    frame();
    EXPECT_TRUE(Input::getKey(Key::PadBack)) << "held until let go";

    // Each call breaks one rule: an unknown axis, a stick beyond 1, a trigger below 0, an unknown
    // button, a name with the Pad prefix, which these commands leave out, and an unknown mode.
    for (const std::string& bad : {automationPadAxis("Wheel", 1), automationPadAxis("LeftX", 2),
                                   automationPadAxis("TriggerLeft", -0.5f), automationPadButton("Z", ""),
                                   automationPadButton("PadA", ""), automationPadButton("A", "sideways")})
        EXPECT_NE(bad, "");
}

TEST_F(InputTest, SdlTriggersPressTheirKeysPastHalfWayAndLetGoBelowAThird) {
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    struct Step {
        Sint16 raw;
        bool held;
    };
    // 0.15 of dead zone: raw 24000 is about 0.68 pulled, 16000 0.42, 11000 0.22.
    const Step pull[] = {{11000, false}, {24000, true}, {16000, true}, {24000, true}, {11000, false}, {0, false}};
    // Counts press edges over the whole pull. The key goes down at the first 24000, stays down
    // through 16000 because that lies between the two thresholds, and is let go at 11000. A single
    // threshold at half way would count two presses.
    int presses = 0;
    for (const Step& step : pull) {
        axis.caxis.value = step.raw;
        handleSdlEvent(axis);
        frame();
        EXPECT_EQ(Input::getKey(Key::PadRightTrigger), step.held) << "raw " << step.raw;
        presses += Input::getKeyDown(Key::PadRightTrigger);
    }
    EXPECT_EQ(presses, 1) << "easing off to 0.42 and pulling again is one press";
    axis.caxis.value = 24000;
    handleSdlEvent(axis);
    frame();
    EXPECT_FALSE(Input::getKey(Key::PadLeftTrigger));
    EXPECT_GT(Input::getAxis("Vertical"), 0.6f) << "the trigger is still the pedal too";
}

TEST(DefaultBindings, EveryActionHasAKeyAndAGamepadInputAndNoTwoShareOne) {
    // Remembers which action claimed each key first, over keyboard and gamepad together.
    std::map<Key, std::string> user;
    for (const ActionBinding& b : defaultBindings()) {
        // The pedals, the steering and the look have the sticks and triggers, which are no buttons.
        const std::string_view a = b.action;
        const bool onSticks = a == actions::kAccelerate || a == actions::kBrake || a == actions::kSteerLeft ||
                              a == actions::kSteerRight || a.starts_with("Look");
        EXPECT_FALSE(b.keys.empty()) << b.action << " has no key";
        EXPECT_TRUE(b.pad || onSticks) << b.action << " has no gamepad button";
        std::vector<Key> all = b.keys;
        if (b.pad) all.push_back(*b.pad);
        for (Key k : all) {
            // emplace leaves an existing entry alone, so on a clash the iterator points at the
            // earlier owner and the message can name both actions.
            auto [it, fresh] = user.emplace(k, b.action);
            EXPECT_TRUE(fresh) << keyName(k) << " is both " << it->second << " and " << b.action;
        }
    }
}

TEST_F(InputTest, TheCursorLocksOnlyWhileFocusedRunningAndPlayedWithKeys) {
    // Records every call to the driver. The driver is called on a change and not every frame, so
    // the final list is the exact history of the lock.
    std::vector<bool> applied;
    input->setCursorDriver([&](bool locked) { applied.push_back(locked); });
    EXPECT_EQ(applied, std::vector<bool>{false}) << "a new driver is told the state at once";
    // This is a standing request and not the lock itself. It survives lost focus, a pause and a
    // click, so the test makes it once and lets the conditions decide.
    Input::lockCursor(true);
    frame();
    EXPECT_FALSE(Input::cursorLocked()) << "the screen's controls are in use until a key is pressed";
    Input::injectKeyDown(Key::W);
    frame();
    EXPECT_TRUE(Input::cursorLocked());

    // Held while the window has the focus and the game runs; back by itself when both hold again.
    input->windowFocus(false);
    frame();
    EXPECT_FALSE(Input::cursorLocked());
    input->windowFocus(true);
    frame();
    EXPECT_TRUE(Input::cursorLocked());
    Time::setTimeScale(0);
    frame();
    EXPECT_FALSE(Input::cursorLocked()) << "paused";
    Time::setTimeScale(1);
    frame();
    EXPECT_TRUE(Input::cursorLocked());

    // Locked, the mouse looks with no button held, and a click does not land where the hidden cursor
    // happens to be: it gives the cursor back.
    input->mouseMoved(0, 0, 10, -5);
    frame();
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 1.0f);
    Input::injectPointer(PointerAction::Down, 10, 10);
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::cursorLocked());
    // The press that freed the cursor never became a touch. Its release is sent before the next
    // press so that the second click starts from a button that is up.
    Input::injectPointer(PointerAction::Up, 10, 10);
    Input::injectPointer(PointerAction::Down, 10, 10);
    frame();
    EXPECT_EQ(Input::touchCount(), 1) << "with the cursor shown the next click is a touch again";

    // A key press is enough to lock again, since the request from the start of the test still
    // stands.
    Input::injectKeyDown(Key::W);
    frame();
    EXPECT_TRUE(Input::cursorLocked());
    Input::lockCursor(false);
    frame();
    EXPECT_FALSE(Input::cursorLocked());
    // In order: the new driver, W, focus lost and regained, pause and resume, the click, W again,
    // and the request withdrawn.
    EXPECT_EQ(applied, (std::vector<bool>{false, true, false, true, false, true, false, true, false}));
}

TEST(KeyNames, RoundTrip) {
    // Walks every value below Count, so a key added without a name, or with the name of another
    // key, fails here.
    for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
        Key k = static_cast<Key>(i);
        EXPECT_EQ(keyFromName(keyName(k)), k);
    }
    EXPECT_FALSE(keyFromName("Esc").has_value());
}

}  // namespace
