#pragma once
// The advertising SDK as the game uses it: four formats (banner, interstitial, rewarded video,
// rewarded interstitial), each ad an object with load, show and events.
//
//   AdSdk& sdk = *Engine::current().services().get<AdSdk>();
//   sdk.initialize([] {});
//   auto ad = sdk.createInterstitial("ca-app-pub-.../...");
//   ad->onAdLoaded = [] { ... };                       // handlers are read when the event is delivered
//   ad->loadAd(AdRequest::Builder().addExtra("npa", "1").build());
//   if (ad->isLoaded()) ad->show();
//
// Contract:
// - Every event (and the initialise and rewarded-interstitial load callbacks) is queued and delivered
//   on the main thread at the start of a later frame, never inside the call that caused it.
// - A destroyed ad sends nothing more. An ad that is only dropped (its last pointer released by the
//   game) still delivers what it has queued, and a shown ad stays alive until it is dismissed.
// - While the network is reported unreachable, loads fail with a network error (code 2); an ad that
//   loaded before still shows.
// - One full-screen ad at a time: showing another while one is up, or showing one that has not
//   loaded (or was used), fails to show (rewarded formats report it; an interstitial only logs).
// - The ad network's error details live in AdError; callers decide what to log.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/callback_queue.h"
#include "platform/core/engine_system.h"

namespace engine {

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial };
// "banner", "interstitial", "rewarded", "rewarded-interstitial"; none for anything else.
std::optional<AdFormat> adFormatNamed(std::string_view name);

// The targeting sent with a load: extra key/value pairs ("npa" = "1" asks for non-personalised ads).
struct AdRequest {
    std::map<std::string, std::string> extras;
    class Builder;
};

class AdRequest::Builder {
public:
    Builder& addExtra(std::string key, std::string value) {
        request_.extras[std::move(key)] = std::move(value);
        return *this;
    }
    AdRequest build() const { return request_; }

private:
    AdRequest request_;
};

// Banner sizes in density-independent pixels; a smart banner spans the screen's width.
struct AdSize {
    enum class Kind { Standard, Smart, Custom };
    Kind kind = Kind::Standard;
    int width = 320;
    int height = 50;

    static AdSize banner() { return {Kind::Standard, 320, 50}; }
    static AdSize mediumRectangle() { return {Kind::Standard, 300, 250}; }
    static AdSize iabBanner() { return {Kind::Standard, 468, 60}; }
    static AdSize leaderboard() { return {Kind::Standard, 728, 90}; }
    static AdSize smartBanner() { return {Kind::Smart, 0, 50}; }
    static AdSize custom(int width, int height) { return {Kind::Custom, width, height}; }
    bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center, Custom };

struct AdError {
    enum Code {
        Internal = 0,
        InvalidRequest = 1,
        NetworkError = 2,
        NoFill = 3,
        NotReady = 4,
        AlreadyShowing = 5
    };
    int code = Internal;
    std::string message;
};

struct Reward {
    std::string type;
    double amount = 0;
};

class AdSdk;

// What every ad object has: its unit, its state and the request of its last load.
class Ad : public std::enable_shared_from_this<Ad> {
public:
    enum class State { Created, Loading, Loaded, Failed, Showing, Used, Destroyed };

    virtual ~Ad() = default;
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;

    AdFormat format() const { return format_; }
    const std::string& unitId() const { return unitId_; }
    State state() const { return state_; }
    // The request of the last load; none before the first.
    const std::optional<AdRequest>& request() const { return request_; }
    bool isLoaded() const { return state_ == State::Loaded; }
    // Releases the ad: no more events, a banner disappears.
    void destroy();

protected:
    Ad(AdSdk* sdk, AdFormat format, std::string unitId)
        : sdk_(sdk), format_(format), unitId_(std::move(unitId)) {}
    void load(const AdRequest& request);
    void present();
    AdSdk* sdk() const { return sdk_; }

private:
    friend class AdSdk;
    AdSdk* sdk_;  // none once the SDK has gone
    AdFormat format_;
    std::string unitId_;
    State state_ = State::Created;
    std::optional<AdRequest> request_;
};

// A banner shows itself as soon as it has loaded, at its size and anchor, until hidden or destroyed.
class BannerView final : public Ad {
public:
    std::function<void()> onAdLoaded;
    std::function<void(const AdError&)> onAdFailedToLoad;
    std::function<void()> onAdOpening;  // the player opened the banner's target
    std::function<void()> onAdClosed;   // and came back

    BannerView(AdSdk* sdk, std::string unitId, AdSize size, AdPosition position, int x = 0, int y = 0)
        : Ad(sdk, AdFormat::Banner, std::move(unitId)), size_(size), position_(position), x_(x), y_(y) {}
    void loadAd(const AdRequest& request) { load(request); }
    void show();
    void hide();
    bool hidden() const { return hidden_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    int x() const { return x_; }  // dp from the left, for AdPosition::Custom
    int y() const { return y_; }  // dp from the top

private:
    AdSize size_;
    AdPosition position_;
    int x_, y_;
    bool hidden_ = false;
};

class InterstitialAd final : public Ad {
public:
    std::function<void()> onAdLoaded;
    std::function<void(const AdError&)> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void()> onAdClosed;

    InterstitialAd(AdSdk* sdk, std::string unitId) : Ad(sdk, AdFormat::Interstitial, std::move(unitId)) {}
    void loadAd(const AdRequest& request) { load(request); }
    void show() { present(); }
};

class RewardedAd final : public Ad {
public:
    std::function<void()> onAdLoaded;
    std::function<void(const AdError&)> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void(const AdError&)> onAdFailedToShow;
    std::function<void(const Reward&)> onUserEarnedReward;  // watched to the end
    std::function<void()> onAdClosed;

    RewardedAd(AdSdk* sdk, std::string unitId) : Ad(sdk, AdFormat::Rewarded, std::move(unitId)) {}
    void loadAd(const AdRequest& request) { load(request); }
    void show() { present(); }
};

// Reached only through AdSdk::loadRewardedInterstitial, which hands over the loaded ad.
class RewardedInterstitialAd final : public Ad {
public:
    std::function<void(const AdError&)> onAdFailedToPresent;
    std::function<void()> onAdDidPresent;
    std::function<void()> onAdDidDismiss;
    std::function<void(long long microsValue)> onPaidEvent;

    RewardedInterstitialAd(AdSdk* sdk, std::string unitId)
        : Ad(sdk, AdFormat::RewardedInterstitial, std::move(unitId)) {}
    void show(std::function<void(const Reward&)> onUserEarnedReward);

private:
    friend class AdSdk;
    std::function<void(const Reward&)> onEarned_;
};

// The SDK: creates ads, queues their events and delivers them at the start of each frame. A
// concrete SDK decides how loads complete and how full-screen ads and banners are presented.
class AdSdk : public EngineSystem {
public:
    using RewardedInterstitialLoaded =
        std::function<void(std::shared_ptr<RewardedInterstitialAd> ad, const AdError* error)>;

    AdSdk();
    ~AdSdk() override;

    void initialize(std::function<void()> onComplete);
    bool initialized() const { return initialized_; }
    std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, AdPosition position);
    // A banner placed at x, y dp from the screen's top-left corner.
    std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, int x, int y);
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId);
    std::shared_ptr<RewardedAd> createRewarded(const std::string& unitId);
    // The callback receives the loaded ad, or none and the error.
    void loadRewardedInterstitial(const std::string& unitId, const AdRequest& request,
                                  RewardedInterstitialLoaded onLoaded);

    // The full-screen ad on screen, if any.
    Ad* showing() const { return showing_.get(); }
    // Live banners that have loaded and are not hidden, oldest first.
    std::vector<BannerView*> visibleBanners() const;

    // Delivers the queued events; events queued meanwhile wait for the next frame.
    void beginFrame() override;

protected:
    // A load has begun (the network is reachable); answer later with finishLoad.
    virtual void startLoad(Ad& ad) = 0;
    // A full-screen ad has begun to show; answer later with finishShow.
    virtual void startShow(Ad& ad) = 0;
    // A banner appeared, was hidden or destroyed.
    virtual void bannersChanged() {}
    // Called at the start of each frame before the events are delivered: timers, presentation.
    virtual void tick() {}

    void finishLoad(Ad& ad, const std::optional<AdError>& error);
    // The full-screen ad went away; earned says whether it was watched to the end.
    void finishShow(Ad& ad, bool earned);

private:
    friend class Ad;
    friend class BannerView;
    friend class RewardedInterstitialAd;
    void post(std::shared_ptr<Ad> ad, std::function<void(Ad&)> event);
    void track(const std::shared_ptr<Ad>& ad);
    void beginLoad(Ad& ad);
    void beginShow(Ad& ad);
    void failToShow(Ad& ad, const AdError& error);

    CallbackQueue queue_;
    std::vector<std::weak_ptr<Ad>> ads_;
    std::shared_ptr<Ad> showing_;
    struct PendingRewardedInterstitial {
        std::shared_ptr<RewardedInterstitialAd> ad;
        RewardedInterstitialLoaded callback;
    };
    std::map<const Ad*, PendingRewardedInterstitial> pendingRewardedInterstitials_;
    bool initialized_ = false;
};

}  // namespace engine
