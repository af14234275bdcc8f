#pragma once
// What the desktop ad SDK draws: house ads of invented games, read from assets/ads/house_ads.json,
// as banners at their anchor and size and as full-screen cards over the game.
#include <functional>
#include <string>
#include <vector>

#include "platform/ads/ad_sdk.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflection.h"

namespace engine {

class UiImage;
class UiText;

struct HouseGame {
    std::string name;
    std::string tagline;
    std::string action;  // the call to action on the ad
    std::string icon;    // one of the UI's icon names
    Color color;
    Color accent;
};

// The games of a house-ad file, read through the asset reader (a relative path is under the asset
// root, inside the APK on Android): none (and a log line naming the file) when it cannot be read, and
// none without a word for no file at all. An entry with a missing name, a field of the wrong type or a
// bad colour is skipped with a log line naming the file and the entry.
std::vector<HouseGame> loadHouseGames(const std::string& file);

// The full-screen card's close button calls CloseAd; the back key does the same through the SDK.
// Losing focus while it shows holds it (onFocusLost), until the player presses Continue (ResumeAd).
class HouseAdCard : public Component {
public:
    std::function<void()> onClose;
    std::function<void()> onFocusLost;
    std::function<void()> onResume;

    static void describe(TypeInfo<HouseAdCard>& t) {
        t.op("CloseAd", &HouseAdCard::CloseAd).op("ResumeAd", &HouseAdCard::ResumeAd);
    }
    void CloseAd() {
        if (onClose) onClose();
    }
    void ResumeAd() {
        if (onResume) onResume();
    }
    void onApplicationFocus(bool focused) override {
        if (!focused && onFocusLost) onFocusLost();
    }
};

// The parts of a card that change while it shows.
struct HouseCardView {
    GameObject* root = nullptr;
    HouseAdCard* card = nullptr;
    UiText* countdown = nullptr;  // "Close in 3" (interstitial) or "Reward in 12 s" (rewarded)
    GameObject* close = nullptr;  // the close button
    UiImage* progress = nullptr;  // rewarded formats: how much has been watched
    GameObject* held = nullptr;   // "PAUSED" over the whole card while focus was lost, with Continue
};

// A banner object under parent (a full-window canvas object), placed as the banner asks.
GameObject* buildHouseBanner(GameObject& parent, const HouseGame& game, const BannerView& banner);
HouseCardView buildHouseCard(GameObject& parent, const HouseGame& game, AdFormat format);

}  // namespace engine
