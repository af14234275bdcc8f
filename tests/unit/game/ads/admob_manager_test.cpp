/*
 * Runs the ad manager in a small scene against a fake ad SDK and checks which unit each slot
 * requests, in what order and after what wait, and how an earned reward gets back to the gameplay
 * controller. The fixture writes the scene file, resets the shared slot numbers and installs the
 * SDK. Stored keys and SDK behaviour that matter at start must be set before launch(), because
 * starting the manager already sends requests. After that a test advances time, reads the SDK's
 * lists of loads and shows, and finishes ads by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "game/ads/AdmobManager.h"
#include "game/hub/GameplayHub.h"
#include "game/hub/StoredKeys.h"
#include "game/register_game.h"
#include "platform/ads/fake_ad_sdk.h"
#include "sdk_fixture.h"

using namespace engine;
using sdktest::SdkFixture;

namespace {

// The gameplay controller as the ad manager sees it: the loading card, and the two reward operations
// reached by name.
struct RewardProbe : GameplayHub {
    // Filled from the scene's reference to the inactive child "Hub/loading", under the field name
    // given in describe().
    Ref<GameObject> loadingCard;
    int carRewards = 0;
    int fuelRewards = 0;

    // The manager finds the reward operations by these strings, so renaming one here would cut the
    // reward off without a compile error.
    static void describe(TypeInfo<RewardProbe>& t) {
        t.field("loadingCard", &RewardProbe::loadingCard);
        t.op("RewardForCar", &RewardProbe::RewardForCar).op("RewardedFuel", &RewardProbe::RewardedFuel);
    }
    void RewardForCar() { carRewards++; }
    void RewardedFuel() { fuelRewards++; }

    // Makes this probe the one that GameplayHub::current() returns. After a scene reload the new
    // probe takes over in the same way.
    void awake() override { becomeCurrent(); }
    // The overrides from here on give neutral answers to make the class concrete. The exception is
    // advertLoadingPanel(), which hands the manager the card that the tests watch.
    GameObject* player() const override { return nullptr; }
    void payCoins(int) override {}
    bool extraFuelRunning() const override { return false; }
    void truckFellIntoWater() override {}
    void showBoosterButton(bool) override {}
    void showRobotButton(bool) override {}
    void setChaseHeight(float) override {}
    UiText* wingNumberLabel() const override { return nullptr; }
    UiText* wingNameLabel() const override { return nullptr; }
    const std::vector<std::string>& wingNames() const override { return names_; }
    GameObject* advertLoadingPanel() const override { return loadingCard.get(); }
    bool inMainMenu() const override { return false; }
    bool robotAimed() const override { return false; }
    RobotSwap robotSwap() const override { return {}; }
    void stopTruck() override {}
    void startTruck() override {}
    void coinPickedUp(const Vec3&) override {}
    void playClick() override {}

private:
    // wingNames() returns a reference, so the empty list has to live as long as the probe.
    std::vector<std::string> names_;
};

// Units named after their slot, so each load shows which slot asked.
const char* kScene = R"({
  "name": "Ads",
  "objects": [
    {"name": "Hub", "components": [{"type": "RewardProbe", "fields": {"loadingCard": {"ref": "Hub/loading"}}}],
     "children": [{"name": "loading", "active": false}]},
    {"name": "AdmobManager", "components": [{"type": "AdmobManager", "fields": {
        "ANDROID_BannerId0": "b0", "ANDROID_BannerId1": "b1", "ANDROID_BannerId2": "b2",
        "ANDROID_InterstitialId0": "i0", "ANDROID_InterstitialId1": "i1", "ANDROID_InterstitialId2": "i2",
        "ANDROID_RewardedIdMy0": "r0", "ANDROID_RewardedIdMy1": "r1", "ANDROID_RewardedIdMy2": "r2",
        "ANDROID_RewardedInterstitialId0": "ri0", "ANDROID_RewardedInterstitialId1": "ri1",
        "ANDROID_RewardedInterstitialId2": "ri2",
        "bannerAdsize": 0, "bannerAdPosition": 1, "loadBannerInStart": true, "testAds": false,
        "congratesPanel": {"ref": "AdmobManager/congrates"}, "RewardcongratesPanel": {"ref": "AdmobManager/reward"}}}],
     "children": [{"name": "congrates", "active": false}, {"name": "reward", "active": false}]}
  ]
})";

struct Manager : SdkFixture {
    FakeAdSdk* sdk = nullptr;

    void SetUp() override {
        SdkFixture::SetUp();
        // The type registry is global, so a static initialiser registers the types once per
        // process and not again for each test.
        static bool registered = [] {
            registerGameTypes(TypeRegistry::global());
            TypeRegistry::global().component<RewardProbe>("RewardProbe");
            return true;
        }();
        (void)registered;
        // These slot numbers are static and would otherwise carry over from the test before.
        AdmobManager::bannerNo = AdmobManager::intersNo = 0;
        AdmobManager::rewardBasedVideoNo = AdmobManager::rewardInterBasedVideoNo = 0;
        // The unique_ptr gives the SDK away, and the pointer kept here is only borrowed.
        sdk = addSdk(std::make_unique<FakeAdSdk>());
        std::ofstream(dir / "ads.json") << kScene;
        engine.setSceneList({(dir / "ads.json").string()});
    }
    // The program starts: the scene loads and the manager starts.
    void launch() {
        // Loading creates the objects, and the frame after it lets the manager start and send its
        // first requests.
        engine.loadScene(0);
        frames(1);
    }
    // Only valid after launch(), since the instance is set by a manager in a loaded scene.
    AdmobManager& manager() { return *AdmobManager::instance.get(); }
    // The cast is unchecked. It holds because the only controller in the scene is a RewardProbe.
    RewardProbe& hub() { return *static_cast<RewardProbe*>(GameplayHub::current()); }
    // Lists the units in the order they were requested. Without a format it covers all formats.
    std::vector<std::string> unitsLoaded(std::optional<AdFormat> format = std::nullopt) const {
        std::vector<std::string> units;
        for (auto& l : sdk->loads)
            if (!format || l.ad->format() == *format) units.push_back(l.ad->unitId());
        return units;
    }
    // The latest load of that unit.
    std::shared_ptr<Ad> loadOf(const std::string& unit) const {
        // Searches from the back because a unit can be requested several times and only its newest
        // ad counts. Returns null if the unit was never requested.
        for (auto l = sdk->loads.rbegin(); l != sdk->loads.rend(); ++l)
            if (l->ad->unitId() == unit) return l->ad;
        return nullptr;
    }
    using Units = std::vector<std::string>;
};

struct StartCase {
    // An empty optional leaves the key unwritten, which differs from a stored 0: it is the state
    // of a first run.
    std::optional<int> npa, yesprivacy;  // stored by an earlier run, or never
    const char* sent;
    bool banner;
};
struct ManagerStart : Manager, testing::WithParamInterface<StartCase> {};

TEST_P(ManagerStart, RequestsEverySlotWithTheNpaStoredInAnEarlierRun) {
    const StartCase& c = GetParam();
    // Written before launch() because the manager reads the keys as it starts.
    if (c.npa) StoredKeys::npa.write(*c.npa);
    if (c.yesprivacy) StoredKeys::yesprivacy.write(*c.yesprivacy);
    launch();
    Units expected = {"i0", "i1", "i2"};
    // The banner comes after the interstitials and before the rewarded ads, and only when the
    // privacy answer is already stored.
    if (c.banner) expected.push_back("b0");
    expected.insert(expected.end(), {"r0", "r1", "r2", "ri0"});
    EXPECT_EQ(unitsLoaded(), expected);
    for (auto& l : sdk->loads) {
        // Rewarded interstitials are requested without extras. The other formats carry the "npa"
        // value.
        if (l.ad->format() == AdFormat::RewardedInterstitial)
            EXPECT_TRUE(l.request.extras.empty());
        else
            EXPECT_EQ(l.request.extras, (std::map<std::string, std::string>{{"npa", c.sent}}));
    }
    // Each number stays at the last slot requested. Three interstitials went out for slots 0, 1
    // and 2, so it ends at 2, while one request leaves a number at 0.
    EXPECT_EQ(AdmobManager::intersNo, 2);
    EXPECT_EQ(AdmobManager::rewardBasedVideoNo, 2);
    EXPECT_EQ(AdmobManager::bannerNo, 0);
    EXPECT_EQ(AdmobManager::rewardInterBasedVideoNo, 0);
    for (const char* line : {"<color=red>Request: </color> 0", "<color=red>Request: </color> 2",
                             "Request Reward", "<color=red>Rewarded Video Request: </color> 1"})
        EXPECT_TRUE(Log::contains(line)) << line;
    frames(1);
    EXPECT_TRUE(Log::contains("HandleInterstitialLoaded event received"));
    EXPECT_TRUE(Log::contains("HandleRewardedAdLoaded event received"));
    EXPECT_EQ(Log::contains("HandleAdLoaded event received "), c.banner);
}

// A first run sends "npa" = 1 even after a choice on the consent screen; the next run sends the choice.
INSTANTIATE_TEST_SUITE_P(Runs, ManagerStart,
                         testing::Values(StartCase{std::nullopt, std::nullopt, "1", false},
                                         StartCase{0, 1, "0", true}));

TEST_F(Manager, APauseWithNothingLoadedRequestsTheNamedSlotAndShowsNothing) {
    // Held loads never finish by themselves, so each slot has been asked for but none can be
    // shown.
    sdk->holdLoads = true;
    launch();
    // Drops the requests from the start, so the list below holds only what the pause caused.
    sdk->loads.clear();
    manager().ShowInterstitial();
    EXPECT_TRUE(Log::contains("Interstitial"));
    // The start left the interstitial number at 2, so that slot is the one requested.
    EXPECT_EQ(unitsLoaded(), Units{"i2"});
    // Longer than the two seconds a show waits, so a delayed show would have come up by now.
    seconds(3);
    EXPECT_FALSE(hub().loadingCard->activeSelf());
    EXPECT_TRUE(sdk->shows.empty());
}

TEST_F(Manager, TheShowRoutineWaitsRealTimeWhileTheGameIsPausedThenReloadsItsSlot) {
    // Tries the first and the last slot, so the manager has to search for the loaded ad and cannot
    // just use the current number.
    for (int loadedSlot : {0, 2}) {
        SCOPED_TRACE(loadedSlot);
        sdk->holdLoads = true;
        sdk->loads.clear();
        sdk->shows.clear();
        AdmobManager::intersNo = 0;
        // The manager lives through both rounds, so only the first one launches.
        if (!AdmobManager::instance) launch();
        for (int n = 0; n < 3; ++n) {
            // The request goes to the slot named by the static number, so setting it by hand asks
            // for each slot in turn.
            AdmobManager::intersNo = n;
            manager().RequestInterstitial(false);
        }
        std::string unit = "i" + std::to_string(loadedSlot);
        // Finishes this one load only. The other two slots stay pending and must be passed over.
        sdk->completeLoad(*loadOf(unit));
        frames(1);
        Time::setTimeScale(0);
        double gameTime = Time::time();
        sdk->loads.clear();

        manager().ShowInterstitial();
        EXPECT_TRUE(Log::contains("<color=red>Show: </color> " + std::to_string(loadedSlot)));
        EXPECT_TRUE(hub().loadingCard->activeSelf());
        // The show comes between 1.9 and 2.1 s after the call. The card is gone by 3.1 s, and the
        // new request follows by 5.1 s. These are real seconds, because the time scale is 0.
        seconds(1.9);
        EXPECT_TRUE(sdk->shows.empty());
        seconds(0.2);
        ASSERT_EQ(sdk->shows.size(), 1u);
        EXPECT_EQ(sdk->shows[0]->unitId(), unit);
        EXPECT_TRUE(hub().loadingCard->activeSelf());
        seconds(1);
        EXPECT_FALSE(hub().loadingCard->activeSelf());
        EXPECT_TRUE(sdk->loads.empty());
        seconds(2);
        EXPECT_EQ(unitsLoaded(), Units{unit}) << "the shown slot is requested again";
        EXPECT_EQ(AdmobManager::intersNo, loadedSlot);
        EXPECT_EQ(Time::time(), gameTime) << "no game time passed";
        // Closes the ad and restores the time scale, so that the second round starts from the same
        // state.
        sdk->dismiss(false);
        Time::setTimeScale(1);
    }
}

TEST_F(Manager, ABannerThatKeepsFailingCyclesThroughItsSlotsWaitingLongerEachTime) {
    // Without this stored answer no banner would be requested at the start.
    StoredKeys::yesprivacy.write(1);
    sdk->noFill = {AdFormat::Banner};
    launch();
    // Keeps the first view alive after the manager replaces it, so its state can still be read
    // below.
    auto first = manager().bannerView0;
    frames(3);
    EXPECT_EQ(unitsLoaded(AdFormat::Banner), Units{"b0"}) << "no new request the frame after a failure";
    // The waits double: b0 fails at about 0 s, b1 is requested at 1 s, b2 at 3 s and b0 again at 7
    // s. The checks fall just before or after those moments.
    seconds(1);
    EXPECT_EQ(unitsLoaded(AdFormat::Banner), (Units{"b0", "b1"}));
    seconds(1.5);
    EXPECT_EQ(unitsLoaded(AdFormat::Banner), (Units{"b0", "b1"})) << "2 s after the second failure";
    seconds(0.6);
    EXPECT_EQ(unitsLoaded(AdFormat::Banner), (Units{"b0", "b1", "b2"}));
    seconds(4.1);
    EXPECT_EQ(unitsLoaded(AdFormat::Banner), (Units{"b0", "b1", "b2", "b0"}));
    // The fourth request used slot 0 and has failed as well, so the number already points to slot
    // 1, although that request is still waiting.
    EXPECT_EQ(AdmobManager::bannerNo, 1) << "the fourth failure has moved on";
    EXPECT_EQ(first->state(), Ad::State::Destroyed) << "the old view 0 goes before the new one";
    EXPECT_NE(manager().bannerView0, first);
    EXPECT_EQ(manager().bannerView1->state(), Ad::State::Failed) << "a slot that was left keeps its view";
    EXPECT_TRUE(Log::contains("HandleFailedToReceiveAd event received with message: "));
}

// Offline, a request fails at once and logs one line: for a minute the banner is asked for six
// times (at 0, 1, 3, 7, 15 and 31 s), not every frame. Back online it loads at the next try, and a
// failure after that waits a second again.
TEST_F(Manager, AnOfflineMinuteAsksForTheBannerAFewTimesAndALoadStartsTheWaitsAfresh) {
    StoredKeys::yesprivacy.write(1);
    host.reachability_ = NetworkReachability::NotReachable;
    launch();
    // Failures are counted from the log because a request made offline never reaches the SDK's
    // list of loads.
    auto failures = [] {
        return std::count_if(Log::lines().begin(), Log::lines().end(), [](const std::string& line) {
            return line.find("HandleFailedToReceiveAd event received") != std::string::npos;
        });
    };
    // The waits of 1, 2, 4, 8 and 16 s lead to the sixth try at 31 s. The seventh is due at 63 s,
    // outside this minute.
    seconds(60);
    EXPECT_EQ(failures(), 6);
    host.reachability_ = NetworkReachability::ViaLocalArea;
    // The clock now stands at 62.9 s. The network is back, but that alone must not bring the next
    // try forward.
    seconds(2.9);
    EXPECT_TRUE(unitsLoaded(AdFormat::Banner).empty()) << "the next try is 32 s after the one at 31 s";
    // At 63.4 s the seventh try has gone out and loaded.
    seconds(0.5);
    EXPECT_EQ(unitsLoaded(AdFormat::Banner).size(), 1u);
    EXPECT_TRUE(Log::contains("HandleAdLoaded event received "));
    sdk->noFill = {AdFormat::Banner};
    manager().RequestBanner();
    seconds(0.5);
    EXPECT_EQ(unitsLoaded(AdFormat::Banner).size(), 2u);
    // The clock is 1.1 s past the failed request. Had the successful load not reset the wait, the
    // next try would still be far off.
    seconds(0.6);
    EXPECT_EQ(unitsLoaded(AdFormat::Banner).size(), 3u) << "a second after the first failure since the load";
    // Six failures offline and two since the load.
    EXPECT_EQ(failures(), 8);
}

TEST_F(Manager, AnEarnedRewardReachesTheOperationItsStoredKeysName) {
    struct Case {
        int forCar, forFuel;
        bool earned;
        int car, fuel;
    };
    launch();
    frames(1);
    // With both keys set the car reward wins and the fuel reward is not paid as well. With neither
    // set an earned reward goes nowhere. The last row closes the ad early, so it pays nothing
    // although the fuel key is set.
    for (const Case& c : {Case{1, 0, true, 1, 0}, Case{0, 1, true, 0, 1}, Case{1, 1, true, 1, 0},
                          Case{0, 0, true, 0, 0}, Case{0, 1, false, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.forCar << c.forFuel << c.earned);
        StoredKeys::AdForCar.write(c.forCar);
        StoredKeys::AdForFuel.write(c.forFuel);
        // The same controller serves all the rows, so its counters start again for each one.
        hub().carRewards = hub().fuelRewards = 0;
        sdk->loads.clear();
        manager().ShowRewardBasedVideo();
        EXPECT_TRUE(Log::contains("<color=red>Rewarded Video Show: </color> 0"));
        EXPECT_EQ(AdmobManager::rewardBasedVideoNo, 0);
        // Lets the ad come up before it is dismissed. The two frames after the dismissal give the
        // reward time to reach the controller.
        frames(1);
        sdk->dismiss(c.earned);
        frames(2);
        EXPECT_EQ(hub().carRewards, c.car);
        EXPECT_EQ(hub().fuelRewards, c.fuel);
        // One fresh request right after the show, and one more after an earned reward.
        EXPECT_EQ(unitsLoaded(), c.earned ? (Units{"r0", "r0"}) : Units{"r0"});
    }
    EXPECT_TRUE(Log::contains("Reward"));
}

TEST_F(Manager, WithoutNetworkOrWithNothingLoadedARewardedShowGrantsNothing) {
    sdk->holdLoads = true;
    launch();
    sdk->loads.clear();
    host.reachability_ = NetworkReachability::NotReachable;
    manager().ShowRewardBasedVideo();
    // Offline the manager gives up before it asks for anything.
    EXPECT_TRUE(sdk->loads.empty());
    host.reachability_ = NetworkReachability::ViaLocalArea;
    // Online again, but the loads are still held, so there is nothing to show and only a request
    // goes out.
    manager().ShowRewardBasedVideo();
    EXPECT_EQ(unitsLoaded(), Units{"ri0"}) << "only a rewarded interstitial is asked for";
    frames(2);
    EXPECT_TRUE(sdk->shows.empty());
    EXPECT_EQ(hub().carRewards + hub().fuelRewards, 0);
}

TEST_F(Manager, ARewardedInterstitialStandsInEveryTimeAndAFailedPresentMovesToTheNextSlot) {
    // Rewarded ads never load here, so each show must fall back to the rewarded interstitial.
    sdk->noFill = {AdFormat::Rewarded};
    StoredKeys::AdForFuel.write(1);
    launch();
    frames(2);
    for (int show = 1; show <= 3; ++show) {
        SCOPED_TRACE(show);
        ASSERT_TRUE(manager().rewardedInterstitialAd0);
        // Holds the ad itself, so the comparison below is with the ad that was shown and not with
        // whatever the slot contains by then.
        auto shown = manager().rewardedInterstitialAd0;
        sdk->loads.clear();
        manager().ShowRewardBasedVideo();
        EXPECT_NE(manager().rewardedInterstitialAd0, shown) << "a used ad leaves its slot";
        EXPECT_EQ(unitsLoaded(AdFormat::RewardedInterstitial), Units{"ri0"});
        frames(1);
        sdk->dismiss(true);
        frames(1);
        // The counter is not reset between rounds, so equality with the round number means exactly
        // one reward for each show.
        EXPECT_EQ(hub().fuelRewards, show);
    }
    EXPECT_FALSE(Log::contains("Rewarded interstitial ad has failed to present."));
    EXPECT_TRUE(Log::contains("Rewarded interstitial ad has dismissed presentation."));
    // A second show while the first is still up fails to present and loads the next slot.
    manager().ShowRewardBasedVideo();
    frames(2);
    sdk->loads.clear();
    // The ad from the call before was never dismissed and is still on screen, which makes this one
    // fail.
    manager().ShowRewardBasedVideo();
    frames(1);
    EXPECT_TRUE(Log::contains("Rewarded interstitial ad has failed to present."));
    EXPECT_EQ(AdmobManager::rewardInterBasedVideoNo, 1);
    // "ri0" replaces the ad just used, as after each show. "ri1" follows from the failure, which
    // moved the slot number from 0 to 1.
    EXPECT_EQ(unitsLoaded(AdFormat::RewardedInterstitial), (Units{"ri0", "ri1"}));
}

TEST_F(Manager, TestAdsUseThePublishedTestUnitsExceptWhereTheSlotsOwnAreKept) {
    std::string scene = kScene;
    // The text searched for is exactly 16 characters long. If its spacing in the scene changes,
    // find() returns npos and replace() throws, so the test cannot go on with the flag unchanged.
    scene.replace(scene.find("\"testAds\": false"), 16, "\"testAds\": true");
    // Overwrites the file that SetUp wrote, which works because the scene is not read until
    // launch().
    std::ofstream(dir / "ads.json") << scene;
    StoredKeys::yesprivacy.write(1);
    launch();
    // This form takes a size and a position. Fractions are cut off, not rounded: 300.9 by 60.2
    // becomes 300 by 60, and 12.7 becomes 12.
    manager().RequestBanner(Vec2(300.9f, 60.2f), Vec2(12.7f, 30.1f));
    // The three interstitials, the starting banner and the three rewarded ads use test units. The
    // rewarded interstitial and the banner with its own size keep the slot's unit.
    EXPECT_EQ(unitsLoaded(), (Units{AdmobManager::kTestInterstitialId, AdmobManager::kTestInterstitialId,
                                    AdmobManager::kTestInterstitialId, AdmobManager::kTestBannerId,
                                    AdmobManager::kTestRewardedId, AdmobManager::kTestRewardedId,
                                    AdmobManager::kTestRewardedId, "ri0", "b0"}));
    // The custom banner was requested last, so the newest load is a BannerView and the cast holds.
    auto custom = std::static_pointer_cast<BannerView>(sdk->loads.back().ad);
    EXPECT_EQ(custom->size(), AdSize::custom(300, 60));
    EXPECT_EQ(custom->x(), 12);
    EXPECT_EQ(custom->y(), 30);
}

TEST_F(Manager, AnEventDuringASceneReloadReachesTheNewControllerAndOneManagerSurvives) {
    StoredKeys::AdForCar.write(1);
    launch();
    frames(1);
    AdmobManager* first = AdmobManager::instance.get();
    manager().ShowRewardBasedVideo();
    frames(1);
    // A Ref tests false once its object is destroyed, which makes it fit to prove that the old
    // controller is gone.
    Ref<RewardProbe> before(&hub());
    sdk->dismiss(true);   // the reward is on its way
    // No frame runs between the dismissal and this load, so the reward event is still waiting when
    // the controller is replaced.
    engine.loadScene(0);  // and the player went home: the scene reloads
    EXPECT_FALSE(before);
    frames(1);
    // The new controller started at 0, so this 1 can only come from the event that outlived the
    // reload.
    EXPECT_EQ(hub().carRewards, 1);
    frames(2);
    EXPECT_EQ(AdmobManager::instance, first);
    EXPECT_EQ(engine.findObjectsOfType<AdmobManager>(true).size(), 1u)
        << "the reloaded copy destroyed itself";
    // The extra frames must not deliver the same reward twice.
    EXPECT_EQ(hub().carRewards, 1);
}

TEST_F(Manager, TheCongratulationPanelsShowForTheirRealSeconds) {
    launch();
    // With the game clock stopped, a routine that waited in game time would never hide its panel.
    Time::setTimeScale(0);
    manager().startRoutine(manager().CongratesPanel());
    manager().startRoutine(manager().RwardCongratesPanel());
    GameObject& congrates = *manager().congratesPanel;
    GameObject& reward = *manager().RewardcongratesPanel;
    // No frame has run since the routines started, so each one must show its panel before its
    // first wait.
    EXPECT_TRUE(congrates.activeSelf() && reward.activeSelf());
    // The two panels have different waits: the first is gone by 4.1 s, and the reward panel is
    // still up then but gone by 6.1 s.
    seconds(4.1);
    EXPECT_FALSE(congrates.activeSelf());
    EXPECT_TRUE(reward.activeSelf());
    seconds(2);
    EXPECT_FALSE(reward.activeSelf());
}

}  // namespace
