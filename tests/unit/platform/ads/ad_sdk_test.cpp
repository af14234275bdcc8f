/*
 * Drives two ad SDK implementations through the same ad objects: a fake one that the test steers
 * by hand, and a desktop one that draws house ads in the UI. A test creates an ad, hooks its
 * callbacks to a recorder of strings, loads it, steps time, and compares the recorded list in
 * order. Callbacks come in a later frame than the call that caused them, so the frame steps
 * between an action and its expectation are part of what is tested. The fake is added during
 * set-up, while the desktop one waits for an explicit start so that a test can change its settings
 * first.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/ads/desktop_ad_sdk.h"
#include "platform/ads/fake_ad_sdk.h"
#include "platform/core/asset_reader.h"
#include "platform/core/log.h"
#include "platform/ui/graphics.h"
#include "sdk_fixture.h"

using namespace engine;
using sdktest::SdkFixture;

namespace {

// Records callbacks as strings in the order they arrive. The functions it hands out hold a pointer
// to this object, so it must stay in place and outlive the ads that call them; the tests declare
// it before the ads for that reason.
struct Events {
    std::vector<std::string> seen;
    std::function<void()> note(std::string what) {
        return [this, what] { seen.push_back(what); };
    }
    std::function<void(const AdError&)> error(std::string what) {
        // The error code goes into the string, so a "failed" callback with code 3 is recorded as
        // "failed:3" and one comparison checks both the event and its cause.
        return [this, what](const AdError& e) { seen.push_back(what + ":" + std::to_string(e.code)); };
    }
};

// Builds a request with a single extra, whose value is the text "0" or "1" rather than a number.
AdRequest npa(const char* value) {
    return AdRequest::Builder().addExtra("npa", value).build();
}

// Hooks up the whole life of a rewarded ad, so an unexpected callback also shows up as a
// difference in the list. The reward's content is ignored; only the moment it is earned is
// recorded.
void watch(RewardedAd& ad, Events& events) {
    ad.onAdLoaded = events.note("loaded");
    ad.onAdFailedToLoad = events.error("failed");
    ad.onAdOpening = events.note("opening");
    ad.onAdFailedToShow = events.error("failedToShow");
    ad.onUserEarnedReward = [&events](const Reward&) { events.seen.push_back("earned"); };
    ad.onAdClosed = events.note("closed");
}

struct FakeSdk : SdkFixture {
    FakeAdSdk* sdk = nullptr;
    void SetUp() override {
        SdkFixture::SetUp();
        // The fixture takes over ownership of the SDK; the pointer kept here is only for access.
        sdk = addSdk(std::make_unique<FakeAdSdk>());
    }
};

TEST_F(FakeSdk, EventsArriveInALaterFrameNeverInsideTheCall) {
    Events events;
    bool initialised = false;
    sdk->initialize([&] { initialised = true; });
    auto ad = sdk->createInterstitial("unit-i");
    ad->onAdLoaded = events.note("loaded");
    ad->onAdOpening = events.note("opening");
    ad->onAdClosed = events.note("closed");
    ad->loadAd(npa("1"));
    std::shared_ptr<RewardedInterstitialAd> ri;
    sdk->loadRewardedInterstitial("unit-ri", AdRequest{}, [&](auto loaded, const AdError*) { ri = loaded; });
    // No frame has run yet, so initialisation, the interstitial's load and the rewarded
    // interstitial's load must all still be pending.
    EXPECT_FALSE(initialised);
    EXPECT_TRUE(events.seen.empty());
    EXPECT_FALSE(ri);

    frames(1);
    EXPECT_TRUE(initialised);
    EXPECT_EQ(events.seen, std::vector<std::string>{"loaded"});
    ASSERT_TRUE(ri);
    EXPECT_TRUE(ri->isLoaded());
    EXPECT_EQ(ri->request()->extras.size(), 0u);
    // Index 0 is the interstitial because it was loaded first; the rewarded interstitial came
    // second, with an empty request.
    EXPECT_EQ(sdk->loads[0].request.extras.at("npa"), "1");

    ad->show();
    // Still only "loaded": show() returns before the opening is reported.
    EXPECT_EQ(events.seen.size(), 1u);
    frames(1);
    // The dismissal follows the same rule as the load and the show. The list is unchanged right
    // after it, and "closed" arrives one frame later.
    sdk->dismiss(false);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"loaded", "opening"}));
    frames(1);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"loaded", "opening", "closed"}));
    EXPECT_FALSE(ad->isLoaded()) << "a shown interstitial is used up";
}

TEST_F(FakeSdk, LoadsFailWithNoFillOrWithoutTheNetwork) {
    struct Case {
        bool reachable;
        std::set<AdFormat> noFill;
        const char* expected;
    };
    // The last case leaves the no-fill set empty, so its code 2 can only come from the missing
    // network, while code 3 comes from a reachable network with no ad for the format.
    for (const Case& c : {Case{true, {}, "loaded"}, Case{true, {AdFormat::Rewarded}, "failed:3"},
                          Case{false, {}, "failed:2"}}) {
        host.reachability_ =
            c.reachable ? NetworkReachability::ViaLocalArea : NetworkReachability::NotReachable;
        // The SDK is shared by all passes of the loop, so both conditions are set again every
        // time; otherwise the no-fill of the second case would leak into the third.
        sdk->noFill = c.noFill;
        Events events;
        auto ad = sdk->createRewarded("unit-r");
        watch(*ad, events);
        ad->loadAd(npa("0"));
        frames(1);
        EXPECT_EQ(events.seen, std::vector<std::string>{c.expected}) << c.expected;
    }
}

TEST_F(FakeSdk, ADroppedAdStillDeliversADestroyedOneNothing) {
    Events kept, destroyed;
    auto shown = sdk->createRewarded("unit-a");
    watch(*shown, kept);
    auto other = sdk->createRewarded("unit-b");
    watch(*other, destroyed);
    shown->loadAd(npa("1"));
    other->loadAd(npa("1"));
    frames(1);
    shown->show();
    shown.reset();  // the game replaces its slot while the video plays
    other->destroy();
    frames(1);
    // The argument says whether the reward was earned: true puts "earned" before "closed",
    // although the test no longer holds a pointer to the ad.
    sdk->dismiss(true);
    frames(1);
    EXPECT_EQ(kept.seen, (std::vector<std::string>{"loaded", "opening", "earned", "closed"}));
    EXPECT_EQ(destroyed.seen, std::vector<std::string>{"loaded"});
}

TEST_F(FakeSdk, OneFullScreenAdAtATimeAndOnlyLoadedOnes) {
    Events first, second, early;
    auto a = sdk->createRewarded("a");
    auto b = sdk->createRewarded("b");
    auto notLoaded = sdk->createRewarded("c");
    watch(*a, first);
    watch(*b, second);
    watch(*notLoaded, early);
    a->loadAd(npa("1"));
    b->loadAd(npa("1"));
    frames(1);
    a->show();
    // Both calls come in the same frame as the first show, before its opening has been delivered.
    // The screen therefore counts as taken from the call to show() on, and this ad fails with code
    // 5, while the one never loaded fails with code 4.
    b->show();
    notLoaded->show();
    frames(1);
    EXPECT_EQ(second.seen, (std::vector<std::string>{"loaded", "failedToShow:5"}));
    EXPECT_EQ(early.seen, std::vector<std::string>{"failedToShow:4"});
    // Refused shows are not recorded, so only the first ad counts.
    EXPECT_EQ(sdk->shows.size(), 1u);

    // A rewarded interstitial shown once fails to present when shown again.
    sdk->dismiss(false);
    std::shared_ptr<RewardedInterstitialAd> ri;
    sdk->loadRewardedInterstitial("ri", AdRequest{}, [&](auto loaded, const AdError*) { ri = loaded; });
    frames(1);
    ASSERT_TRUE(ri);
    std::vector<std::string> seen;
    // These callbacks can be set only now, because this kind of ad does not exist for the caller
    // until its load has succeeded.
    ri->onAdFailedToPresent = [&](const AdError& e) { seen.push_back("failed:" + std::to_string(e.code)); };
    ri->onAdDidDismiss = [&] { seen.push_back("dismissed"); };
    int rewards = 0;
    ri->show([&](const Reward&) { rewards++; });
    frames(1);
    sdk->dismiss(true);
    frames(1);
    // The same object again, without a new load: it fails with code 4, as an ad that was never
    // loaded does, and the reward count stays at 1.
    ri->show([&](const Reward&) { rewards++; });
    frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"dismissed", "failed:4"}));
    EXPECT_EQ(rewards, 1);
}

// Set-up only prepares the settings. A test changes them first and then calls start(), which
// builds the SDK from them.
struct DesktopSdk : SdkFixture {
    DesktopAdSdk* sdk = nullptr;
    HouseAdSettings settings;
    void SetUp() override {
        SdkFixture::SetUp();
        settings.gamesFile = std::string(EMBERLIFT_ASSETS_DIR) + "/ads/house_ads.json";
    }
    void start() { sdk = addSdk(std::make_unique<DesktopAdSdk>(engine, settings)); }
    // Empty both when no object has this path and when the UI has no rectangle for it, which is
    // how the tests see that a banner is hidden.
    std::optional<Rect2> rect(const std::string& path) {
        GameObject* go = engine.find(path);
        return go ? engine.system<UiSystem>()->rectOf(*go) : std::nullopt;
    }
    std::string text(const std::string& path) {
        GameObject* go = engine.find(path);
        auto* t = go ? go->getComponent<UiText>() : nullptr;
        // The marker keeps a missing object or text component apart from a text that is present
        // but empty.
        return t ? t->text() : "<none>";
    }
};

TEST_F(DesktopSdk, LoadsTakeTheirLatencyInRealTimeEvenWhileTheGameIsPaused) {
    settings.loadSeconds = 1;
    settings.noFill = {AdFormat::Interstitial};
    start();
    // With game time stopped, a latency counted in scaled time would never run out, and the loads
    // below would never finish.
    Time::setTimeScale(0);
    Events events;
    auto banner = sdk->createBanner("b", AdSize::banner(), AdPosition::Bottom);
    banner->onAdLoaded = events.note("banner");
    auto inter = sdk->createInterstitial("i");
    inter->onAdFailedToLoad = events.error("interstitial");
    banner->loadAd(npa("1"));
    inter->loadAd(npa("1"));
    // 0.9 s is short of the 1 s latency; the next step brings the total to 1.1 s. The unfilled
    // request has to wait as long as the filled one, and the results come in the order of the
    // loads.
    seconds(0.9);
    EXPECT_TRUE(events.seen.empty());
    seconds(0.2);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"banner", "interstitial:3"}));
}

TEST_F(DesktopSdk, AMissingHouseAdFileLeavesEveryRequestUnfilled) {
    settings.gamesFile = (dir / "nothing.json").string();
    settings.loadSeconds = 0;
    start();
    Events events;
    auto ad = sdk->createRewarded("r");
    watch(*ad, events);
    ad->loadAd(npa("1"));
    frames(1);
    // The missing file reaches the game as an ordinary no-fill, code 3. Only the log tells the
    // real reason.
    EXPECT_EQ(events.seen, std::vector<std::string>{"failed:3"});
    EXPECT_TRUE(Log::contains("nothing.json"));
}

// The file comes through the asset reader (an APK's assets on a phone), here from an asset root that
// is not the source tree; each bad entry is skipped with a line naming the file and the entry.
TEST_F(DesktopSdk, HouseAdsComeFromTheAssetRootAndBadEntriesAreNamedAndSkipped) {
    std::filesystem::create_directories(dir / "assets" / "ads");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the loader reads it.
    std::ofstream(dir / "assets" / "ads" / "house_ads.json") << R"({"games": [
        {"name": ["Wrong"], "color": "#112233", "accent": "#445566"},
        {"name": "Kept Game", "tagline": "fine", "color": "#112233", "accent": "#445566"},
        {"name": "Bad Icon", "icon": 7, "color": "#112233", "accent": "#445566"},
        "not an entry",
        {"name": "Bad Colour", "color": "blue", "accent": "#445566"},
        {"tagline": "no name", "color": "#112233", "accent": "#445566"}]})";
    setAssetRoot((dir / "assets").string());
    Log::clear();
    std::vector<HouseGame> games = loadHouseGames("ads/house_ads.json");
    // The asset root is global state. It is put back before the first ASSERT, which would
    // otherwise leave the test early with the temporary root still set.
    setAssetRoot(EMBERLIFT_ASSETS_DIR);

    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].name, "Kept Game");
    // The kept entry gives no action, so this is the default text. It has no icon either, which
    // shows that an icon is optional while a wrongly typed one is rejected.
    EXPECT_EQ(games[0].action, "PLAY FREE");
    // Entries are counted from 1 and skipped ones keep their number. The name is added in brackets
    // where it could be read, as for entries 3 and 5, so the faulty entry can be found in the
    // file.
    for (const char* line :
         {"'ads/house_ads.json': game 1 has a \"name\" that is not a string",
          "'ads/house_ads.json': game 3 (\"Bad Icon\") has a \"icon\" that is not a string",
          "'ads/house_ads.json': game 4 is not an object",
          "'ads/house_ads.json': game 5 (\"Bad Colour\") has a colour",
          "'ads/house_ads.json': game 6 has no name"})
        EXPECT_TRUE(Log::contains(line)) << line;
}

TEST_F(DesktopSdk, BannersAppearAtTheirAnchorAndSizeUntilHiddenOrDestroyed) {
    settings.loadSeconds = 0;
    start();
    auto bottom = sdk->createBanner("b", AdSize::banner(), AdPosition::Bottom);
    bottom->loadAd(npa("1"));
    frames(2);
    auto r = rect("HouseAds/Banners/Banner");
    ASSERT_TRUE(r);
    // The screen is 1280 by 720 with y running down: centred gives (1280 - 320) / 2 = 480, and at
    // the bottom 720 - 50 = 670.
    EXPECT_FLOAT_EQ(r->x, 480);
    EXPECT_FLOAT_EQ(r->y, 670);
    EXPECT_FLOAT_EQ(r->w, 320);
    EXPECT_FLOAT_EQ(r->h, 50);

    bottom->hide();
    frames(2);
    EXPECT_FALSE(rect("HouseAds/Banners/Banner"));
    // Showing it again needs no second load; the hidden banner keeps its ad.
    bottom->show();
    frames(2);
    EXPECT_TRUE(rect("HouseAds/Banners/Banner"));
    bottom->destroy();
    auto custom = sdk->createBanner("c", AdSize::custom(200, 80), 30, 40);
    auto smart = sdk->createBanner("s", AdSize::smartBanner(), AdPosition::Top);
    custom->loadAd(npa("1"));
    smart->loadAd(npa("1"));
    frames(2);
    // The destroyed banner must be gone from the parent, which leaves the custom one first and the
    // smart one second, in the order they were made.
    auto& banners = engine.find("HouseAds/Banners")->children();
    ASSERT_EQ(banners.size(), 2u);
    auto rc = engine.system<UiSystem>()->rectOf(*banners[0]);
    auto rs = engine.system<UiSystem>()->rectOf(*banners[1]);
    ASSERT_TRUE(rc && rs);
    EXPECT_FLOAT_EQ(rc->x, 30);
    EXPECT_FLOAT_EQ(rc->y, 40);
    EXPECT_FLOAT_EQ(rc->w, 200);
    EXPECT_FLOAT_EQ(rs->y, 0);
    EXPECT_FLOAT_EQ(rs->w, 1280) << "a smart banner spans the screen";
}

// The badge widens for its word in other languages ("Anzeige", "Реклама"); it must never cover the
// game's icon, at any banner height.
TEST_F(DesktopSdk, TheAdBadgeAndTheIconOfABannerNeverOverlap) {
    settings.loadSeconds = 0;
    start();
    // The usual height of 50, a low banner of 32 and a tall one of 90, since the layout has to fit
    // badge and icon into whatever height it gets.
    for (AdSize size : {AdSize::banner(), AdSize::custom(300, 32), AdSize::custom(300, 90)}) {
        auto banner = sdk->createBanner("b", size, AdPosition::Top);
        banner->loadAd(npa("1"));
        frames(2);
        auto whole = rect("HouseAds/Banners/Banner");
        auto badge = rect("HouseAds/Banners/Banner/AdBadge");
        auto icon = rect("HouseAds/Banners/Banner/Icon");
        ASSERT_TRUE(whole && badge && icon);
        // Two rectangles are apart if one ends before the other begins on at least one axis.
        // Touching edges count as apart, hence <= rather than <.
        bool apart = badge->x + badge->w <= icon->x || icon->x + icon->w <= badge->x ||
                     badge->y + badge->h <= icon->y || icon->y + icon->h <= badge->y;
        EXPECT_TRUE(apart) << "height " << size.height << ": badge at y " << badge->y << "+" << badge->h
                           << ", icon at y " << icon->y << "+" << icon->h;
        EXPECT_GE(icon->y, whole->y);
        EXPECT_LE(icon->y + icon->h, whole->y + whole->h) << "height " << size.height;
        // Removed before the next size is tried, because the paths above would otherwise find two
        // banners of the same name.
        banner->destroy();
        frames(1);
    }
}

TEST_F(DesktopSdk, AnInterstitialClosesOnlyAfterItsCountdownAndTheBackKeyNeverReachesTheGame) {
    settings.loadSeconds = 0;
    settings.interstitialCloseSeconds = 3;
    start();
    Events events;
    auto ad = sdk->createInterstitial("i");
    ad->onAdOpening = events.note("opening");
    ad->onAdClosed = events.note("closed");
    ad->loadAd(npa("1"));
    frames(1);
    ad->show();
    frames(1);
    EXPECT_TRUE(shown("HouseAds/Card"));
    // The list holds every focus change, so a single false means the game lost focus once and has
    // not got it back.
    EXPECT_EQ(game->focus, std::vector<bool>{false}) << "the game behind the card loses focus and pauses";
    EXPECT_FALSE(shown("HouseAds/Card/Close"));
    EXPECT_EQ(text("HouseAds/Card/Countdown"), "Close in 3");

    back();
    EXPECT_TRUE(shown("HouseAds/Card")) << "the back key waits for the countdown as the button does";
    // This runs out the 3 s countdown, after which the close button appears and the same back key
    // works.
    seconds(3);
    EXPECT_TRUE(shown("HouseAds/Card/Close"));
    back();
    frames(1);
    EXPECT_FALSE(shown("HouseAds/Card"));
    EXPECT_EQ(events.seen, (std::vector<std::string>{"opening", "closed"}));
    EXPECT_EQ(game->focus, (std::vector<bool>{false, true}));
    EXPECT_EQ(game->backPresses, 0) << "the presses went to the ad, not to the game's back handling";
}

TEST_F(DesktopSdk, ARewardedVideoEarnsOnlyWhenWatchedToTheEnd) {
    settings.loadSeconds = 0;
    settings.rewardedSeconds = 4;
    start();
    for (bool toTheEnd : {false, true}) {
        Events events;
        auto ad = sdk->createRewarded("r");
        watch(*ad, events);
        ad->loadAd(npa("1"));
        frames(1);
        ad->show();
        frames(1);
        EXPECT_TRUE(shown("HouseAds/Card/Close")) << "the video can be closed at any time";
        EXPECT_EQ(text("HouseAds/Card/Countdown"), "Reward in 4 s");
        // Stopping after 2 of the 4 seconds must leave "Reward in 2 s" and bring no reward.
        seconds(toTheEnd ? 4 : 2);
        EXPECT_EQ(text("HouseAds/Card/Countdown"), toTheEnd ? "Reward earned" : "Reward in 2 s");
        ASSERT_TRUE(click("HouseAds/Card/Close"));
        frames(2);
        EXPECT_FALSE(shown("HouseAds/Card"));
        std::vector<std::string> expected = {"loaded", "opening", "closed"};
        // Position 2 lies between "opening" and "closed", because the reward has to arrive before
        // the ad reports that it closed.
        if (toTheEnd) expected.insert(expected.begin() + 2, "earned");
        EXPECT_EQ(events.seen, expected);
    }
}

}  // namespace
