#pragma once
// Walks the real gameplay scene through every screen and state a player meets (first-run questions,
// menu, garage, options, the keys card and its states, the accessibility card, loading, each
// tutorial caption, driving, flying, on foot, aiming, missions, the end window, fuel end, pause, ad
// cards and their PAUSED hold) at 16:9, 4:3 and 20:9, at the smallest text size and at the largest
// with captions waiting for a tap (their boxes take presses), and hands each one to a check as the
// list of places a finger can press (every control that takes pointers there, and the ad banners)
// and the texts a player reads there.
#include <functional>
#include <string>
#include <vector>

#include "game/ads/AdmobManager.h"
#include "game/flow/Accessibility.h"
#include "game/flow/Tutorial.h"
#include "game/flow/canvas_handler.h"
#include "game/hub/StoredKeys.h"
#include "game/vehicle/ControlsSwitcher.h"
#include "platform/core/application.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderer2d.h"
#include "platform/ui/animated_label.h"
#include "platform/ui/graphics.h"
#include "platform/ui/canvas.h"
#include "platform/ui/sticks.h"
#include "platform/ui/ui_system.h"
#include "scene_fixture.h"

namespace game_test {

struct TouchArea {
    std::string name;  // the object's path from its canvas
    engine::Rect2 rect;
    bool banner = false;  // an ad banner, not one of the game's controls
};

// A label as drawn: the block its lines take inside its rectangle.
struct TextArea {
    std::string name;  // the object's path from its canvas
    std::string shown;
    engine::Rect2 rect;
};

struct ScreenView {
    std::string screen;  // "driving at 4:3", ...
    std::vector<TouchArea> areas;
    std::vector<TextArea> texts;  // not the banners' and the sound captions' own
    int heightPixels;
};

struct Aspect {
    const char* name;
    int width, height;
};
// Full-HD lines, as most phones have: a 1080-pixel-high screen at each shape.
inline const Aspect kAspects[] = {{"16:9", 1920, 1080}, {"4:3", 1440, 1080}, {"20:9", 2400, 1080}};

struct ScreenWalker : GameplayScene {
    using Check = std::function<void(const ScreenView&)>;

    canvas_handler* ch() const { return canvas_handler::instance.get(); }
    const Aspect* aspect_ = nullptr;
    int textSize_ = 100;  // per cent
    bool captionsWait_ = false;
    Check check_;

    ScreenWalker() {
        answerFirstRun = false;
        options.touchScreen = true;  // the phone's first run, with its control-style question
    }

    static std::string pathOf(const engine::GameObject& go) {
        std::string path = go.name();
        for (const engine::GameObject* p = go.parent(); p && p->parent(); p = p->parent())
            path = p->name() + "/" + path;
        return path;
    }

    // What a finger can press now: controls that take pointers and are not under a card or panel
    // drawn over them (the press at their centre reaches them, or it lands on an ad banner, which
    // must not cover them either). The look pad is a surface under the buttons, not a button.
    ScreenView view(const std::string& screen) {
        auto* ui = game->system<engine::UiSystem>();
        ui->layout();
        ScreenView v{screen + " at " + aspect_->name + ", text size " + std::to_string(textSize_) + "%" +
                         (captionsWait_ ? ", captions waiting" : ""),
                     {}, {}, aspect_->height};
        std::vector<engine::Rect2> banners;
        if (engine::GameObject* holder = game->find("HouseAds/Banners"))
            for (auto& b : holder->children())
                if (auto r = ui->rectOf(*b); r && b->activeInHierarchy()) {
                    banners.push_back(*r);
                    v.areas.push_back({"ad banner", *r, true});
                }
        for (engine::Canvas* canvas : engine::Canvas::all()) {
            if (&canvas->gameObject().engine() != game.get() || !canvas->gameObject().activeInHierarchy())
                continue;
            std::vector<engine::PointerTarget*> controls;
            canvas->gameObject().getComponentsInChildren<engine::PointerTarget>(controls);
            for (engine::PointerTarget* c : controls) {
                if (dynamic_cast<engine::TouchPad*>(c) || !ui->receivesPointers(*c)) continue;
                auto r = ui->rectOf(c->gameObject());
                if (!r || r->w <= 0 || r->h <= 0) continue;
                const float cx = r->x + r->w / 2, cy = r->y + r->h / 2;
                bool underBanner = false;
                for (const engine::Rect2& b : banners) underBanner |= b.contains(cx, cy);
                if (ui->targetAt(cx, cy) != c && !underBanner) continue;
                v.areas.push_back({pathOf(c->gameObject()), *r});
            }
            std::vector<engine::UiText*> labels;
            canvas->gameObject().getComponentsInChildren<engine::UiText>(labels);
            for (engine::UiText* label : labels)
                if (auto t = textArea(*label)) v.texts.push_back(*t);
        }
        return v;
    }
    // The banners and the sound captions are drawn over the screens: what lies under them is what the
    // checks look for.
    bool overlay(const engine::GameObject& go) const {
        for (const char* path : {"HouseAds/Banners", "Canvas/SoundCaptions"})
            for (const engine::GameObject* g = &go; g; g = g->parent())
                if (g == game->find(path)) return true;
        return false;
    }
    // A label that is drawn and not hidden under a card or panel drawn after it.
    std::optional<TextArea> textArea(engine::UiText& label) {
        auto* ui = game->system<engine::UiSystem>();
        const engine::GameObject& go = label.gameObject();
        if (!label.isActiveAndEnabled() || overlay(go) || label.drawnPx() <= 0) return std::nullopt;
        const std::string& shown = ui->shownText(label);
        auto r = ui->rectOf(go);
        if (shown.empty() || !r || r->w <= 0 || r->h <= 0) return std::nullopt;
        auto* renderer = game->services().get<engine::Renderer2D>();
        const engine::TextSize m = renderer->measureText(shown, label.drawnPx(), label.bold, r->w);
        const float w = std::min(m.width, r->w);
        float x = r->x;
        if (label.alignment == engine::TextAlign::Center) x += (r->w - w) / 2;
        if (label.alignment == engine::TextAlign::Right) x += r->w - w;
        const engine::Rect2 block{x, r->y + (r->h - m.height) / 2, w, m.height};
        for (const engine::GameObject* cover : ui->drawnOver(go, block.x + block.w / 2, block.y + block.h / 2))
            if (!overlay(*cover)) return std::nullopt;
        return TextArea{pathOf(go), shown, block};
    }
    // Runs before each screen is looked at, with a frame after it (to show something on every screen).
    std::function<void()> beforeVisit_;
    void visit(const std::string& screen) {
        if (beforeVisit_) {
            beforeVisit_();
            frames(1);
        }
        check_(view(screen));
    }

    void resize(const Aspect& a) {
        aspect_ = &a;
        auto* host = game->services().get<engine::ApplicationHost>();
        host->screenWidth = a.width;
        host->screenHeight = a.height;
        StoredKeys::UiScale.write(textSize_);
        StoredKeys::CaptionsWait.write(captionsWait_ ? 1 : 0);
        applyTextSize();
        frames(1);
    }
    void relaunch(bool firstRun) {
        quit();
        if (firstRun) std::filesystem::remove_all(dataDir);
        launch();
        resize(*aspect_);
    }
    bool within(double s, const std::function<bool()>& condition) {
        for (int i = 0; i < static_cast<int>(s * 60); ++i) {
            if (condition()) return true;
            frames(1);
        }
        return condition();
    }
    void click(const char* path) {
        engine::GameObject* go = game->find(path);
        ASSERT_TRUE(go && go->activeInHierarchy()) << path;
        engine::clickObject(*go);
        frames(2);
    }
    // Waits for the ad card to offer its close button and presses it.
    void closeAdCard() {
        ASSERT_TRUE(within(40, [&] { return shown("HouseAds/Card/Close"); })) << "an ad card to close";
        click("HouseAds/Card/Close");
    }
    // An interstitial comes up a moment after the advert notice; closes it when it does.
    void dismissInterstitial() {
        if (within(4, [&] { return adCardShown(); })) closeAdCard();
    }
    std::string tutorialCaption() const {
        Tutorial* t = ch()->scene()._tutorial.get();
        return Tutorial::shown(t) && t->text ? t->text->text() : "";
    }
    bool adCardShown() const { return shown("HouseAds/Card"); }
    bool bannerShown() const {
        engine::GameObject* holder = game->find("HouseAds/Banners");
        return holder && !holder->children().empty();
    }
    float speed() const { return glm::length(ch()->scene().Player->getComponent<engine::Rigidbody>()->velocity()); }

    // Every screen and state at every shape, with the driving controls at their smallest size (and
// driving once at their largest).
    void walk(const Check& check) {
        check_ = check;
        const std::vector<int> sizes = Accessibility::values(StoredKeys::UiScale.name());
        ASSERT_GT(sizes.size(), 1u);
        for (int size : {sizes.front(), sizes.back()})
            for (const Aspect& a : kAspects) {
                SCOPED_TRACE(a.name);
                textSize_ = size;
                captionsWait_ = size == sizes.back();
                resize(a);
                if (aspect_ != &kAspects[0] || size != sizes.front()) relaunch(true);
                walkFirstRun();
                relaunch(false);
                walkMenus();
                walkPlay();
            }
    }

    void walkFirstRun() {
        visit("consent form");
        click("ConsentForm/Backdrop/Panel/Consent");
        visit("ads question");
        click("Canvas/ConsentScreen/Card/Manage");
        visit("ads question, both choices");
        click("Canvas/ConsentScreen/Card/Continue");
        visit("control style question");
        ch()->options().ChooseControlStyle(0);
        frames(2);
        // The tutorial of the first play.
        ch()->screens().Play();
        frames(30);
        visit("loading");
        // Each of the tutorial's captions as it comes, with its highlight.
        std::string last;
        for (int step = 1; within(5, [&] { return !tutorialCaption().empty() && tutorialCaption() != last; }); ++step) {
            last = tutorialCaption();
            frames(20);  // its pop has played
            visit("tutorial, caption " + std::to_string(step));
        }
    }

    void walkMenus() {
        ch()->options().ControlsSizeStep(-10);  // the smallest driving controls
        within(4, [&] { return bannerShown(); });
        frames(2);
        visit("main menu");
        ch()->screens().Quit();
        frames(2);
        visit("quit dialog");
        ch()->screens().Quit();
        ch()->options().OpenOptions();
        frames(2);
        visit("options");
        ch()->bindings().OpenBindings();
        frames(2);
        visit("keys card");
        walkBindings();
        ch()->bindings().CloseBindings();
        ch()->accessibility().OpenAccessibility();
        frames(2);
        visit("accessibility card");
        ch()->accessibility().CloseAccessibility();
        ch()->options().CloseOptions();
        ch()->garage().MainMenuToGarage();
        frames(2);
        visit("garage");
        ch()->garage().GarageToMainMenu();
        frames(2);
    }

    // The keys card's states: waiting for a key or a button, a key refused, keys rebound, and back
    // to the defaults.
    void walkBindings() {
        auto tap = [&](engine::Key key) {
            engine::Input::injectKeyDown(key);
            frames(2);
        };
        ch()->bindings().BindKey(0);
        frames(2);
        visit("keys card, waiting for a key");
        tap(engine::Key::F);  // the fly key
        visit("keys card, a key refused");
        ch()->bindings().BindKey(0);
        tap(engine::Key::LeftShift);
        visit("keys card, a key rebound");
        ch()->bindings().BindPad(7);
        frames(2);
        visit("keys card, waiting for a button");
        tap(engine::Key::PadUp);
        visit("keys card, a button rebound");
        ch()->bindings().ResetBindings();
        frames(2);
        visit("keys card, back to the defaults");
    }

    void walkPlay() {
        ch()->screens().Play();
        seconds(2.2);
        ASSERT_TRUE(shown("Canvas/GamePlay"));
        seconds(1.5);  // the banner has loaded
        visit("driving");
        ch()->options().ControlsSizeStep(10);
        frames(2);
        visit("driving with the largest controls");
        ch()->options().ControlsSizeStep(-10);
        ch()->options().ControlsSetting(true);
        frames(2);
        visit("driving with the stick");
        ch()->options().ControlsSetting(false);
        frames(2);

        ch()->robot().ExitVehicle();
        seconds(2.2);
        visit("robot");
        ch()->robot().AimStraight();
        frames(2);
        visit("aiming");
        ch()->robot().AimStraight();
        ch()->robot().ExitVehicle();
        seconds(2.2);

        engine::Input::setAxisOverride("Vertical", 1);
        ASSERT_TRUE(within(8, [&] { return speed() > 11; }));
        ch()->truck().Fly();
        ASSERT_TRUE(within(3, [&] { return ch()->scene().CS->IsFly; }));
        engine::Input::setAxisOverride("Vertical", 0);
        visit("flying");
        // Pausing brings the advert notice, then an interstitial over the pause card.
        ch()->screens().Pause_Resume();
        frames(2);
        visit("advert notice over the pause card");
        if (within(4, [&] { return adCardShown(); })) {
            frames(2);
            visit("interstitial ad card");
            game->sendApplicationFocus(false);
            frames(2);
            visit("PAUSED over an ad card");
            click("HouseAds/Card/Held/Continue");
            closeAdCard();
        }
        visit("pause");
        ch()->options().OpenOptions();
        frames(2);
        visit("options over the pause card");
        ch()->options().CloseOptions();
        ch()->screens().Pause_Resume();
        frames(2);
        ch()->truck().Fly();
        engine::Input::clearAxisOverrides();
        seconds(3);

        // The fuel runs out: the fuel-end screen, and the extra-fuel video's card.
        ch()->fuel().CountForFuel = 1;
        ASSERT_TRUE(within(4, [&] { return shown("Canvas/fuelEndPanel"); }));
        frames(2);
        visit("fuel end");
        dismissInterstitial();
        ASSERT_TRUE(within(8, [&] { return shown("Canvas/fuelEndPanel/FillButton"); }));
        visit("fuel end, refilled");
        ch()->fuel().OnClickFuelFill();
        seconds(1.5);
        ch()->fuel().WatchVideoAdForFreeFuel();
        if (within(3, [&] { return adCardShown(); })) {
            visit("rewarded ad card");
            closeAdCard();
        }
        dismissInterstitial();
        // An ad card takes the focus, which pauses a game being played.
        if (shown("Canvas/Pause_Panel")) ch()->screens().Pause_Resume();
        frames(2);

        // A fire mission, lost; its interstitial comes up over the end window.
        ch()->missions().Mission_Assign_Fn(0);
        frames(2);
        visit("mission offer");
        ch()->missions().GO();
        seconds(1);
        visit("fire mission");
        seconds(4);
        visit("fire mission, later");
        ch()->MissionEnd(false, 1, "You Drowned");
        seconds(1.1);
        dismissInterstitial();
        visit("end window, lost");
        ch()->missions().Continue();
        seconds(1);

        // A rescue mission, won.
        ch()->missions().Mission_Assign_Fn(1);
        frames(2);
        ch()->missions().GO();
        seconds(1);
        visit("rescue mission");
        ch()->MissionEnd(true, 1, "Mission Complete");
        seconds(1.1);
        dismissInterstitial();
        visit("end window, won");
        ch()->missions().Continue();
        seconds(1);

    }
};

}  // namespace game_test
