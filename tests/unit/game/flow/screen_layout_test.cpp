#include <fmt/format.h>

#include <algorithm>

#include "game/flow/SoundCaptions.h"
#include "screen_walker.h"

using namespace engine;

namespace {

using game_test::ScreenView;
using game_test::TextArea;
using game_test::TouchArea;

// Rectangles that share more than an edge (half a pixel of rounding is not an overlap).
bool overlap(const Rect2& a, const Rect2& b) {
    const float e = 0.5f;
    return a.x + e < b.x + b.w && b.x + e < a.x + a.w && a.y + e < b.y + b.h && b.y + e < a.y + a.h;
}

// Where a press reaches the control: its rectangle, grown to the smallest touch size where it is
// smaller, as the UI routes pointers.
Rect2 hitArea(const Rect2& r, float minSide) {
    Rect2 g = r;
    if (g.w < minSide) g = {g.x - (minSide - g.w) / 2, g.y, minSide, g.h};
    if (g.h < minSide) g = {g.x, g.y - (minSide - g.h) / 2, g.w, minSide};
    return g;
}

float millimetres(float pixels, float dpi) {
    return pixels / dpi * 25.4f;
}

using ScreenLayout = game_test::ScreenWalker;

TEST_F(ScreenLayout, NoControlOverlapsAnotherOrLiesUnderTheAdBanner) {
    walk([](const ScreenView& v) {
        for (size_t i = 0; i < v.areas.size(); ++i)
            for (size_t j = i + 1; j < v.areas.size(); ++j) {
                const TouchArea &a = v.areas[i], &b = v.areas[j];
                if (a.banner && b.banner) continue;
                EXPECT_FALSE(overlap(a.rect, b.rect)) << v.screen << ": " << a.name << " and " << b.name;
            }
    });
}

// No text a player reads lies under an ad banner, in part or whole.
TEST_F(ScreenLayout, NoTextLiesUnderTheAdBanner) {
    int banners = 0;
    walk([&](const ScreenView& v) {
        for (const TouchArea& b : v.areas) {
            if (!b.banner) continue;
            ++banners;
            for (const TextArea& t : v.texts)
                EXPECT_FALSE(overlap(b.rect, t.rect)) << v.screen << ": \"" << t.shown << "\" (" << t.name
                                                      << ") under the ad banner";
        }
    });
    EXPECT_GT(banners, 0);
}

// At each density a control is at least 9 mm on its short side, or the 9 mm area it takes presses
// over stays clear of every other control's, so a finger never lands on a neighbour's area.
TEST_F(ScreenLayout, EveryControlTakesPressesOverNineMillimetresClearOfTheOthers) {
    walk([](const ScreenView& v) {
        for (float dpi : {160.0f, 320.0f, 480.0f}) {
            const float minSide = UiSystem::kMinTouchMillimetres / 25.4f * dpi;
            for (size_t i = 0; i < v.areas.size(); ++i)
                for (size_t j = i + 1; j < v.areas.size(); ++j) {
                    const TouchArea &a = v.areas[i], &b = v.areas[j];
                    if (a.banner && b.banner) continue;
                    const Rect2 ha = a.banner ? a.rect : hitArea(a.rect, minSide);
                    const Rect2 hb = b.banner ? b.rect : hitArea(b.rect, minSide);
                    EXPECT_FALSE(overlap(ha, hb)) << fmt::format(
                        "{} at {} dpi: {} ({:.1f} x {:.1f} mm) and {} ({:.1f} x {:.1f} mm) take the same "
                        "presses",
                        v.screen, dpi, a.name, millimetres(a.rect.w, dpi), millimetres(a.rect.h, dpi), b.name,
                        millimetres(b.rect.w, dpi), millimetres(b.rect.h, dpi));
                }
        }
    });
}

// The captions of sounds stand clear of every control and of every text of the cards and panels shown
// with them (the mission offer, the tutorial and instruction boxes) wherever the driving display shows
// them, all three at once.
TEST_F(ScreenLayout, SoundCaptionsCoverNoControlOrText) {
    using Cue = SoundCaptions::Cue;
    beforeVisit_ = [] {
        for (Cue cue : {Cue::Siren, Cue::FuelLow, Cue::MissionOffer}) SoundCaptions::heard(cue);
    };
    int seen = 0;
    walk([&](const ScreenView& v) {
        auto* ui = game->system<UiSystem>();
        // Under a card drawn over the driving display they are not seen.
        for (const char* card :
             {"Canvas/LoadingPanel", "Canvas/robotScreen", "Canvas/Pause_Panel", "Canvas/Quit_Panel",
              "Canvas/OptionsPanel", "Canvas/loading_advert_panel", "HouseAds/Card"})
            if (shown(card)) return;
        for (const char* name : {"Siren", "FuelLow", "MissionOffer"}) {
            GameObject* caption = game->find(std::string("Canvas/SoundCaptions/") + name);
            if (!caption || !caption->activeInHierarchy()) continue;
            auto r = ui->rectOf(*caption);
            if (!r) continue;
            ++seen;
            for (const TouchArea& a : v.areas)
                EXPECT_FALSE(overlap(*r, a.rect))
                    << v.screen << ": the " << name << " caption over " << a.name;
            for (const TextArea& t : v.texts)
                EXPECT_FALSE(overlap(*r, t.rect))
                    << v.screen << ": the " << name << " caption over \"" << t.shown << "\" (" << t.name << ")";
        }
    });
    EXPECT_GT(seen, 0);
}

// The ads question keeps no empty band for its two choices while they are closed: the line under them
// sits just under the text above, and goes back under the choices when they are opened.
TEST_F(ScreenLayout, TheAdsQuestionLeavesNoBandForItsClosedChoices) {
    resize(game_test::kAspects[0]);
    click("ConsentForm/Backdrop/Panel/Consent");
    auto* ui = game->system<UiSystem>();
    auto rect = [&](const std::string& path) {
        ui->layout();
        return ui->rectOf(*game->find("Canvas/ConsentScreen/Card" + path)).value_or(Rect2{});
    };
    const Rect2 body = rect("/Body"), closedCard = rect("");
    EXPECT_LT(rect("/AcceptText").y - (body.y + body.h), 24 * ui->unit()) << "closed";
    click("Canvas/ConsentScreen/Card/Manage");
    const Rect2 option = rect("/settingBar/PersonlisedOption");
    EXPECT_GE(rect("/AcceptText").y, option.y + option.h) << "open";
    EXPECT_GT(rect("").h, closedCard.h);
    for (const char* button : {"/PrivacyPolicy", "/Manage", "/Continue"})
        EXPECT_GE(rect(button).y, option.y + option.h) << button;
    click("Canvas/ConsentScreen/Card/Manage");
    EXPECT_EQ(rect("").h, closedCard.h) << "closed again";
}

}  // namespace
