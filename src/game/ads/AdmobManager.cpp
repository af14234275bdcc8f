/*
 * Keeps three slots of each kind of ad loaded, shows the first usable one and passes rewards on to
 * the gameplay hub. A static counter per kind names the slot that the next request fills, so
 * callers set it before requesting and failure handlers move it on. start makes the first
 * requests; after that, showing an ad or failing to find one leads to the next request. SDK events
 * come back through handlers wrapped by guarded, and an earned reward runs through
 * AllRewardsOnWatchingRewardedAds to an operation of the hub looked up by name. Timed steps are
 * routines that wait in real seconds.
 */
#include "game/ads/AdmobManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/hub/GameplayHub.h"
#include "game/hub/StoredKeys.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

using namespace engine;

// Each counter is the slot, 0 to 2, that the next request of its kind works on. Request methods
// take no slot argument, so whoever wants a given slot must write the counter first.
int AdmobManager::bannerNo = 0;
int AdmobManager::intersNo = 0;
int AdmobManager::rewardBasedVideoNo = 0;
int AdmobManager::rewardInterBasedVideoNo = 0;

// Registers the fields and operations under text names. A renamed member must keep its old string
// here for whatever looks it up by that name.
void AdmobManager::describe(TypeInfo<AdmobManager>& t) {
    t.field("ANDROID_BannerId0", &AdmobManager::ANDROID_BannerId0)
        .field("ANDROID_BannerId1", &AdmobManager::ANDROID_BannerId1)
        .field("ANDROID_BannerId2", &AdmobManager::ANDROID_BannerId2)
        .field("ANDROID_InterstitialId0", &AdmobManager::ANDROID_InterstitialId0)
        .field("ANDROID_InterstitialId1", &AdmobManager::ANDROID_InterstitialId1)
        .field("ANDROID_InterstitialId2", &AdmobManager::ANDROID_InterstitialId2)
        .field("ANDROID_RewardedIdMy0", &AdmobManager::ANDROID_RewardedIdMy0)
        .field("ANDROID_RewardedIdMy1", &AdmobManager::ANDROID_RewardedIdMy1)
        .field("ANDROID_RewardedIdMy2", &AdmobManager::ANDROID_RewardedIdMy2)
        .field("ANDROID_RewardedInterstitialId0", &AdmobManager::ANDROID_RewardedInterstitialId0)
        .field("ANDROID_RewardedInterstitialId1", &AdmobManager::ANDROID_RewardedInterstitialId1)
        .field("ANDROID_RewardedInterstitialId2", &AdmobManager::ANDROID_RewardedInterstitialId2)
        .field("bannerAdsize", &AdmobManager::bannerAdsize)
        .field("bannerAdPosition", &AdmobManager::bannerAdPosition)
        .field("loadBannerInStart", &AdmobManager::loadBannerInStart)
        .field("testAds", &AdmobManager::testAds)
        .field("congratesPanel", &AdmobManager::congratesPanel)
        .field("RewardcongratesPanel", &AdmobManager::RewardcongratesPanel)
        .field("NpaValue", &AdmobManager::NpaValue);
    // RequestBanner is overloaded, so the cast is needed to pick the version without arguments;
    // the other operations need none.
    t.op("ShowInterstitial", &AdmobManager::ShowInterstitial)
        .op("RequestInterstitial", &AdmobManager::RequestInterstitial)
        .op("RequestBanner", static_cast<void (AdmobManager::*)()>(&AdmobManager::RequestBanner))
        .op("ShowBannerAd", &AdmobManager::ShowBannerAd)
        .op("HideBannerAd", &AdmobManager::HideBannerAd)
        .op("DestroyBannerAd", &AdmobManager::DestroyBannerAd)
        .op("ShowRewardBasedVideo", &AdmobManager::ShowRewardBasedVideo)
        .op("RequestRewardedVideo", &AdmobManager::RequestRewardedVideo)
        .op("RegisterRewardEvents", &AdmobManager::RegisterRewardEvents)
        .op("RequestRewardedInterstitialVideo", &AdmobManager::RequestRewardedInterstitialVideo)
        .op("ShowRewardedInterstitialAd", &AdmobManager::ShowRewardedInterstitialAd)
        .op("AllRewardsOnWatchingRewardedAds", &AdmobManager::AllRewardsOnWatchingRewardedAds)
        .op("wait_advert0", &AdmobManager::wait_advert0)
        .op("wait_advert1", &AdmobManager::wait_advert1)
        .op("wait_advert2", &AdmobManager::wait_advert2)
        .op("RwardCongratesPanel", &AdmobManager::RwardCongratesPanel)
        .op("CongratesPanel", &AdmobManager::CongratesPanel);
}

namespace {

// The slot n of three; none for a counter outside 0..2.
template <class T>
T* pick(int n, T& slot0, T& slot1, T& slot2) {
    // Returns a pointer to the caller's own variable, so assigning through it changes the slot.
    // Loops over 0 to 2 may dereference the result at once; code that passes a counter must test
    // for null first.
    switch (n) {
        case 0:
            return &slot0;
        case 1:
            return &slot1;
        case 2:
            return &slot2;
        default:
            return nullptr;
    }
}

// Goes round the three slots: 0, 1, 2, then 0 again.
int nextSlot(int n) {
    return n == 2 ? 0 : n + 1;
}

// Null when the program has registered no ad SDK, which is why each request method tests it before
// creating or loading anything.
AdSdk* sdk() {
    return Engine::current().services().get<AdSdk>();
}

AdSize sdkSize(BannerAdSizes size) {
    switch (size) {
        case BannerAdSizes::StandardBanner_320x50:
            return AdSize::banner();
        case BannerAdSizes::LargeBanner_320x100:
            return AdSize::custom(320, 100);
        case BannerAdSizes::IABMediumRectangle_300x250:
            return AdSize::mediumRectangle();
        case BannerAdSizes::IABBanner_468x60:
            return AdSize::iabBanner();
        case BannerAdSizes::Leaderboard_728x90:
            return AdSize::leaderboard();
        case BannerAdSizes::SmartBanner:
            return AdSize::smartBanner();
    }
    // Reached only when the value matches none of the enumerators, as an enum cast from a number
    // can; the standard banner is the fallback.
    return AdSize::banner();
}

// Accepts null, so callers can pass a panel that is not there, such as the loading panel when no
// gameplay hub exists.
void setActive(GameObject* object, bool on) {
    if (object) object->setActive(on);
}

GameObject* advertLoadingPanel() {
    GameplayHub* hub = GameplayHub::current();
    return hub ? hub->advertLoadingPanel() : nullptr;
}

}  // namespace

// Wraps an SDK handler so that it runs only while the reference to this manager still holds.
// Events can arrive long after the request, and many handlers capture a bare `this`, so each one
// given to the SDK should go through here.
template <class... A, class F>
std::function<void(A...)> AdmobManager::guarded(F handler) {
    Ref<AdmobManager> self(this);
    return [self, handler](A... args) {
        if (self) handler(args...);
    };
}

// The first manager to wake becomes the instance and outlives scene changes. A later copy destroys
// its own game object and returns before touching `instance`, so the ads already loaded stay with
// the first.
void AdmobManager::awake() {
    if (instance && instance != this) {
        Engine::current().destroy(&gameObject());
        return;
    }
    instance = this;
    Engine::current().dontDestroyOnLoad(&gameObject());
}

void AdmobManager::start() {
    // A copy from a reloaded scene is on its way out.
    if (instance != this) return;
    if (!sdk()) {
        Log::warning("AdmobManager: no ad SDK in this program; no ads are requested");
        return;
    }
    // Read before any request, because adRequest puts NpaValue into the requests it builds. The
    // stored value replaces the one set through the field.
    NpaValue = StoredKeys::npa.read();
    sdk()->initialize([] {});
    // The counter is set on each pass because RequestInterstitial reads its slot from there. The
    // rewarded loop below works the same way.
    for (int n = 0; n < 3; ++n) {
        intersNo = n;
        RequestInterstitial(false);
    }
    // A banner is requested at start only if the stored privacy answer is 1 and the field asks for
    // it; the other kinds do not depend on either.
    if (StoredKeys::yesprivacy.read() == 1 && loadBannerInStart) RequestBanner();
    for (int n = 0; n < 3; ++n) {
        rewardBasedVideoNo = n;
        RequestRewardedVideo();
    }
    RequestRewardedInterstitialVideo();
}

AdRequest AdmobManager::adRequest() const {
    return AdRequest::Builder().addExtra("npa", std::to_string(NpaValue)).build();
}

// ---- interstitials ----

void AdmobManager::RequestInterstitial(bool showInstantly) {
    int n = intersNo;
    auto* slot = pick(n, interstitial0, interstitial1, interstitial2);
    if (!slot || !sdk()) return;
    Log::info(fmt::format("<color=red>Request: </color> {}", n));
    // The slot's old ad is destroyed before its pointer is overwritten, so a request on a filled
    // slot discards that ad even if it was never shown.
    if (*slot) (*slot)->destroy();
    const std::string& unit =
        *pick(n, ANDROID_InterstitialId0, ANDROID_InterstitialId1, ANDROID_InterstitialId2);
    *slot = sdk()->createInterstitial(testAds ? kTestInterstitialId : unit);
    InterstitialAd& ad = **slot;
    // Handlers are attached before loadAd, so an event raised during the load already finds them.
    ad.onAdLoaded = guarded<>([] { Log::info("HandleInterstitialLoaded event received"); });
    ad.onAdFailedToLoad = guarded<const AdError&>(
        [](const AdError&) { Log::info("HandleInterstitialFailedToLoad event received with message: "); });
    ad.onAdOpening = guarded<>([] { Log::info("HandleInterstitialOpened event received"); });
    ad.onAdClosed = guarded<>([] { Log::info("HandleInterstitialClosed event received"); });
    ad.loadAd(adRequest());
    if (showInstantly) ad.show();
}

// Shows the lowest slot that has loaded: with 0 still loading and 1 and 2 ready, slot 1 is used.
// With none ready nothing is shown this time, and the slot in intersNo is requested again for a
// later call.
void AdmobManager::ShowInterstitial() {
    Log::info("Interstitial");
    for (int n = 0; n < 3; ++n) {
        if (!loaded(*pick(n, interstitial0, interstitial1, interstitial2))) continue;
        Log::info(fmt::format("<color=red>Show: </color> {}", n));
        startRoutine(wait_advert(n));
        return;
    }
    RequestInterstitial(false);
}

// Real-time waits: the game is usually paused (time scale 0) while this runs.
Routine AdmobManager::wait_advert(int slot) {
    // Timeline from the call: the loading panel appears at 0 s, the ad is shown at 2 s, the panel
    // goes at 3 s and the slot is requested again at 5 s. The panel is looked up afresh each time,
    // since the hub may change or vanish during the waits.
    setActive(advertLoadingPanel(), true);
    co_await WaitRealSeconds{2};
    if (auto& ad = *pick(slot, interstitial0, interstitial1, interstitial2)) ad->show();
    co_await WaitRealSeconds{1};
    setActive(advertLoadingPanel(), false);
    co_await WaitRealSeconds{2};
    // Written only now because other requests may have moved intersNo during the waits; `slot` is
    // this routine's own copy and still names the ad that was shown.
    intersNo = slot;
    RequestInterstitial(false);
}

// ---- banners ----

void AdmobManager::requestBannerWith(
    bool useTestUnit, const std::function<std::shared_ptr<BannerView>(const std::string&)>& create) {
    // Common path of the three RequestBanner overloads, which differ only in how `create` builds
    // the view. `create` runs before this returns, and the overloads that capture their arguments
    // by reference rely on that. The test unit is used only when the caller allows it and testAds
    // is on.
    int n = bannerNo;
    auto* slot = pick(n, bannerView0, bannerView1, bannerView2);
    if (!slot || !sdk()) return;
    if (*slot) (*slot)->destroy();
    const std::string& unit = *pick(n, ANDROID_BannerId0, ANDROID_BannerId1, ANDROID_BannerId2);
    *slot = create(useTestUnit && testAds ? kTestBannerId : unit);
    // Subscribing comes before loadAd so that a load that fails quickly still reaches the retry
    // handler.
    subscribeBanner(**slot);
    (*slot)->loadAd(adRequest());
}

void AdmobManager::subscribeBanner(BannerView& banner) {
    banner.onAdLoaded = guarded<>([this] {
        Log::info("HandleAdLoaded event received ");
        // A successful load ends the back-off, so the next failure waits the shortest time again.
        bannerRetryDelay_ = kBannerRetryFirst;
    });
    banner.onAdFailedToLoad = guarded<const AdError&>([this](const AdError&) {
        Log::info("HandleFailedToReceiveAd event received with message: ");
        // Moves on even when a retry is already waiting, so the retry, which reads bannerNo when
        // it fires, asks for the slot after the last one that failed.
        bannerNo = nextSlot(bannerNo);
        // Offline a load fails by the next frame: asking again at once would do so every frame,
        // filling the log and keeping the phone's radio awake.
        if (bannerRetryWaiting_) return;
        startRoutine(retryBanner(bannerRetryDelay_));
        // The routine has already been given the current delay; doubling affects the next failure.
        // Starting at d, the waits run d, 2d, 4d and so on, capped at kBannerRetryLongest.
        bannerRetryDelay_ = std::min(bannerRetryDelay_ * 2, kBannerRetryLongest);
    });
    banner.onAdOpening = guarded<>([] { Log::info("HandleAdOpened event received"); });
    banner.onAdClosed = guarded<>([] { Log::info("HandleAdClosed event received"); });
}

Routine AdmobManager::retryBanner(double seconds) {
    bannerRetryWaiting_ = true;
    co_await WaitRealSeconds{seconds};
    // Cleared before the request, because a failure of that request must be able to start the next
    // retry; with the flag still set, the handler would return early and the retries would stop.
    bannerRetryWaiting_ = false;
    RequestBanner();
}

void AdmobManager::RequestBanner() {
    requestBannerWith(true, [this](const std::string& unit) {
        return sdk()->createBanner(unit, sdkSize(bannerAdsize), bannerAdPosition);
    });
}

void AdmobManager::RequestBanner(Vec2 custom_BannerSize, Vec2 custom_BannerPos) {
    requestBannerWith(false, [&](const std::string& unit) {
        // The casts drop the fraction: a width of 320.9 becomes 320.
        AdSize size =
            AdSize::custom(static_cast<int>(custom_BannerSize.x), static_cast<int>(custom_BannerSize.y));
        return sdk()->createBanner(unit, size, static_cast<int>(custom_BannerPos.x),
                                   static_cast<int>(custom_BannerPos.y));
    });
}

void AdmobManager::RequestBanner(AdSize BannerSize, AdPosition BannerPos, bool Hide) {
    requestBannerWith(
        true, [&](const std::string& unit) { return sdk()->createBanner(unit, BannerSize, BannerPos); });
    if (Hide) HideBannerAd();
}

// Showing, hiding and destroying each walk the slots in order and stop at the first filled one, so
// they act on the same view as long as the slots do not change in between. With all slots empty
// they do nothing.
void AdmobManager::ShowBannerAd() {
    for (auto* view : {&bannerView0, &bannerView1, &bannerView2}) {
        if (!*view) continue;
        (*view)->show();
        Log::info("Banner Hidden");
        return;
    }
}

void AdmobManager::HideBannerAd() {
    for (auto* view : {&bannerView0, &bannerView1, &bannerView2}) {
        if (!*view) continue;
        (*view)->hide();
        Log::info("Banner Hidden");
        return;
    }
}

void AdmobManager::DestroyBannerAd() {
    for (auto* view : {&bannerView0, &bannerView1, &bannerView2}) {
        if (!*view) continue;
        (*view)->destroy();
        return;
    }
}

// ---- rewarded videos ----

void AdmobManager::RequestRewardedVideo() {
    int n = rewardBasedVideoNo;
    auto* slot = pick(n, rewardBasedVideo0, rewardBasedVideo1, rewardBasedVideo2);
    if (!slot || !sdk()) return;
    Log::info("Request Reward");
    Log::info(fmt::format("<color=red>Rewarded Video Request: </color> {}", n));
    const std::string& unit = *pick(n, ANDROID_RewardedIdMy0, ANDROID_RewardedIdMy1, ANDROID_RewardedIdMy2);
    // The slot's previous ad is dropped, not destroyed: it may still be playing.
    *slot = sdk()->createRewarded(testAds ? kTestRewardedId : unit);
    (*slot)->loadAd(adRequest());
    // Reads the slot from rewardBasedVideoNo again, so the counter must still name the ad just
    // created.
    RegisterRewardEvents();
}

void AdmobManager::RegisterRewardEvents() {
    auto* slot = pick(rewardBasedVideoNo, rewardBasedVideo0, rewardBasedVideo1, rewardBasedVideo2);
    if (!slot || !*slot) return;
    RewardedAd& ad = **slot;
    ad.onAdLoaded = guarded<>([] { Log::info("HandleRewardedAdLoaded event received"); });
    ad.onAdFailedToLoad = guarded<const AdError&>([](const AdError&) {
        Log::info("HandleRewardedAdFailedToLoad event received with message: ");
        // Only moves the counter; no new load starts here. The next RequestRewardedVideo then
        // works on the following slot and its unit.
        rewardBasedVideoNo = nextSlot(rewardBasedVideoNo);
    });
    ad.onAdOpening = guarded<>([] { Log::info("HandleRewardedAdOpening event received"); });
    ad.onAdFailedToShow = guarded<const AdError&>(
        [](const AdError&) { Log::info("HandleRewardedAdFailedToShow event received with message: "); });
    ad.onUserEarnedReward = guarded<const Reward&>([this](const Reward&) {
        // The reward is granted here, on the SDK's earned event, and not on showing or closing, so
        // an ad closed before that event pays nothing.
        AllRewardsOnWatchingRewardedAds();
        RequestRewardedVideo();
        Log::info("Reward");
    });
    ad.onAdClosed = guarded<>([] { Log::info("HandleRewardedAdClosed event received"); });
}

// Prefers a loaded rewarded video, then falls back to a held rewarded interstitial. If neither is
// there, it only requests an interstitial, so this call shows nothing but a later one may. Without
// a network it returns before trying either.
void AdmobManager::ShowRewardBasedVideo() {
    if (Application::internetReachability() == NetworkReachability::NotReachable) return;
    for (int n = 0; n < 3; ++n) {
        auto& video = *pick(n, rewardBasedVideo0, rewardBasedVideo1, rewardBasedVideo2);
        if (!loaded(video)) continue;
        // Points the counter at the slot being shown, so the request after show refills that slot
        // and not whichever one was used last.
        rewardBasedVideoNo = n;
        video->show();
        RequestRewardedVideo();
        Log::info(fmt::format("<color=red>Rewarded Video Show: </color> {}", n));
        return;
    }
    if (!showHeldRewardedInterstitial()) RequestRewardedInterstitialVideo();
}

// ---- rewarded interstitials ----

void AdmobManager::RequestRewardedInterstitialVideo() {
    int n = rewardInterBasedVideoNo;
    // Here pick only checks the counter's range. The slot is not touched yet: the ad arrives
    // through the callback, and whatever the slot holds stays there until then.
    if (!pick(n, rewardedInterstitialAd0, rewardedInterstitialAd1, rewardedInterstitialAd2) || !sdk()) return;
    const std::string& unit = *pick(n, ANDROID_RewardedInterstitialId0, ANDROID_RewardedInterstitialId1,
                                    ANDROID_RewardedInterstitialId2);
    using Loaded = std::shared_ptr<RewardedInterstitialAd>;
    sdk()->loadRewardedInterstitial(
        unit, AdRequest{},
        guarded<const Loaded&, const AdError*>([this](const Loaded& ad, const AdError* error) {
            // A non-null error means the load failed; the slot keeps its content and no retry is
            // made from here.
            if (error) return;
            // The slot is chosen when the ad arrives, not when it was requested, so it follows any
            // change of the counter made in between.
            auto* slot = pick(rewardInterBasedVideoNo, rewardedInterstitialAd0, rewardedInterstitialAd1,
                              rewardedInterstitialAd2);
            if (!slot) return;
            *slot = ad;
            subscribeRewardedInterstitial(*ad);
        }));
}

void AdmobManager::subscribeRewardedInterstitial(RewardedInterstitialAd& ad) {
    ad.onAdFailedToPresent = guarded<const AdError&>([this](const AdError&) {
        Log::info("Rewarded interstitial ad has failed to present.");
        // The counter moves before the request, so the replacement comes from the next slot's unit
        // and not from the one whose ad failed to present.
        rewardInterBasedVideoNo = nextSlot(rewardInterBasedVideoNo);
        RequestRewardedInterstitialVideo();
    });
    ad.onAdDidPresent = guarded<>([] { Log::info("Rewarded interstitial ad has presented."); });
    ad.onAdDidDismiss = guarded<>([] { Log::info("Rewarded interstitial ad has dismissed presentation."); });
    ad.onPaidEvent = guarded<long long>(
        [](long long) { Log::info("Rewarded interstitial ad has received a paid event."); });
}

void AdmobManager::ShowRewardedInterstitialAd() {
    showHeldRewardedInterstitial();
}

// An ad plays once: a used one left in its slot would be picked first by every later show and fail
// to present, so the slot is emptied as it shows and reloaded. The SDK keeps the ad alive while up.
bool AdmobManager::showHeldRewardedInterstitial() {
    for (int n = 0; n < 3; ++n) {
        auto& held = *pick(n, rewardedInterstitialAd0, rewardedInterstitialAd1, rewardedInterstitialAd2);
        if (!held) continue;
        std::shared_ptr<RewardedInterstitialAd> ad = std::move(held);  // leaves the slot empty
        ad->show(guarded<const Reward&>([this](const Reward&) { AllRewardsOnWatchingRewardedAds(); }));
        // Set to the slot just emptied so that the reload fills it. True tells the caller that an
        // ad was handed to show, not that it was presented or earned a reward.
        rewardInterBasedVideoNo = n;
        RequestRewardedInterstitialVideo();
        return true;
    }
    return false;
}

// ---- rewards ----

void AdmobManager::AllRewardsOnWatchingRewardedAds() {
    // The first flag equal to 1 wins, in the order car, fuel, coins, and one ad pays one reward:
    // with fuel and coins both 1 and car 0, only RewardedFuel runs. With none set nothing is
    // granted. The flags are only read here.
    if (StoredKeys::AdForCar.read() == 1)
        grantReward("RewardForCar");
    else if (StoredKeys::AdForFuel.read() == 1)
        grantReward("RewardedFuel");
    else if (StoredKeys::AdForCoins.read() == 1)
        grantReward("RewardedCoins");
}

// By name through the controller's operations, so the manager needs neither the garage nor the fuel.
void AdmobManager::grantReward(const char* operation) {
    GameplayHub* hub = GameplayHub::current();
    if (!hub) {
        Log::warning(
            fmt::format("AdmobManager: a reward for {} came with no gameplay scene to take it", operation));
        return;
    }
    // The hub may have no type description, so that is tested before the lookup. The names passed
    // in must match operations registered on the hub's type, which the compiler cannot check.
    const OpDesc* op = hub->type() ? hub->type()->op(operation) : nullptr;
    if (!op) {
        Log::error(fmt::format("AdmobManager: {} has no operation '{}'; the reward is lost", hub->typeName(),
                               operation));
        return;
    }
    callOp(*hub, *op, {});
}

// ---- display routines ----

Routine AdmobManager::showPanelFor(Ref<GameObject> panel, double seconds) {
    // Takes a Ref and calls get() again after the wait, because the panel may be gone by then;
    // setActive ignores null.
    setActive(panel.get(), true);
    co_await WaitRealSeconds{seconds};
    setActive(panel.get(), false);
}

// Not a coroutine itself: it returns the routine of showPanelFor, which the caller has to run. The
// panel stays up for 6 real seconds, against 4 for CongratesPanel.
Routine AdmobManager::RwardCongratesPanel() {
    return showPanelFor(RewardcongratesPanel, 6);
}

Routine AdmobManager::CongratesPanel() {
    return showPanelFor(congratesPanel, 4);
}
