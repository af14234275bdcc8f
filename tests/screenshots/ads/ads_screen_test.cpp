// The desktop SDK's house ads drawn through a real window (Xvfb in CI): a banner at the bottom centre,
// a rewarded video card half watched and an interstitial card before and after its countdown. Checked
// by content regions; the pictures are written beside the test for a look.
#include <gtest/gtest.h>

#include <cmath>

#include "../ui_screen.h"
#include "app/platform_setup.h"
#include "platform/ads/desktop_ad_sdk.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/render/render_system.h"
#include "platform/render/window.h"
#include "platform/ui/register_ui.h"
#include "platform/ui/ui_system.h"

namespace engine {
namespace {

Pixel pixelOf(const Color& c) {
    return {int(std::lround(c.r * 255)), int(std::lround(c.g * 255)), int(std::lround(c.b * 255))};
}

TEST(AdsScreen, HouseAdsDrawWhereTheyAreAsked) {
    UiScreen screen;
    ASSERT_TRUE(screen.window) << screen.error;
    Engine& engine = screen.engine;
    auto& window = screen.window;
    HouseAdSettings settings;
    settings.gamesFile = std::string(EMBERLIFT_ASSETS_DIR) + "/ads/house_ads.json";
    // With no load time, the single frame run after loadAd() is expected to make an ad ready.
    settings.loadSeconds = 0;
    // Ten seconds, so that run(5) below leaves the video half watched.
    settings.rewardedSeconds = 10;
    settings.interstitialCloseSeconds = 5;
    auto sdkOwned = std::make_unique<DesktopAdSdk>(engine, settings);
    // Ownership moves into the engine setup below, so a plain pointer is kept for the test's own
    // calls.
    DesktopAdSdk* sdk = sdkOwned.get();
    RenderSystem* renderer =
        installEngineSystems(engine, window.get(), AudioSystem::Output::Null, std::move(sdkOwned));
    auto* ui = engine.system<UiSystem>();

    // Quarter seconds add up exactly in binary, so run(5) is 20 frames and run(5.25) is 21.
    auto run = [&](double seconds) {
        for (double t = 0; t < seconds; t += 0.25) engine.frame(0.25);
    };
    // The picture is read before the swap, as the back buffer's content is undefined after it.
    // Each shot also moves the ads on by 1/60 s.
    auto shot = [&] {
        engine.frame(1.0 / 60);
        Image img = renderer->captureFrame();
        window->swap();
        return img;
    };
    // The path must name an existing object, since the result of find() is dereferenced at once.
    auto rect = [&](const char* path) { return ui->rectOf(*engine.find(path)).value(); };
    // The reference picture, taken before any ad exists.
    Image empty = shot();

    auto banner = sdk->createBanner("b", AdSize::banner(), AdPosition::Bottom);
    banner->loadAd(AdRequest{});
    engine.frame(1.0 / 60);
    Image withBanner = shot();
    ASSERT_TRUE(writePng("ads_banner.png", withBanner));
    Rect2 strip = rect("HouseAds/Banners/Banner");
    // The banner's lower edge has to meet the bottom of the 720 pixel high window.
    EXPECT_FLOAT_EQ(strip.y + strip.h, 720);
    EXPECT_LT(difference(at(withBanner, strip.x + strip.w * 0.45f, strip.y + 4),
                         pixelOf(sdk->gameOf(*banner)->color)),
              12)
        << "the banner shows its game's colour";
    EXPECT_LT(difference(at(withBanner, 640, 300), at(empty, 640, 300)), 4)
        << "above the banner the view shows";

    auto video = sdk->createRewarded("r");
    video->loadAd(AdRequest{});
    engine.frame(1.0 / 60);
    video->show();
    run(5);
    Image rewarded = shot();
    ASSERT_TRUE(writePng("ads_rewarded.png", rewarded));
    Rect2 hero = rect("HouseAds/Card/Hero");
    EXPECT_LT(difference(at(rewarded, hero.x + 30, hero.y + hero.h / 2), pixelOf(sdk->gameOf(*video)->color)),
              12);
    // Samples the point that showed the banner's colour before; a large change means something now
    // lies over it.
    EXPECT_GT(difference(at(rewarded, strip.x + strip.w * 0.45f, strip.y + 4),
                         at(withBanner, strip.x + strip.w * 0.45f, strip.y + 4)),
              60)
        << "the card covers the banner";
    Rect2 bar = rect("HouseAds/Card/Progress");
    // Scans one row through the middle of the bar, 4 pixels in from each end. lastFill ends as the
    // rightmost pixel close to the fill colour, and stays -1, which fails the check, if there is
    // none.
    int row = int(bar.y + bar.h / 2), lastFill = -1;
    for (int x = int(bar.x) + 4; x < int(bar.x + bar.w) - 4; ++x)
        if (difference(at(rewarded, float(x), float(row)), Pixel{0xF4, 0xC4, 0x30}) < 30) lastFill = x;
    // The tolerance of 5% of the width leaves room for the single 1/60 s frames around the five
    // seconds.
    EXPECT_NEAR(lastFill, bar.x + bar.w / 2, bar.w * 0.05) << "half watched, half filled";
    Rect2 close = rect("HouseAds/Card/Close");
    EXPECT_GT(at(rewarded, close.x + close.w / 2, close.y + close.h / 2).r, 200)
        << "the close cross shows at once";
    engine.find("HouseAds/Card")->getComponent<HouseAdCard>()->CloseAd();

    auto interstitial = sdk->createInterstitial("i");
    interstitial->loadAd(AdRequest{});
    run(0.5);
    interstitial->show();
    Image counting = shot();
    ASSERT_TRUE(writePng("ads_interstitial.png", counting));
    // Reuses the rectangle measured on the rewarded card, so both cards must have the close button
    // in the same place.
    Pixel corner = at(counting, close.x + close.w / 2, close.y + close.h / 2);
    EXPECT_LT(corner.r, 100) << "no close button during the countdown";
    // One quarter step more than the countdown of 5 s, so the button is due whatever the rounding
    // at the limit.
    run(5.25);
    Image closable = shot();
    EXPECT_GT(at(closable, close.x + close.w / 2, close.y + close.h / 2).r, 200)
        << "the close button after it";
}

}  // namespace
}  // namespace engine
