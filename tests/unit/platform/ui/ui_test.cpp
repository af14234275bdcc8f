/*
 * Drives the user interface with small JSON scenes and checks what comes out of it: recorded
 * calls, rectangles, draw lists, axis values and logged messages. Bindings in the scenes lead to
 * the Recorder on the object Logic, so the strings it holds prove what a press reached. Pointer
 * calls on the UI system take effect at once, whereas injected touches and key events are seen on
 * the next frame, so those tests step frames first. Scene positions run upwards in units of 1/720
 * of the usable screen height, while rectangles and pointers are pixels counted down from the top.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "platform/core/settings_store.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/animated_label.h"
#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "platform/ui/icons.h"
#include "platform/ui/minimap.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sticks.h"
#include "platform/ui/text_fit.h"
#include "platform/ui/ui_automation.h"
#include "ui_fixture.h"

using namespace engine;
using uitest::UiFixture;

namespace {

// A driving display in miniature: a hidden menu card with a Play button, a hold button, a stick,
// a look pad and a gauge.
const char* kHud = R"({
  "name": "Hud",
  "objects": [
    {"name": "Logic", "components": [{"type": "Recorder"}]},
    {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
      {"name": "Gauge", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
                                             "anchoredPosition": [0, -20], "sizeDelta": [400, 40]}},
        {"type": "UiImage", "fields": {"color": "#FF7A00", "fillMethod": 1, "fillAmount": 3}}]},
      {"name": "Boost", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
                                             "anchoredPosition": [-40, 40], "sizeDelta": [160, 160]}},
        {"type": "UiImage", "fields": {"color": "#2A9D8F", "cornerRadius": 20}},
        {"type": "PointerTrigger", "fields": {
          "onDown": {"target": {"ref": "Logic"}, "component": "Recorder", "op": "Boost", "argument": true},
          "onUp": {"target": {"ref": "Logic"}, "component": "Recorder", "op": "Boost", "argument": false},
          "keys": ["LeftShift", "PadB"]}}]},
      {"name": "Stick", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                             "anchoredPosition": [40, 40], "sizeDelta": [200, 200]}},
        {"type": "UiImage", "fields": {"color": "#14213D80", "cornerRadius": 100}},
        {"type": "Joystick", "fields": {"knob": {"ref": "Hud/Stick/Knob"}}}],
       "children": [{"name": "Knob", "components": [
         {"type": "RectTransform", "fields": {"sizeDelta": [80, 80]}},
         {"type": "UiImage", "fields": {"color": "#FFFFFF", "cornerRadius": 40, "raycastTarget": false}}]}]},
      {"name": "Look", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0.3], "anchorMax": [1, 0.8], "sizeDelta": [0, 0]}},
        {"type": "TouchPad"}]},
      {"name": "Menu", "active": false, "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "UiImage", "fields": {"color": "#14213DD9"}}],
       "children": [{"name": "Play", "components": [
         {"type": "RectTransform", "fields": {"sizeDelta": [320, 120]}},
         {"type": "UiImage", "fields": {"color": "#FF7A00", "cornerRadius": 24}},
         {"type": "Button", "fields": {"onClick": {"target": {"ref": "Logic"}, "component": "Recorder", "op": "Play"},
                                       "keys": ["Return"]}}],
        "children": [{"name": "Label", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
          {"type": "UiText", "fields": {"text": "Play", "fontSize": 40, "bold": true}}]}]}]}
    ]}
  ]
})";

TEST_F(UiFixture, FillAmountsAreClampedOnEveryWrite) {
    load(kHud);
    auto* gauge = object("Hud/Gauge").getComponent<UiImage>();
    EXPECT_EQ(gauge->fillAmount(), 1) << "3 in the scene file";

    struct Case {
        float write, expected;
    };
    for (auto c : {Case{-0.5f, 0}, Case{1.7f, 1}, Case{0.25f, 0.25f}, Case{0, 0}, Case{1, 1}}) {
        gauge->setFillAmount(c.write);
        EXPECT_EQ(gauge->fillAmount(), c.expected) << "write " << c.write;
    }
    // A bar filled step by step stops at exactly 1, one drained stops at exactly 0.
    gauge->setFillAmount(0);
    // The steps give 0.3, 0.6, 0.9 and then 1.2, which is cut to 1, so rounding in the sum leaves
    // no trace in the result.
    for (int i = 0; i < 4; ++i) gauge->setFillAmount(gauge->fillAmount() + 0.3f);
    EXPECT_EQ(gauge->fillAmount(), 1);
    // At 0.0084 a step the bar is empty after 120 writes; the other 280 would push it below 0 if
    // the setter let them.
    for (int i = 0; i < 400; ++i) gauge->setFillAmount(gauge->fillAmount() - 0.0084f);
    EXPECT_EQ(gauge->fillAmount(), 0);

    gauge->setFillAmount(0.5f);
    GameObject* copy = engine.instantiate(object("Hud/Gauge"), &object("Hud"));
    EXPECT_EQ(copy->getComponent<UiImage>()->fillAmount(), 0.5f) << "copies carry the fill";
    frame();
    bool drawnHalf = false;
    for (const Draw2D& d : ui->drawList())
        drawnHalf |= d.kind == Draw2D::Kind::Rect && d.fill == FillMethod::Horizontal && d.fillAmount == 0.5f;
    EXPECT_TRUE(drawnHalf);
    FieldValue shown;
    ASSERT_TRUE(readUiProperty(object("Hud/Gauge"), "fill", shown));
    EXPECT_EQ(shown.number, 0.5);
}

// Tries the same button hidden, shown and under a disabled canvas, by two routes: raw pointers at
// the place where it is drawn, and the automation helpers that take an object. Both have to give
// the same answer, or a scripted click could pass where a finger would fail.
TEST_F(UiFixture, ButtonOnInactivePanelCannotBeClicked) {
    load(kHud);
    int clicks = 0;
    // The hook is static and this lambda refers to a local counter, so it is cleared on the last
    // line; left in place, a click in a later test would write to a variable that no longer
    // exists.
    Button::onAnyClick = [&] { ++clicks; };
    Vec2 middle(640, 360);  // where Play is drawn once the menu shows

    std::string error;
    EXPECT_FALSE(clickObject(object("Hud/Menu/Play"), &error));
    EXPECT_NE(error.find("not shown"), std::string::npos) << error;
    ui->pointerDown(middle.x, middle.y);
    ui->pointerUp(middle.x, middle.y);
    EXPECT_EQ(findActiveButtonByOp("Play", &error), nullptr);
    EXPECT_NE(error.find("no active button"), std::string::npos) << error;

    object("Hud/Menu").setActive(true);
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(clicks, 0);
    ui->pointerDown(middle.x, middle.y);
    EXPECT_TRUE(calls().empty()) << "a click is a press and a release";
    ui->pointerUp(middle.x, middle.y);
    EXPECT_EQ(calls(), std::vector<std::string>{"Play"});
    EXPECT_EQ(clicks, 1) << "every click runs the click hook";
    EXPECT_EQ(findActiveButtonByOp("Play"), object("Hud/Menu/Play").getComponent<Button>());
    EXPECT_TRUE(clickObject(object("Hud/Menu/Play/Label"), &error))
        << "the label passes the press on: " << error;
    EXPECT_EQ(calls().size(), 2u);

    ui->pointerDown(middle.x, middle.y);
    ui->pointerUp(5, 5);
    EXPECT_EQ(calls().size(), 2u) << "released away from the button";

    object("Hud").getComponent<Canvas>()->setEnabled(false);
    EXPECT_FALSE(clickObject(object("Hud/Menu/Play"), &error));
    ui->pointerDown(middle.x, middle.y);
    ui->pointerUp(middle.x, middle.y);
    EXPECT_EQ(calls().size(), 2u) << "a disabled canvas takes no pointers";
    Button::onAnyClick = nullptr;
}

// Follows a hold to three endings: an ordinary release, a finger lifted elsewhere, and the control
// hidden in mid-hold. Each true has to be paired with exactly one false, since a hold that lost
// its false would stay on for good.
TEST_F(UiFixture, PressAndReleaseReachTheBoundOperationsWithTrueAndFalse) {
    load(kHud);
    std::string error;
    ASSERT_TRUE(pressObject(object("Hud/Boost"), &error)) << error;
    EXPECT_EQ(calls(), std::vector<std::string>{"Boost:true"});
    frame(3);
    ASSERT_TRUE(releaseObject(object("Hud/Boost"), &error)) << error;
    EXPECT_EQ(calls(), (std::vector<std::string>{"Boost:true", "Boost:false"}));

    // A finger that slides off before lifting still lets go.
    Vec2 c = centre(rect("Hud/Boost"));
    // Boost spans x 1080 to 1240 and y 520 to 680 on a 1280x720 screen, so its centre is (1160,
    // 600) and the lift at (10, 10) is far outside. Move and Up are queued for the same frame and
    // have to be handled in order.
    Input::injectTouch(1, PointerAction::Down, c.x, c.y);
    frame();
    Input::injectTouch(1, PointerAction::Move, 10, 10);
    Input::injectTouch(1, PointerAction::Up, 10, 10);
    frame(2);
    EXPECT_EQ(calls(), (std::vector<std::string>{"Boost:true", "Boost:false", "Boost:true", "Boost:false"}));

    // Hidden while held: the hold ends then, not never.
    calls().clear();
    ASSERT_TRUE(pressObject(object("Hud/Boost")));
    object("Hud/Boost").setActive(false);
    frame();
    EXPECT_EQ(calls(), (std::vector<std::string>{"Boost:true", "Boost:false"}));
    // The release still reports success although the hold is already over, so a script that pairs
    // press and release needs no special case.
    EXPECT_TRUE(releaseObject(object("Hud/Boost")));
    EXPECT_EQ(calls().size(), 2u) << "nothing more on the late release";
}

// The keys are listed in the control's own fields and obey the same conditions as a finger: the
// control has to be shown, and nothing may lie on top of it.
TEST_F(UiFixture, ShortcutKeysWorkControlsOnlyWhileTheyAreShownAndUncovered) {
    load(kHud);
    input->keyEvent(Key::PadB, true);
    frame();
    EXPECT_EQ(calls(), std::vector<std::string>{"Boost:true"});
    EXPECT_TRUE(object("Hud/Boost").getComponent<PointerTrigger>()->held());
    frame(5);
    input->keyEvent(Key::PadB, false);
    frame();
    EXPECT_EQ(calls(), (std::vector<std::string>{"Boost:true", "Boost:false"}));

    input->keyEvent(Key::Return, true);
    input->keyEvent(Key::Return, false);
    frame(2);
    EXPECT_EQ(calls().size(), 2u) << "the Play button is on the hidden menu";
    object("Hud/Menu").setActive(true);
    frame();
    input->keyEvent(Key::Return, true);
    frame();
    EXPECT_EQ(calls().size(), 2u) << "a click needs the key to come up again";
    input->keyEvent(Key::Return, false);
    frame();
    EXPECT_EQ(calls().back(), "Play");

    // The menu's dimmer covers the boost button: a finger cannot reach it, nor can its key.
    input->keyEvent(Key::PadB, true);
    frame();
    input->keyEvent(Key::PadB, false);
    frame();
    EXPECT_EQ(calls().back(), "Play") << "the boost button is under the menu";
    object("Hud/Menu").setActive(false);
    frame();

    // A shortcut held while its control is hidden lets go then.
    input->keyEvent(Key::LeftShift, true);
    frame();
    object("Hud/Boost").setActive(false);
    frame();
    EXPECT_EQ(calls().back(), "Boost:false");
    input->keyEvent(Key::LeftShift, false);
    frame();
    // One false comes from the PadB hold near the top and one from hiding the control; letting the
    // key go afterwards adds none.
    EXPECT_EQ(std::count(calls().begin(), calls().end(), "Boost:false"), 2);
}

// Two canvases overlap at the centre; the one listed first has the higher sort order.
const char* kLayers = R"({
  "objects": [
    {"name": "Logic", "components": [{"type": "Recorder"}]},
    {"name": "Front", "components": [{"type": "Canvas", "fields": {"sortOrder": 5}}], "children": [
      {"name": "Top", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [200, 200]}},
        {"type": "UiImage"},
        {"type": "Button", "fields": {"onClick": {"target": {"ref": "Logic"}, "component": "Recorder", "op": "Pick", "argument": 2}}}]}]},
    {"name": "Back", "components": [{"type": "Canvas"}], "children": [
      {"name": "Under", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [400, 400]}},
        {"type": "UiImage"},
        {"type": "Button", "fields": {"onClick": {"target": {"ref": "Logic"}, "component": "Recorder", "op": "Pick", "argument": 1}}}]},
      {"name": "Card", "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [300, 0], "sizeDelta": [300, 300]}},
        {"type": "UiImage", "fields": {"color": "#14213DD9"}}]},
      {"name": "Dot", "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [-500, 250], "sizeDelta": [10, 10]}},
        {"type": "UiImage"},
        {"type": "Button", "fields": {"onClick": {"target": {"ref": "Logic"}, "component": "Recorder", "op": "Pick", "argument": 3}}}]}]},
    {"name": "Spare", "components": [{"type": "Canvas"}], "children": [
      {"name": "Over", "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [150, 150], "sizeDelta": [60, 60]}},
        {"type": "UiImage"},
        {"type": "Button", "fields": {"target": {"ref": "Logic"}, "component": "Recorder", "op": "Pick", "argument": 4}}]}]}
  ]
})";

// On a 1280x720 screen Top spans x 540 to 740 and y 260 to 460, inside Under, so the first tap at
// (640, 360) lies on both and the canvas order decides. Front is listed first, so hierarchy order
// alone would give the wrong winner.
TEST_F(UiFixture, TopmostControlUnderThePointerGetsIt) {
    load(kLayers);
    auto tap = [&](float x, float y) {
        ui->pointerDown(x, y);
        ui->pointerUp(x, y);
    };
    tap(640, 360);
    EXPECT_EQ(calls(), std::vector<std::string>{"Pick:2"}) << "the higher sort order is on top";
    ASSERT_GE(ui->drawList().size(), 4u);
    EXPECT_EQ(ui->drawList().back().rect.w, 200) << "and is drawn last";

    // Under reaches from x 440 to 840; the card covers it from x 790 on.
    tap(780, 360);
    // At x 780 Under is still bare and gives Pick:1. At x 800, 10 pixels into the card, the
    // picture takes the press and has no button to pass it to, so the two taps add one entry.
    tap(800, 360);
    EXPECT_EQ(calls(), (std::vector<std::string>{"Pick:2", "Pick:1"}))
        << "a card drawn over it keeps the press";
    std::string error;
    object("Back/Card").getComponent<UiImage>()->raycastTarget = false;
    tap(800, 360);
    EXPECT_EQ(calls().back(), "Pick:1") << "a picture that takes no pointers lets it through";

    object("Front").getComponent<Canvas>()->setEnabled(false);
    EXPECT_TRUE(clickObject(object("Back/Under"), &error)) << error;
    EXPECT_EQ(calls().back(), "Pick:1");

    // The 10-pixel dot takes pointers over 9 mm: 56.7 pixels at 160 dpi.
    Vec2 dot = centre(rect("Back/Dot"));
    size_t before = calls().size();
    // Half of 56.7 is about 28.3 pixels, so an offset of 25 on both axes is inside while 32 on one
    // is outside; the dot itself reaches just 5 pixels from its centre.
    tap(dot.x + 25, dot.y - 25);
    EXPECT_EQ(calls().size(), before + 1);
    EXPECT_EQ(calls().back(), "Pick:3");
    tap(dot.x + 32, dot.y);
    EXPECT_EQ(calls().size(), before + 1) << "beyond the 9 mm square";
    // At 320 dpi 9 mm are 113.4 pixels, half of that 56.7, so an offset of 50 that was out of
    // reach now hits.
    host.screenDpi = 320;
    tap(dot.x + 50, dot.y);
    EXPECT_EQ(calls().size(), before + 2) << "the area follows the screen's density";

    // Equal sort orders stack in hierarchy order, however the canvases came and went.
    engine.destroy(&object("Front"));
    frame();
    // Over spans x 760 to 820 and y 180 to 240, so its centre (790, 210) is also inside Under;
    // both canvases have the default order and Spare comes later in the scene.
    Vec2 over = centre(rect("Spare/Over"));
    ASSERT_TRUE(rect("Back/Under").contains(over.x, over.y));
    tap(over.x, over.y);
    EXPECT_EQ(calls().back(), "Pick:4") << "a binding written flat on the button works alike";
}

// The layout is kept between frames and pointer events; what it depends on lays it out again.
TEST_F(UiFixture, LayoutIsKeptUntilSomethingItDependsOnChanges) {
    using namespace engine;
    load(kLayers);
    // The counter goes up with each layout pass, so a difference of zero means reuse and a
    // difference of one a single rebuild.
    uint64_t laidOut = ui->layoutCount();
    frame(10);
    ui->pointerDown(640, 360);
    ui->pointerUp(640, 360);
    EXPECT_EQ(ui->layoutCount(), laidOut) << "frames and a click reuse the layout";
    EXPECT_EQ(calls(), std::vector<std::string>{"Pick:2"});

    GameObject& over = object("Spare/Over");
    Rect2 before = rect("Spare/Over");
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes run in this order on the same scene and their effects add up: the object is
    // moved, scaled, then hidden, and stays hidden while the last two are applied.
    const Change changes[] = {
        {"a rectangle field", [&] { over.getComponent<RectTransform>()->anchoredPosition.x += 10; }},
        {"a scale", [&] { over.transform().setLocalScale(Vec3(2)); }},
        {"an activation", [&] { over.setActive(false); }},
        {"a new object", [&] { engine.createObject("Extra", &object("Spare")); }},
        {"the screen size", [&] { host.screenWidth = 1000; }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        uint64_t n = ui->layoutCount();
        c.apply();
        frame();
        EXPECT_EQ(ui->layoutCount(), n + 1);
        frame();
        EXPECT_EQ(ui->layoutCount(), n + 1) << "once";
    }
    EXPECT_FALSE(ui->rectOf(over)) << "the hidden object is out of the layout";
    over.setActive(true);
    frame();
    // Shown again, Over has its move and its scale, and the screen is now 1000 wide: its left edge
    // goes from 760 to 600 and its width from 60 to 120.
    EXPECT_NE(rect("Spare/Over").x, before.x);
    EXPECT_NE(rect("Spare/Over").w, before.w) << "scaled by 2";
}

// Covers three ways to place a rectangle: pinned to a corner by position and size, stretched
// between anchors with offsetMin and offsetMax, and nested in such a stretched parent. TopLeft
// alone holds something to draw, so the draw list below has one entry.
const char* kAnchors = R"({
  "objects": [
    {"name": "Ui", "components": [{"type": "Canvas"}], "children": [
      {"name": "BottomRight", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
                                             "anchoredPosition": [-40, 40], "sizeDelta": [200, 100]}}]},
      {"name": "TopLeft", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                             "anchoredPosition": [20, -20], "sizeDelta": [300, 60]}},
        {"type": "UiText", "fields": {"text": "Coins 0", "fontSize": 36}}]},
      {"name": "Framed", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 0],
                                             "offsetMin": [10, 10], "offsetMax": [-10, -30]}}],
       "children": [{"name": "Inner", "components": [
         {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
                                              "sizeDelta": [100, 50]}}]}]}]}
  ]
})";

// The reference height is 720, so u is the number of pixels for one scene unit and depends on the
// height alone; a wider screen moves the corners apart without enlarging anything.
TEST_F(UiFixture, LayoutKeepsAnchoredCornersInPlaceAtEveryShape) {
    load(kAnchors);
    auto near = [](const Rect2& a, const Rect2& b) {
        return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f && std::abs(a.w - b.w) < 0.01f &&
               std::abs(a.h - b.h) < 0.01f;
    };
    auto show = [](const Rect2& r) {
        return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) + ", " +
               std::to_string(r.h) + ")";
    };
    struct Screen {
        int w, h;
    };
    for (Screen s : {Screen{1280, 720}, Screen{1024, 768}, Screen{1600, 720}, Screen{2400, 1080}}) {
        resize(s.w, s.h);
        float W = float(s.w), H = float(s.h), u = H / 720;
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        // BottomRight ends 40 units from the right and bottom edges, so its top left corner is 40
        // + 200 from the right and 40 + 100 from the bottom. At 2400x1080 that gives x 2040, y
        // 870, 300 wide and 150 high.
        Rect2 br{W - 240 * u, H - 140 * u, 200 * u, 100 * u};
        Rect2 tl{20 * u, 20 * u, 300 * u, 60 * u};
        // offsetMin holds the left and bottom gaps of 10, offsetMax the right gap of 10 and the
        // top gap of 30, written as signed distances. The top gap becomes y here because screen y
        // runs down.
        Rect2 framed{10 * u, 30 * u, W - 20 * u, H - 40 * u};
        // Inner is centred on its parent and stands on its bottom edge; at 1280x720 Framed is (10,
        // 30, 1260, 680) and Inner therefore (590, 660, 100, 50).
        Rect2 inner{framed.x + framed.w / 2 - 50 * u, framed.y + framed.h - 50 * u, 100 * u, 50 * u};
        EXPECT_TRUE(near(rect("Ui/BottomRight"), br)) << show(rect("Ui/BottomRight"));
        EXPECT_TRUE(near(rect("Ui/TopLeft"), tl)) << show(rect("Ui/TopLeft"));
        EXPECT_TRUE(near(rect("Ui/Framed"), framed)) << show(rect("Ui/Framed"));
        EXPECT_TRUE(near(rect("Ui/Framed/Inner"), inner)) << show(rect("Ui/Framed/Inner"));
        EXPECT_TRUE(near(object("Ui/TopLeft").getComponent<RectTransform>()->screenRect(), tl));
    }
    frame();
    ASSERT_EQ(ui->drawList().size(), 1u);
    EXPECT_FLOAT_EQ(ui->drawList()[0].fontPx, 52) << "text follows the screen height: 54, snapped down";
}

// A notch on the left and rounded corners: anchored controls move in by the insets and the reference
// height is the safe area's, while a backdrop stretched over the canvas still covers the whole screen
// and its content is centred in the safe area.
TEST_F(UiFixture, TheLayoutKeepsToTheSafeAreaAndBackdropsStillCoverTheScreen) {
    load(kHud);
    resize(2400, 1080);
    frame();
    Rect2 before = rect("Hud/Stick");
    host.safeInsets = ScreenInsets{110, 36, 36, 36};
    object("Hud/Menu").setActive(true);
    frame();
    // Top and bottom insets take 72 pixels from 1080, so one unit is 1008 / 720 = 1.4 pixels where
    // it was 1.5.
    const float u = (1080 - 72) / 720.0f;
    auto near = [](float a, float b) { return std::abs(a - b) < 0.01f; };
    Rect2 stick = rect("Hud/Stick"), boost = rect("Hud/Boost"), gauge = rect("Hud/Gauge");
    EXPECT_TRUE(near(stick.x, 110 + 40 * u) && near(stick.y, 1080 - 36 - 240 * u) && near(stick.w, 200 * u))
        << stick.x << "," << stick.y << " " << stick.w;
    EXPECT_TRUE(near(boost.x + boost.w, 2400 - 36 - 40 * u)) << boost.x + boost.w;
    // The gauge hangs from the top of the safe area, at 36 + 28 = 64, and its middle is 110 + 2254
    // / 2 = 1237, not the screen's middle at 1200.
    EXPECT_TRUE(near(gauge.y, 36 + 20 * u) && near(gauge.x + gauge.w / 2, 110 + (2400 - 146) / 2.0f));
    Rect2 menu = rect("Hud/Menu");
    EXPECT_TRUE(near(menu.x, 0) && near(menu.y, 0) && near(menu.w, 2400) && near(menu.h, 1080))
        << "the backdrop reaches the edges";
    Vec2 play = centre(rect("Hud/Menu/Play"));
    // Menu covers the full screen, but its child is placed as if Menu were the safe area. The
    // vertical centre stays at 540 because the top and bottom insets are equal.
    EXPECT_TRUE(near(play.x, 110 + (2400 - 146) / 2.0f) && near(play.y, 540)) << play.x << "," << play.y;

    host.safeInsets = ScreenInsets{};
    frame();
    Rect2 after = rect("Hud/Stick");
    EXPECT_TRUE(near(after.x, before.x) && near(after.y, before.y) && near(after.w, before.w))
        << "insets gone, the layout is laid out again as it was";
}

TEST_F(UiFixture, OnScreenJoystickAndKeyboardFeedTheSameAxis) {
    load(kHud);
    Rect2 stick = rect("Hud/Stick");  // 200 pixels square at 1280x720: the range is 100 pixels
    Vec2 c = centre(stick);
    Input::injectTouch(1, PointerAction::Down, c.x, c.y);
    frame();
    EXPECT_EQ(Input::getAxis("Horizontal"), 0);
    Input::injectTouch(1, PointerAction::Move, c.x + 150, c.y);
    frame();
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 1) << "clamped to the rim";
    EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 0);
    // 50 of 100 pixels gives 0.5. Screen y falls towards the top, so the sign is turned, and the
    // knob's anchoredPosition, which runs upwards, ends at +50.
    Input::injectTouch(1, PointerAction::Move, c.x, c.y - 50);
    frame();
    EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 0.5f) << "up the screen is up";
    EXPECT_NEAR(Input::getAxis("Horizontal"), 0, 1e-6);
    EXPECT_EQ(object("Hud/Stick/Knob").getComponent<RectTransform>()->anchoredPosition, Vec2(0, 50));
    Input::injectTouch(1, PointerAction::Up, c.x, c.y - 50);
    frame(2);
    EXPECT_EQ(Input::getAxis("Vertical"), 0);
    EXPECT_EQ(object("Hud/Stick/Knob").getComponent<RectTransform>()->anchoredPosition, Vec2(0, 0));

    input->keyEvent(Key::Up, true);
    // Half a second gives the axis time to reach its end value, and the same wait after the
    // release brings it back to rest, so the key does not mix with the touch that follows.
    frame(30);
    EXPECT_EQ(Input::getAxis("Vertical"), 1) << "the keyboard feeds the same axis";
    input->keyEvent(Key::Up, false);
    frame(30);
    // The deflection is measured from the stick's centre and not from where the finger landed: 60
    // pixels below it reads -0.6 with no move at all.
    Input::injectTouch(1, PointerAction::Down, c.x, c.y + 60);
    frame();
    EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), -0.6f) << "pressed off centre, it reads at once";
    Input::injectTouch(1, PointerAction::Up, c.x, c.y + 60);
    frame();
}

TEST_F(UiFixture, TouchPadFeedsLookAxesWithTheMovementOfEachFrame) {
    load(kHud);
    Vec2 c = centre(rect("Hud/Look"));
    Input::injectTouch(2, PointerAction::Down, c.x, c.y);
    frame();
    // At this screen size the axis moves 0.1 for each pixel, so 30 across gives 3 and 10 down
    // gives -1.
    Input::injectTouch(2, PointerAction::Move, c.x + 30, c.y + 10);
    frame();
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 3);
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse Y"), -1) << "dragging down looks down";
    // No event arrives in this frame while the finger is still down; a stale movement would keep
    // the view turning.
    frame();
    EXPECT_EQ(Input::getAxis("Mouse X"), 0) << "a finger at rest turns nothing";
    Input::injectTouch(2, PointerAction::Up, c.x + 30, c.y + 10);
    frame();
}

TEST_F(UiFixture, TextsShrinkToFitTheirRectangleWithoutSplittingWords) {
    load(R"({"objects": [{"name": "Ui", "components": [{"type": "Canvas"}], "children": [
      {"name": "Narrow", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [70, 100]}},
                                        {"type": "UiText", "fields": {"text": "STOP", "fontSize": 40, "bold": true}}]},
      {"name": "Low", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [0, 200], "sizeDelta": [300, 50]}},
                                     {"type": "UiText", "fields": {"text": "Watch a video to fill the tank twice", "fontSize": 30}}]},
      {"name": "Roomy", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [0, -200], "sizeDelta": [400, 80]}},
                                       {"type": "UiText", "fields": {"text": "Coins 1250", "fontSize": 36}}]}]}]})");
    ASSERT_EQ(ui->drawList().size(), 3u);
    const Draw2D &narrow = ui->drawList()[0], &low = ui->drawList()[1], &roomy = ui->drawList()[2];
    EXPECT_LT(narrow.fontPx, 40);
    EXPECT_LE(renderer->measureText("STOP", narrow.fontPx, true).width, 70);
    EXPECT_GT(renderer->measureText("STOP", narrow.fontPx + 4, true).width, 70) << "no smaller than needed";
    EXPECT_LE(renderer->measureText(low.text, low.fontPx, false, 300).height, 50);
    EXPECT_EQ(roomy.fontPx, 36) << "a text that fits keeps its size";

    // A window that grows in height only grows the texts that fit.
    resize(1280, 1080);
    // The scale is 1080 / 720 = 1.5, so 36 becomes 54 and snaps down to 52; the unchanged width
    // does not enter into it.
    EXPECT_EQ(ui->drawList()[2].fontPx, 52);
}

// The player's text size grows every label that has room and still fits each in its box; a label
// with no room keeps at least the size it has at the design's text size.
TEST_F(UiFixture, ALargerTextSizeGrowsTheTextsWithRoomAndShrinksNoneBelowTheirOwnSize) {
    load(R"({"objects": [{"name": "Ui", "components": [{"type": "Canvas"}], "children": [
      {"name": "Roomy", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [400, 80]}},
                                       {"type": "UiText", "fields": {"text": "Coins 1250", "fontSize": 36}}]},
      {"name": "Tight", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [0, 200], "sizeDelta": [380, 28]}},
                                       {"type": "UiText", "fields": {"text": "Captions stay until tapped", "fontSize": 22}}]}]}]})");
    ASSERT_EQ(ui->drawList().size(), 2u);
    // Kept as plain numbers, since the list changes once the text scale does.
    const float roomy = ui->drawList()[0].fontPx, tight = ui->drawList()[1].fontPx;
    ui->setTextScale(1.4f);
    frame();
    const Draw2D &bigRoomy = ui->drawList()[0], &bigTight = ui->drawList()[1];
    EXPECT_EQ(bigRoomy.fontPx, snapFontPx(roomy * 1.4f));
    EXPECT_GE(bigTight.fontPx, tight) << "no room to grow is no reason to shrink";
    for (const Draw2D* d : {&bigRoomy, &bigTight})
        EXPECT_TRUE(textFits(*renderer, d->text, d->fontPx, d->bold, d->rect.w, d->rect.h)) << d->text;
    ui->setTextScale(1);
    frame();
    EXPECT_EQ(ui->drawList()[0].fontPx, roomy) << "back at once";
}

// A size on the ladder stays as it is and one between two steps goes to the lower. Rounding up
// could make a text too large for the box that it was measured for.
TEST(TextFit, SizesSnapDownToAShortLadder) {
    struct Case {
        float px, snapped;
    };
    for (Case c : {Case{12.6f, 12}, Case{24, 24}, Case{25.9f, 24}, Case{47, 46}, Case{48, 48}, Case{63, 60},
                   Case{64, 64}})
        EXPECT_EQ(snapFontPx(c.px), c.snapped) << c.px;
}

TEST_F(UiFixture, AnimatedLabelPopsInAtOnceWhenItsTextIsSet) {
    load(R"({"objects": [{"name": "Ui", "components": [{"type": "Canvas"}], "children": [
      {"name": "Msg", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [400, 80]}},
                                      {"type": "UiText"}, {"type": "AnimatedLabel", "fields": {"duration": 0.3}}]}]}]})");
    auto* label = object("Ui/Msg").getComponent<AnimatedLabel>();
    Rect2 rest = rect("Ui/Msg");
    // The time scale is shared by the whole process, so it is set back to 1 below; otherwise later
    // tests would run with time stopped.
    Time::setTimeScale(0);  // a paused game still shows it
    label->setText("Not enough coins");
    EXPECT_EQ(object("Ui/Msg").getComponent<UiText>()->text(), "Not enough coins");
    // Lays out without a frame, so no animation time has passed and the starting size can be seen.
    ui->layout();
    EXPECT_LT(rect("Ui/Msg").w, rest.w) << "starts small, in the same frame";
    EXPECT_FLOAT_EQ(centre(rect("Ui/Msg")).x, centre(rest).x) << "about its pivot";
    // The largest width is kept because the label swells past its full size before it settles, and
    // a look at the end alone would miss that.
    float widest = 0;
    std::set<float> sizes;
    for (int i = 0; i < 30; ++i) {
        frame();
        widest = std::max(widest, rect("Ui/Msg").w);
        for (const Draw2D& d : ui->drawList()) sizes.insert(d.fontPx);
    }
    EXPECT_LE(sizes.size(), 12u) << "the pop goes through a few font sizes, not one per pixel";
    Time::setTimeScale(1);
    EXPECT_GT(widest, rest.w);
    EXPECT_FALSE(label->playing());
    EXPECT_FLOAT_EQ(rect("Ui/Msg").w, rest.w) << "settles at full size";
    FieldValue shown;
    ASSERT_TRUE(readUiProperty(object("Ui/Msg"), "text", shown));
    EXPECT_EQ(shown.text, "Not enough coins");
}

TEST_F(UiFixture, BindingsThatDoNotResolveAreReportedAndCallNothing) {
    struct Case {
        const char* binding;
        const char* expected;
    };
    // The cases fail at different points: no such operation, no such component, an argument of the
    // wrong kind (Boost takes a truth value, not 3), and no target.
    const Case cases[] = {
        {R"({"target": {"ref": "Logic"}, "component": "Recorder", "op": "Nope"})", "no operation 'Nope'"},
        {R"({"target": {"ref": "Logic"}, "component": "Missing", "op": "Play"})", "has no Missing component"},
        {R"({"target": {"ref": "Logic"}, "component": "Recorder", "op": "Boost", "argument": 3})",
         "cannot take the argument 3"},
        {R"({"component": "Recorder", "op": "Play"})", "target of 'Play' is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.binding);
        // Emptied on each round, or a message from the case before could satisfy the checks.
        Log::clear();
        load(std::string(R"({"objects": [{"name": "Logic", "components": [{"type": "Recorder"}]},
          {"name": "Ui", "components": [{"type": "Canvas"}], "children": [{"name": "B", "components": [
            {"type": "UiImage"}, {"type": "Button", "fields": {"onClick": )") +
             c.binding + "}}]}]}]}");
        EXPECT_TRUE(Log::contains(c.expected)) << "reported when the scene starts";
        EXPECT_TRUE(Log::contains("Button.onClick on 'Ui/B'"));
        std::string error;
        object("Ui/B").getComponent<Button>()->click(&error);
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        // A binding that fails must stop before the call; in the third case Boost must not run
        // with 3 taken as true.
        EXPECT_TRUE(calls().empty());
    }
}

TEST_F(UiFixture, MinimapFollowsItsTargetFromItsStoredHeight) {
    // Placed in the test's own directory, so the height starts at its default of 60 and not at a
    // value left by another test. The second load reads from this same store.
    auto store = openSqliteSettingsStore((dir / "store").string());
    engine.services().set<SettingsStore>(store.get());
    const char* scene = R"({"objects": [
      {"name": "Truck", "position": [10, 0, 20], "rotation": [0, 90, 0]},
      {"name": "Ui", "components": [{"type": "Canvas"}], "children": [
        {"name": "MiniMap", "children": [
          {"name": "Map", "components": [{"type": "Minimap", "fields": {"target": {"ref": "Truck"},
                                                                         "display": {"ref": "Ui/MiniMap/View"}}}]},
          {"name": "View", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [200, 200]}},
                                          {"type": "RawImage"}]}]}]}]})";
    load(scene);
    auto* map = object("Ui/MiniMap/Map").getComponent<Minimap>();
    auto* view = object("Ui/MiniMap/View").getComponent<RawImage>();
    ASSERT_NE(map->camera(), nullptr);
    EXPECT_NE(view->texture(), 0u);
    EXPECT_EQ(view->texture(), map->camera()->targetTexture);
    EXPECT_EQ(renderer->textureSize(view->texture()).width, 256);
    Vec3 p = map->camera()->transform().position();
    EXPECT_NEAR(glm::distance(p, Vec3(10, 60, 20)), 0, 1e-4);
    // A turn of 90 degrees about y points the truck along +x, so the camera's up vector has to be
    // +x while it looks along -y.
    Vec3 fwd = map->camera()->transform().forward(), up = map->camera()->transform().up();
    EXPECT_NEAR(fwd.y, -1, 1e-4) << "looks straight down";
    EXPECT_NEAR(up.x, 1, 1e-4) << "the truck's heading (east) points up the map";
    EXPECT_FALSE(map->camera()->fog) << "from the zoom height the fog would hide the ground";
    EXPECT_EQ(ui->drawList().back().texture, view->texture());

    object("Truck").transform().setPosition(Vec3(-5, 2, 0));
    // One step adds 10 to the height: the truck's 2 plus 70 gives y 72, while the store gets the
    // 70 alone, without the truck's own height.
    map->ZoomOut();
    frame();
    EXPECT_NEAR(glm::distance(map->camera()->transform().position(), Vec3(-5, 72, 0)), 0, 1e-4);
    EXPECT_EQ(store->getInt(Minimap::kHeightKey, 0), 70);

    view->setEnabled(false);
    frame();
    EXPECT_FALSE(map->camera()->enabled()) << "no map is drawn while its display is hidden";

    load(scene);
    // Looked up anew, because map and view belong to the scene that the second load replaced.
    EXPECT_EQ(object("Ui/MiniMap/Map").getComponent<Minimap>()->height, 70) << "the zoom is kept";
}

TEST(Icons, EveryNamedIconIsADistinctSmoothShape) {
    EXPECT_EQ(drawIcon("nope", 64), nullptr);
    std::vector<ImagePtr> drawn;
    for (const std::string& name : iconNames()) {
        SCOPED_TRACE(name);
        ImagePtr img = drawIcon(name, 64);
        ASSERT_NE(img, nullptr);
        int covered = 0, edge = 0;
        // Pixels are four bytes with alpha last, so starting at 3 and stepping by 4 reads alpha
        // alone; colour plays no part.
        for (size_t i = 3; i < img->rgba.size(); i += 4) {
            covered += img->rgba[i] > 127;
            edge += img->rgba[i] > 0 && img->rgba[i] < 255;
        }
        double share = covered / (64.0 * 64.0);
        // Of 4096 pixels, 410 to 3071 have to be more than half opaque, which rules out an empty
        // image and a filled square.
        EXPECT_GT(share, 0.1);
        EXPECT_LT(share, 0.75);
        EXPECT_GT(edge, 20) << "anti-aliased edges";
        drawn.push_back(img);
    }
    // "back" is "left" by design; every other pair differs clearly.
    for (size_t a = 0; a < drawn.size(); ++a)
        for (size_t b = a + 1; b < drawn.size(); ++b) {
            // The pair is skipped in this order alone, so it relies on "back" standing before
            // "left" in the list of names.
            if (iconNames()[a] == "back" && iconNames()[b] == "left") continue;
            int differing = 0;
            for (size_t i = 3; i < drawn[a]->rgba.size(); i += 4)
                differing += std::abs(drawn[a]->rgba[i] - drawn[b]->rgba[i]) > 127;
            // 4096 / 30 is 136 in whole numbers, so more than 136 pixels have to differ by about
            // half of the alpha range or more.
            EXPECT_GT(differing, 64 * 64 / 30) << iconNames()[a] << " and " << iconNames()[b];
        }
}

TEST_F(UiFixture, IconsDrawSquareInTheirRectangleAndUnknownNamesAreReported) {
    load(R"({"objects": [{"name": "Ui", "components": [{"type": "Canvas"}], "children": [
      {"name": "Sound", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [200, 100]}},
                                        {"type": "UiIcon", "fields": {"icon": "speaker", "color": "#FF7A00"}}]},
      {"name": "Typo", "components": [{"type": "UiIcon", "fields": {"icon": "speeker"}}]}]}]})");
    EXPECT_TRUE(Log::contains("UiIcon on 'Ui/Typo': no icon named 'speeker'"));
    ASSERT_EQ(ui->drawList().size(), 1u);
    const Draw2D& d = ui->drawList()[0];
    EXPECT_EQ(d.kind, Draw2D::Kind::Image);
    EXPECT_EQ(renderer->textureSize(d.texture).width, 128);
    Rect2 r = rect("Ui/Sound");
    // The box is 200 by 100; the icon takes the shorter side, 100, and is centred, which leaves
    // (200 - 100) / 2 = 50 on the left.
    EXPECT_FLOAT_EQ(d.rect.w, 100);
    EXPECT_FLOAT_EQ(d.rect.h, 100);
    EXPECT_FLOAT_EQ(d.rect.x, r.x + 50);
    EXPECT_FLOAT_EQ(d.color.g, 0x7A / 255.0f);
}

// A card of four buttons in a square, with a fifth under a cover, over a banner of two that goes on
// being played (not modal).
std::string focusScene(bool cardShown) {
    // Builds one button whose call is Pick with the given number, so a test can tell from the
    // record which one was pressed. x and y are the distance from the parent's centre, with y
    // upwards.
    auto button = [](const std::string& name, int pick, int x, int y) {
        return R"({"name": ")" + name + R"(", "components": [
          {"type": "RectTransform", "fields": {"anchoredPosition": [)" + std::to_string(x) + ", " + std::to_string(y) +
               R"(], "sizeDelta": [200, 100]}},
          {"type": "UiImage", "fields": {"color": "#2A9D8F"}},
          {"type": "Button", "fields": {"onClick": {"target": {"ref": "Logic"}, "component": "Recorder", "op": "Pick",
                                                    "argument": )" + std::to_string(pick) + "}}}]}";
    };
    // Children listed later lie on top: Card covers Banner when it is shown, and Cover lies over
    // Hidden. B0 and B1 form the upper row, B2 and B3 the lower. The card starts at B1, so its
    // first button to get the ring is not its first child.
    return R"({"name": "Focus", "objects": [
    {"name": "Logic", "components": [{"type": "Recorder"}]},
    {"name": "Ui", "components": [{"type": "Canvas"}], "children": [
      {"name": "Banner", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0.2], "sizeDelta": [0, 0]}},
        {"type": "FocusGroup", "fields": {"modal": false, "first": {"ref": "Ui/Banner/Go"}}}], "children": [)" +
           button("No", 10, -300, 0) + ", " + button("Go", 11, 300, 0) + R"(]},
      {"name": "Card", "active": )" + (cardShown ? "true" : "false") + R"(, "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "UiImage", "fields": {"color": "#0A0F1ED9"}},
        {"type": "FocusGroup", "fields": {"first": {"ref": "Ui/Card/B1"}}}], "children": [)" +
           button("B0", 0, -150, 100) + ", " + button("B1", 1, 150, 100) + ", " + button("B2", 2, -150, -100) + ", " +
           button("B3", 3, 150, -100) + ", " + button("Hidden", 4, 0, 250) + R"(,
        {"name": "Cover", "components": [
          {"type": "RectTransform", "fields": {"anchoredPosition": [0, 250], "sizeDelta": [300, 140]}},
          {"type": "UiImage", "fields": {"color": "#FFFFFF"}}]}]}
    ]}]})";
}

TEST_F(UiFixture, TheFocusRingWalksTheTopmostCardAndAKeyPressesTheButtonInIt) {
    load(focusScene(true));
    auto focusedName = [&] { return ui->focused() ? ui->focused()->gameObject().name() : std::string("-"); };
    frame();
    EXPECT_EQ(focusedName(), "-") << "no ring while the screen's controls are in use";

    struct Step {
        Key key;
        const char* focused;
    };
    // From the card's first; sideways before diagonally; the covered button is never reached.
    const Step walk[] = {{Key::Down, "B1"},  {Key::Left, "B0"},    {Key::Left, "B0"}, {Key::Down, "B2"},
                         {Key::PadRight, "B3"}, {Key::PadUp, "B1"}, {Key::Up, "B1"},  {Key::Tab, "B2"},
                         {Key::Tab, "B3"},   {Key::Tab, "B0"}};
    // The first Down just brings the ring up on B1. The second Left finds nothing further left and
    // stays on B0, and Up from B1 stays too, although Hidden lies above under its cover. Tab
    // follows the order of the children and wraps from B3 to B0.
    for (const Step& s : walk) {
        input->keyEvent(s.key, true);
        input->keyEvent(s.key, false);
        frame();
        EXPECT_EQ(focusedName(), s.focused) << "after " << keyName(s.key);
    }
    input->keyEvent(Key::LeftShift, true);
    // Tab goes down while Shift is held, so the step from B0 runs backwards and wraps to the last
    // button, B3.
    Input::injectKeyDown(Key::Tab);
    frame();
    input->keyEvent(Key::LeftShift, false);
    EXPECT_EQ(focusedName(), "B3") << "Shift+Tab goes back round";

    // Pressed on the key's release, as a click is; a gamepad's A presses too.
    Input::injectKey(Key::Return, true);
    frame();
    EXPECT_TRUE(calls().empty());
    Input::injectKey(Key::Return, false);
    frame(2);
    EXPECT_EQ(calls(), std::vector<std::string>{"Pick:3"});
    // No release is sent here, yet the click completes within two frames: injectKeyDown stands for
    // a whole tap.
    Input::injectKeyDown(Key::PadA);
    frame(2);
    EXPECT_EQ(calls().back(), "Pick:3");
    EXPECT_EQ(calls().size(), 2u);

    // The ring is drawn round the button, four bars outside its edges.
    const Rect2 b = rect("Ui/Card/B3");
    ui->layout();
    std::vector<Rect2> bars;
    // The bars are told apart by colour: full red, green above 0.8 and blue below 0.3. The buttons
    // and the dark card have too little red and the white cover too much blue, so none of them is
    // counted.
    for (const Draw2D& d : ui->drawList())
        if (d.kind == Draw2D::Kind::Rect && d.color.r == 1.0f && d.color.g > 0.8f && d.color.b < 0.3f)
            bars.push_back(d.rect);
    ASSERT_EQ(bars.size(), 4u);
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    for (const Rect2& bar : bars) {
        // A bar is clear when it lies wholly to the left, right, top or bottom of the button;
        // touching edges are allowed.
        const bool clear = bar.x + bar.w <= b.x || bar.x >= b.x + b.w || bar.y + bar.h <= b.y || bar.y >= b.y + b.h;
        EXPECT_TRUE(clear) << "a bar over the button's face";
        left = std::min(left, bar.x), top = std::min(top, bar.y);
        right = std::max(right, bar.x + bar.w), bottom = std::max(bottom, bar.y + bar.h);
    }
    EXPECT_LT(left, b.x);
    EXPECT_LT(top, b.y);
    EXPECT_GT(right, b.x + b.w);
    EXPECT_GT(bottom, b.y + b.h);

    // The left stick pushed over steps the ring as the D-pad does.
    input->padAxis(PadAxis::LeftX, -0.9f);
    frame(3);
    EXPECT_EQ(focusedName(), "B2");
    input->padAxis(PadAxis::LeftX, 0);
    // The stick goes from left to up without a frame at rest between them, so the change of
    // direction has to count as a new push.
    input->padAxis(PadAxis::LeftY, -0.8f);  // up: SDL's y points down
    frame();
    EXPECT_EQ(focusedName(), "B0");
    input->padAxis(PadAxis::LeftY, 0);
    frame();

    // A touch hides it; the next key brings it back on the card's first.
    Input::injectTouch(1, PointerAction::Down, 5, 5);
    frame();
    EXPECT_EQ(focusedName(), "-");
    Input::injectTouch(1, PointerAction::Up, 5, 5);
    // The ring was on B0 before the touch, so B1 shows that the place is not remembered; this Tab
    // brings the ring up and does not step as well.
    Input::injectKeyDown(Key::Tab);
    frame();
    EXPECT_EQ(focusedName(), "B1");
}

// The card is not shown and the banner's group is not modal, so the keys that steer and act in
// play must pass the ring by, while the D-pad and Start still work it.
TEST_F(UiFixture, OverPlayThatGoesOnTheArrowsAndAAreLeftToTheGame) {
    load(focusScene(false));
    // The first key brings the ring up on the group's first button, Go, and presses nothing.
    Input::injectKeyDown(Key::W);
    frame();
    EXPECT_EQ(ui->focused()->gameObject().name(), "Go") << "the banner is the topmost group";
    for (Key k : {Key::Left, Key::PadA}) {
        Input::injectKeyDown(k);
        frame(2);
    }
    input->padAxis(PadAxis::LeftX, -1);  // steering
    frame(2);
    input->padAxis(PadAxis::LeftX, 0);
    EXPECT_EQ(ui->focused()->gameObject().name(), "Go");
    EXPECT_TRUE(calls().empty());
    Input::injectKeyDown(Key::PadLeft);
    frame();
    EXPECT_EQ(ui->focused()->gameObject().name(), "No");
    // Start takes over the pressing from A, so the button can still be worked from a gamepad while
    // A belongs to the game.
    Input::injectKeyDown(Key::PadStart);
    frame(2);
    EXPECT_EQ(calls(), std::vector<std::string>{"Pick:10"});
}

}  // namespace
