#pragma once
// The game's one contact with the ad SDK: banners, interstitials, rewarded videos and rewarded
// interstitials, each in three slots (0, 1, 2) with their own unit, so a used or failed slot can be
// replaced while another is still ready. A static counter per format names the slot the next request
// fills. It lives for the whole run (the first copy survives scene loads; later copies destroy
// themselves), its display routines wait real time (they run while the game is paused), and an
// earned reward reaches the gameplay controller's RewardForCar or RewardedFuel by name.
//
// Designer fields:
//   ANDROID_BannerId0..2, ANDROID_InterstitialId0..2, ANDROID_RewardedIdMy0..2,
//   ANDROID_RewardedInterstitialId0..2   ad unit of each slot
//   bannerAdsize         size of the plain banner request (BannerAdSizes)
//   bannerAdPosition     its anchor: 0 top, 1 bottom, 2 top-left, 3 top-right, 4 bottom-left,
//                        5 bottom-right, 6 centre
//   loadBannerInStart    request a banner at start when consent was given in an earlier run
//   testAds              the ad network's published test units instead of the slot units (not for
//                        the custom-size banner and the rewarded interstitial, which keep theirs)
//   congratesPanel, RewardcongratesPanel   the panels CongratesPanel (4 s) and RwardCongratesPanel
//                        (6 s) show; children of the manager, so they live as long as it does
#include <memory>
#include <string>

#include "platform/ads/ad_sdk.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflection.h"

enum class BannerAdSizes {
    StandardBanner_320x50 = 0,
    LargeBanner_320x100 = 1,
    IABMediumRectangle_300x250 = 2,
    IABBanner_468x60 = 3,
    Leaderboard_728x90 = 4,
    SmartBanner = 5,
};

class AdmobManager : public engine::Component {
public:
    static inline engine::Ref<AdmobManager> instance;  // the live one; none once it has left the scene
    // The slot the next request of each format fills; program-wide, 0 when the program starts.
    static int bannerNo;
    static int intersNo;
    static int rewardBasedVideoNo;
    static int rewardInterBasedVideoNo;

    // The ad network's published test units.
    static constexpr const char* kTestBannerId = "ca-app-pub-3940256099942544/6300978111";
    static constexpr const char* kTestInterstitialId = "ca-app-pub-3940256099942544/1033173712";
    static constexpr const char* kTestRewardedId = "ca-app-pub-3940256099942544/5224354917";
    // Real seconds before a failed banner is asked for again: doubled after each failure in a row,
    // back to the first after one loads.
    static constexpr double kBannerRetryFirst = 1;
    static constexpr double kBannerRetryLongest = 60;

    static void describe(engine::TypeInfo<AdmobManager>& t);

    std::string ANDROID_BannerId0, ANDROID_BannerId1, ANDROID_BannerId2;
    std::string ANDROID_InterstitialId0, ANDROID_InterstitialId1, ANDROID_InterstitialId2;
    std::string ANDROID_RewardedIdMy0, ANDROID_RewardedIdMy1, ANDROID_RewardedIdMy2;
    std::string ANDROID_RewardedInterstitialId0, ANDROID_RewardedInterstitialId1,
        ANDROID_RewardedInterstitialId2;
    BannerAdSizes bannerAdsize = BannerAdSizes::StandardBanner_320x50;
    engine::AdPosition bannerAdPosition = engine::AdPosition::Bottom;
    bool loadBannerInStart = true;
    bool testAds = false;
    engine::Ref<engine::GameObject> congratesPanel;
    engine::Ref<engine::GameObject> RewardcongratesPanel;

    // The stored "npa", read once at start: sent with every banner, interstitial and rewarded request.
    int NpaValue = 1;
    std::shared_ptr<engine::BannerView> bannerView0, bannerView1, bannerView2;
    std::shared_ptr<engine::InterstitialAd> interstitial0, interstitial1, interstitial2;
    std::shared_ptr<engine::RewardedAd> rewardBasedVideo0, rewardBasedVideo1, rewardBasedVideo2;
    std::shared_ptr<engine::RewardedInterstitialAd> rewardedInterstitialAd0, rewardedInterstitialAd1,
        rewardedInterstitialAd2;

    void awake() override;
    void start() override;

    void ShowInterstitial();
    void RequestInterstitial(bool showInstantly);
    void RequestBanner();
    void RequestBanner(engine::Vec2 custom_BannerSize, engine::Vec2 custom_BannerPos);
    void RequestBanner(engine::AdSize BannerSize, engine::AdPosition BannerPos, bool Hide);
    void ShowBannerAd();
    void HideBannerAd();
    void DestroyBannerAd();
    void ShowRewardBasedVideo();
    void RequestRewardedVideo();
    void RegisterRewardEvents();
    bool IsVideoAdReady0() const { return loaded(rewardBasedVideo0); }
    bool IsVideoAdReady1() const { return loaded(rewardBasedVideo1); }
    bool IsVideoAdReady2() const { return loaded(rewardBasedVideo2); }
    void RequestRewardedInterstitialVideo();
    void ShowRewardedInterstitialAd();
    void AllRewardsOnWatchingRewardedAds();

    engine::Routine wait_advert0() { return wait_advert(0); }
    engine::Routine wait_advert1() { return wait_advert(1); }
    engine::Routine wait_advert2() { return wait_advert(2); }
    engine::Routine RwardCongratesPanel();
    engine::Routine CongratesPanel();

    // The request every banner, interstitial and rewarded-video load sends: "npa" = NpaValue.
    engine::AdRequest adRequest() const;

private:
    template <class Ad>
    static bool loaded(const std::shared_ptr<Ad>& ad) {
        return ad && ad->isLoaded();
    }
    engine::Routine wait_advert(int slot);
    engine::Routine showPanelFor(engine::Ref<engine::GameObject> panel, double seconds);
    // Requests a banner in slot bannerNo, from a view create() makes for the given unit.
    void requestBannerWith(
        bool useTestUnit,
        const std::function<std::shared_ptr<engine::BannerView>(const std::string&)>& create);
    void subscribeBanner(engine::BannerView& banner);
    engine::Routine retryBanner(double seconds);
    void subscribeRewardedInterstitial(engine::RewardedInterstitialAd& ad);
    // Shows the first slot that holds a rewarded interstitial; false when none does.
    bool showHeldRewardedInterstitial();
    void grantReward(const char* operation);

    double bannerRetryDelay_ = kBannerRetryFirst;
    bool bannerRetryWaiting_ = false;
    // A handler that does nothing once the manager has gone.
    template <class... A, class F>
    std::function<void(A...)> guarded(F handler);
};
