// A phone held in landscape with its notch on the left and rounded corners: every control and label on
// every screen stays inside the display's safe area.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

#include "game/flow/canvas_handler.h"
#include "platform/android/fake_java_bridge.h"
#include "platform/core/application.h"
#include "platform/ui/graphics.h"
#include "platform/ui/pointer_target.h"
#include "platform/ui/ui_system.h"
#include "scene_fixture.h"

using namespace engine;

namespace {

// 2400x1080 (20:9), a notch 110 px deep on the left, corners that round 36 px in on every side.
constexpr ScreenInsets kInsets{110, 36, 36, 36};
constexpr float kWidth = 2400, kHeight = 1080;

struct SafeAreaScene : game_test::GameplayScene {
    SafeAreaScene() {
        options.safeArea = kInsets;
        options.touchScreen = true;
    }
    void SetUp() override {
        GameplayScene::SetUp();
        ApplicationHost* host = game->services().get<ApplicationHost>();
        host->screenWidth = int(kWidth);
        host->screenHeight = int(kHeight);
        frames(2);
    }
    canvas_handler* ch() const { return canvas_handler::instance.get(); }

    std::string path(const GameObject& go) const {
        std::string p = go.name();
        for (const GameObject* up = go.parent(); up; up = up->parent()) p = up->name() + "/" + p;
        return p;
    }
    // Every shown control and label that pokes out of the safe area, by path and rectangle. A control
    // spread over the whole screen (a drag surface) may reach into the cut-outs: nothing sits there.
    std::vector<std::string> outside() {
        frames(1);
        UiSystem& ui = *game->system<UiSystem>();
        const float left = kInsets.left, top = kInsets.top;
        const float right = kWidth - kInsets.right, bottom = kHeight - kInsets.bottom;
        std::vector<std::string> out;
        auto check = [&](const GameObject& go, const char* what) {
            std::optional<Rect2> r = ui.rectOf(go);
            if (!r || r->w <= 0 || r->h <= 0) return;
            bool wholeScreen = r->x <= 0 && r->y <= 0 && r->w >= kWidth && r->h >= kHeight;
            const float slack = 0.5f;
            if (!wholeScreen && (r->x < left - slack || r->y < top - slack || r->x + r->w > right + slack ||
                                 r->y + r->h > bottom + slack))
                out.push_back(fmt::format("{} {} at {:.0f},{:.0f} {:.0f}x{:.0f}", what, path(go), r->x, r->y,
                                          r->w, r->h));
        };
        for (PointerTarget* c : game->findObjectsOfType<PointerTarget>())
            if (ui.receivesPointers(*c)) check(c->gameObject(), "control");
        for (UiText* t : game->findObjectsOfType<UiText>())
            if (t->isActiveAndEnabled() && !t->text().empty()) check(t->gameObject(), "label");
        return out;
    }
};

TEST_F(SafeAreaScene, EveryScreenKeepsItsControlsAndLabelsClearOfTheNotchAndCorners) {
    struct Screen {
        const char* name;
        std::function<void()> open;
    };
    const std::vector<Screen> screens = {
        {"main menu", [] {}},
        {"options", [&] { ch()->options().OpenOptions(); }},
        {"garage",
         [&] {
             ch()->options().CloseOptions();
             ch()->garage().MainMenuToGarage();
         }},
        {"driving",
         [&] {
             ch()->garage().GarageToMainMenu();
             ch()->screens().Play();
             seconds(2.1);
         }},
        {"pause card", [&] { ch()->screens().Pause_Resume(); }},
        {"quit dialog",
         [&] {
             ch()->screens().Pause_Resume();
             ch()->screens().Quit();
         }},
    };
    for (const Screen& s : screens) {
        s.open();
        seconds(0.5);
        EXPECT_EQ(outside(), std::vector<std::string>{}) << s.name;
    }
}

// On a phone the activity answers "left,top,right,bottom" in pixels; a broken answer is no safe area at
// all rather than a wrong one, and so is no activity.
TEST(SafeAreaFromTheActivity, FourNumbersAreTheInsetsAndAnythingElseIsNone) {
    FakeJavaBridge bridge;
    setJavaBridge(&bridge);
    struct Case {
        std::optional<std::string> answer;
        std::optional<ScreenInsets> insets;
    };
    for (const Case& c : {Case{"110,0,36,24", ScreenInsets{110, 0, 36, 24}}, Case{"0,0,0,0", ScreenInsets{}},
                          Case{"110,0,36", std::nullopt}, Case{"110,0,36,24,", std::nullopt},
                          Case{"a,b,c,d", std::nullopt}, Case{std::nullopt, std::nullopt}}) {
        bridge.safeInsets = c.answer;
        EXPECT_EQ(displaySafeInsets(), c.insets) << c.answer.value_or("null");
    }
    bridge.safeInsets = "110,0,36,24";
    bridge.hasActivity = false;
    EXPECT_EQ(displaySafeInsets(), std::nullopt);
    EXPECT_EQ(bridge.callCount("GetSafeInsets"), 6) << "not asked without an activity";
    setJavaBridge(nullptr);
}

}  // namespace
