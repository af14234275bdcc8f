/*
 * Carries ads through load, show and dismissal, and turns each step into a queued event. An ad's
 * load and present calls land in beginLoad and beginShow, which check the conditions and pass the
 * work to the concrete SDK through startLoad and startShow; that SDK answers with finishLoad and
 * finishShow. These change the ad's state at once but only post the handlers, which beginFrame
 * runs. The list of ads holds weak pointers, so the SDK keeps an ad alive only while it is
 * showing, is a pending rewarded interstitial or has events queued.
 */
#include "platform/ads/ad_sdk.h"

#include <algorithm>

#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {

namespace {
// What an impression is worth, in millionths of the currency; house ads earn nothing real.
constexpr long long kHouseAdMicros = 0;
}  // namespace

// The match is exact, so "Banner" with a capital gives none.
std::optional<AdFormat> adFormatNamed(std::string_view name) {
    if (name == "banner") return AdFormat::Banner;
    if (name == "interstitial") return AdFormat::Interstitial;
    if (name == "rewarded") return AdFormat::Rewarded;
    if (name == "rewarded-interstitial") return AdFormat::RewardedInterstitial;
    return std::nullopt;
}

void Ad::destroy() {
    if (state_ == State::Destroyed) return;
    bool wasBanner = format_ == AdFormat::Banner;
    // Set before bannersChanged, so that visibleBanners already leaves this one out. A second
    // destroy does nothing.
    state_ = State::Destroyed;
    if (sdk_ && wasBanner) sdk_->bannersChanged();
}

void Ad::load(const AdRequest& request) {
    // Ignored while the ad is up or after its end. From any other state a new load starts over, so
    // an ad that was ready is not ready again until the load is answered.
    if (state_ == State::Destroyed || state_ == State::Showing) return;
    request_ = request;
    state_ = State::Loading;
    if (sdk_) sdk_->beginLoad(*this);
}

void Ad::present() {
    if (sdk_ && state_ != State::Destroyed) sdk_->beginShow(*this);
}

void BannerView::show() {
    if (!hidden_) return;
    hidden_ = false;
    if (sdk()) sdk()->bannersChanged();
}

void BannerView::hide() {
    if (hidden_) return;
    hidden_ = true;
    if (sdk()) sdk()->bannersChanged();
}

void RewardedInterstitialAd::show(std::function<void(const Reward&)> onUserEarnedReward) {
    // Kept on the ad because finishShow needs it only when the ad is dismissed.
    onEarned_ = std::move(onUserEarnedReward);
    present();
}

AdSdk::AdSdk() = default;

AdSdk::~AdSdk() {
    // The game may hold ads longer than the SDK lives; without a pointer their calls skip the SDK.
    for (auto& weak : ads_)
        if (auto ad = weak.lock()) ad->sdk_ = nullptr;
}

void AdSdk::initialize(std::function<void()> onComplete) {
    initialized_ = true;
    // Posted, not called, so the caller never sees it run inside initialize.
    if (onComplete) queue_.post(std::move(onComplete));
}

void AdSdk::track(const std::shared_ptr<Ad>& ad) {
    // Pointers to ads that are gone are swept out whenever a new one is added, which keeps the
    // list from growing without end.
    std::erase_if(ads_, [](const std::weak_ptr<Ad>& w) { return w.expired(); });
    ads_.push_back(ad);
}

std::shared_ptr<BannerView> AdSdk::createBanner(const std::string& unitId, AdSize size, AdPosition position) {
    auto ad = std::make_shared<BannerView>(this, unitId, size, position);
    track(ad);
    return ad;
}

std::shared_ptr<BannerView> AdSdk::createBanner(const std::string& unitId, AdSize size, int x, int y) {
    auto ad = std::make_shared<BannerView>(this, unitId, size, AdPosition::Custom, x, y);
    track(ad);
    return ad;
}

std::shared_ptr<InterstitialAd> AdSdk::createInterstitial(const std::string& unitId) {
    auto ad = std::make_shared<InterstitialAd>(this, unitId);
    track(ad);
    return ad;
}

std::shared_ptr<RewardedAd> AdSdk::createRewarded(const std::string& unitId) {
    auto ad = std::make_shared<RewardedAd>(this, unitId);
    track(ad);
    return ad;
}

void AdSdk::loadRewardedInterstitial(const std::string& unitId, const AdRequest& request,
                                     RewardedInterstitialLoaded onLoaded) {
    auto ad = std::make_shared<RewardedInterstitialAd>(this, unitId);
    track(ad);
    // The SDK holds the ad until its callback has handed it over.
    pendingRewardedInterstitials_[ad.get()] = {ad, std::move(onLoaded)};
    // Must come after the entry is stored: with the network unreachable, finishLoad runs inside
    // this call and looks the entry up.
    ad->load(request);
}

// The pointers returned do not keep the banners alive, so use them at once and do not store them.
std::vector<BannerView*> AdSdk::visibleBanners() const {
    std::vector<BannerView*> out;
    for (auto& weak : ads_) {
        auto ad = weak.lock();
        if (!ad || ad->format() != AdFormat::Banner || ad->state() != Ad::State::Loaded) continue;
        auto* banner = static_cast<BannerView*>(ad.get());
        if (!banner->hidden()) out.push_back(banner);
    }
    return out;
}

void AdSdk::post(std::shared_ptr<Ad> ad, std::function<void(Ad&)> event) {
    // The queue holds the ad, so one the game has dropped still delivers what it sent.
    queue_.post([ad = std::move(ad), event = std::move(event)] {
        // The state is read at delivery, so destroying an ad also drops events queued before that.
        if (ad->state() != Ad::State::Destroyed) event(*ad);
    });
}

void AdSdk::beginLoad(Ad& ad) {
    // The failure takes the same path as a real answer, so its event is queued too.
    if (Application::internetReachability() == NetworkReachability::NotReachable) {
        finishLoad(ad, AdError{AdError::NetworkError, "Network Error"});
        return;
    }
    startLoad(ad);
}

void AdSdk::finishLoad(Ad& ad, const std::optional<AdError>& error) {
    // Drops an answer for an ad destroyed while loading, and a second answer to the same load.
    if (ad.state_ != Ad::State::Loading) return;
    ad.state_ = error ? Ad::State::Failed : Ad::State::Loaded;
    // The banner display learns of the change now; the game's onAdLoaded waits in the queue.
    if (ad.format() == AdFormat::Banner && !error) bannersChanged();
    auto self = ad.shared_from_this();
    switch (ad.format()) {
        case AdFormat::Banner:
            post(self, [error](Ad& a) {
                auto& b = static_cast<BannerView&>(a);
                if (error && b.onAdFailedToLoad) b.onAdFailedToLoad(*error);
                if (!error && b.onAdLoaded) b.onAdLoaded();
            });
            break;
        case AdFormat::Interstitial:
            post(self, [error](Ad& a) {
                auto& i = static_cast<InterstitialAd&>(a);
                if (error && i.onAdFailedToLoad) i.onAdFailedToLoad(*error);
                if (!error && i.onAdLoaded) i.onAdLoaded();
            });
            break;
        case AdFormat::Rewarded:
            post(self, [error](Ad& a) {
                auto& r = static_cast<RewardedAd&>(a);
                if (error && r.onAdFailedToLoad) r.onAdFailedToLoad(*error);
                if (!error && r.onAdLoaded) r.onAdLoaded();
            });
            break;
        case AdFormat::RewardedInterstitial: {
            auto it = pendingRewardedInterstitials_.find(&ad);
            if (it == pendingRewardedInterstitials_.end()) break;
            // Taken out of the map before queueing, so the callback runs once. The queued function
            // now owns the ad, and if the callback does not keep the pointer the ad can go.
            PendingRewardedInterstitial pending = std::move(it->second);
            pendingRewardedInterstitials_.erase(it);
            queue_.post([callback = std::move(pending.callback), typed = std::move(pending.ad), error] {
                if (!callback) return;
                // The error lives in the queued function, so the pointer to it must not be kept
                // after the callback returns.
                if (error)
                    callback(nullptr, &*error);
                else
                    callback(typed, nullptr);
            });
            break;
        }
    }
}

// Only reports the failure; the ad's state stays as it was, so a loaded ad refused because another
// is up can be shown later.
void AdSdk::failToShow(Ad& ad, const AdError& error) {
    auto self = ad.shared_from_this();
    switch (ad.format()) {
        case AdFormat::Rewarded:
            post(self, [error](Ad& a) {
                auto& r = static_cast<RewardedAd&>(a);
                if (r.onAdFailedToShow) r.onAdFailedToShow(error);
            });
            break;
        case AdFormat::RewardedInterstitial:
            post(self, [error](Ad& a) {
                auto& r = static_cast<RewardedInterstitialAd&>(a);
                if (r.onAdFailedToPresent) r.onAdFailedToPresent(error);
            });
            break;
        default:
            Log::info("ads: the interstitial cannot show: " + error.message);
            break;
    }
}

void AdSdk::beginShow(Ad& ad) {
    // Checked first, so showing an ad that is itself on screen reports NotReady, not
    // AlreadyShowing.
    if (ad.state_ != Ad::State::Loaded) {
        failToShow(ad, AdError{AdError::NotReady, "The ad is not ready."});
        return;
    }
    if (showing_) {
        failToShow(ad, AdError{AdError::AlreadyShowing, "Another full-screen ad is showing."});
        return;
    }
    ad.state_ = Ad::State::Showing;
    // This shared pointer keeps the ad alive if the game drops its own while it is up.
    showing_ = ad.shared_from_this();
    // Posted before startShow, so the opening event is queued ahead of the closing one even if the
    // concrete SDK finishes the show at once.
    post(showing_, [](Ad& a) {
        if (a.format() == AdFormat::Interstitial) {
            auto& i = static_cast<InterstitialAd&>(a);
            if (i.onAdOpening) i.onAdOpening();
        } else if (a.format() == AdFormat::Rewarded) {
            auto& r = static_cast<RewardedAd&>(a);
            if (r.onAdOpening) r.onAdOpening();
        } else {
            auto& r = static_cast<RewardedInterstitialAd&>(a);
            if (r.onAdDidPresent) r.onAdDidPresent();
            if (r.onPaidEvent) r.onPaidEvent(kHouseAdMicros);
        }
    });
    startShow(ad);
}

void AdSdk::finishShow(Ad& ad, bool earned) {
    // Ignores a repeated finish, or one for an ad that is not up.
    if (showing_.get() != &ad) return;
    // The move empties showing_, which lets the next ad show, while self keeps this one alive to
    // the end.
    auto self = std::move(showing_);
    // An ad destroyed while up stays Destroyed, and post then delivers none of the events below.
    if (ad.state_ == Ad::State::Showing) ad.state_ = Ad::State::Used;
    const Reward reward{"coins", 1};
    post(self, [earned, reward](Ad& a) {
        if (a.format() == AdFormat::Interstitial) {
            auto& i = static_cast<InterstitialAd&>(a);
            if (i.onAdClosed) i.onAdClosed();
        } else if (a.format() == AdFormat::Rewarded) {
            auto& r = static_cast<RewardedAd&>(a);
            // The reward comes before the closing event, so a close handler can already count on
            // it.
            if (earned && r.onUserEarnedReward) r.onUserEarnedReward(reward);
            if (r.onAdClosed) r.onAdClosed();
        } else {
            auto& r = static_cast<RewardedInterstitialAd&>(a);
            if (earned && r.onEarned_) r.onEarned_(reward);
            if (r.onAdDidDismiss) r.onAdDidDismiss();
        }
    });
}

void AdSdk::beginFrame() {
    // Runs first, so that events from loads and shows it finishes go out in this same frame.
    tick();
    queue_.run();
}

}  // namespace engine
