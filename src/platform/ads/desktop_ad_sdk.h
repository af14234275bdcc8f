#pragma once
// The desktop's ad SDK: serves house ads of invented games, with no network, drawn in the game
// window. A banner appears at its anchor and size once loaded; an interstitial is a full-screen card
// whose close button appears after a short countdown; a rewarded video (and a rewarded interstitial)
// is a full-screen card that counts down and earns its reward only when watched to the end; its close
// button works from the start, and closing early earns nothing. The back key closes a card as its
// close button does (and never reaches the game while a card is up).
//
// While a card is up the game is told it lost focus (as an ad activity on a phone does), so a game
// being driven pauses behind it, and the listener is silent; both come back when it closes. When the
// window itself loses focus while a card is up, the card holds: its countdown stops, and goes on
// only once the player presses Continue (or the back key).
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/ads/ad_sdk.h"
#include "platform/ads/house_ad_view.h"
#include "platform/core/ref.h"

namespace engine {

class Engine;

struct HouseAdSettings {
    std::string gamesFile;                // an asset path: "ads/house_ads.json"
    double loadSeconds = 1;               // how long every load takes, in real seconds
    std::set<AdFormat> noFill;            // formats whose loads fail with "no fill"
    double interstitialCloseSeconds = 5;  // until an interstitial's close button appears
    double rewardedSeconds = 15;          // how long a rewarded ad must be watched
};

class DesktopAdSdk final : public AdSdk {
public:
    DesktopAdSdk(Engine& engine, HouseAdSettings settings);
    ~DesktopAdSdk() override;

    const HouseAdSettings& settings() const { return settings_; }
    // The house game the card or banner of that ad shows.
    const HouseGame* gameOf(const Ad& ad) const;

private:
    void startLoad(Ad& ad) override;
    void startShow(Ad& ad) override;
    void bannersChanged() override { bannersDirty_ = true; }
    void tick() override;

    GameObject& root();
    void finishDueLoads();
    void rebuildBanners();
    void presentCard();
    void updateCard();
    void closeCard();
    void holdCard();
    void resumeCard();
    double watchedSeconds() const;

    struct PendingLoad {
        std::shared_ptr<Ad> ad;
        double due;
    };
    Engine& engine_;
    HouseAdSettings settings_;
    std::vector<HouseGame> games_;
    size_t nextGame_ = 0;
    // The house game each loaded ad shows, until the ad is gone.
    struct AdGame {
        std::weak_ptr<const Ad> ad;
        const Ad* address;
        size_t game;
    };
    std::vector<AdGame> gameOfAd_;
    std::vector<PendingLoad> loads_;
    Ref<GameObject> root_;
    Ref<GameObject> banners_;
    bool bannersDirty_ = false;

    bool presentPending_ = false;
    HouseCardView card_;
    Ref<GameObject> cardObject_;
    double cardStarted_ = 0;
    double heldSeconds_ = 0;  // real time the card spent held, not counted as watched
    double heldSince_ = -1;   // while held: when it began
    bool watched_ = false;
    float listenerBefore_ = 1;
};

}  // namespace engine
