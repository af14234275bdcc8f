/*
 * Serves ad requests locally: a load succeeds or fails after a fixed wait, and a filled ad is tied
 * to one of the loaded games, taken in turn. Starting a load or a show only queues work, and tick
 * carries it out in a fixed order: loads, then a requested card, then banners, then the open card.
 * Banners and cards find their game through gameOf. The card's buttons and a loss of focus come
 * back as callbacks, and they share the hold times with the countdown.
 */
#include "platform/ads/desktop_ad_sdk.h"

#include <fmt/format.h>
#include <cmath>

#include "platform/audio/audio_listener.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/input/input_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphics.h"
#include "platform/ui/rect_transform.h"

namespace engine {

namespace {
// Over the game's panels; the consent form draws above this.
constexpr int kAdCanvasOrder = 1000;
}  // namespace

DesktopAdSdk::DesktopAdSdk(Engine& engine, HouseAdSettings settings)
    : engine_(engine), settings_(std::move(settings)), games_(loadHouseGames(settings_.gamesFile)) {
    // The card's buttons name their target by the string "HouseAdCard", so the type has to be
    // registered under it before a card is built.
    TypeRegistry::global().component<HouseAdCard>("HouseAdCard");
}

DesktopAdSdk::~DesktopAdSdk() = default;

// Matches by address alone and gives null when no entry fits. The result points into games_, which
// is filled once in the constructor, so it stays valid as long as the SDK.
const HouseGame* DesktopAdSdk::gameOf(const Ad& ad) const {
    for (const AdGame& known : gameOfAd_)
        if (known.address == &ad) return &games_[known.game];
    return nullptr;
}

void DesktopAdSdk::startLoad(Ad& ad) {
    loads_.push_back(
        PendingLoad{ad.shared_from_this(), Time::realtimeSinceStartup() + settings_.loadSeconds});
}

void DesktopAdSdk::startShow(Ad&) {
    // The card comes up at the next frame's start, so nothing the game does inside show() runs twice.
    presentPending_ = true;
}

void DesktopAdSdk::tick() {
    finishDueLoads();
    if (presentPending_) presentCard();
    if (bannersDirty_) rebuildBanners();
    if (cardObject_) updateCard();
}

GameObject& DesktopAdSdk::root() {
    if (!root_) {
        GameObject* go = engine_.createObject("HouseAds");
        go->addComponent<Canvas>()->sortOrder = kAdCanvasOrder;
        engine_.dontDestroyOnLoad(go);
        root_ = go;
        GameObject* banners = engine_.createObject("Banners", go);
        banners->addComponent<RectTransform>()->stretch();
        banners_ = banners;
    }
    return *root_;
}

void DesktopAdSdk::finishDueLoads() {
    double now = Time::realtimeSinceStartup();
    // Dead ads go before new entries come in: a new ad may get a dead one's address, and gameOf
    // would then find the old entry first.
    std::erase_if(gameOfAd_, [](const AdGame& entry) { return entry.ad.expired(); });
    auto due =
        std::partition(loads_.begin(), loads_.end(), [now](const PendingLoad& l) { return l.due > now; });
    // Due loads are moved out of loads_ first, so a load started while finishLoad runs can append
    // to loads_ without disturbing this loop.
    std::vector<PendingLoad> ready(std::make_move_iterator(due), std::make_move_iterator(loads_.end()));
    loads_.erase(due, loads_.end());
    for (auto& load : ready) {
        if (games_.empty() || settings_.noFill.count(load.ad->format())) {
            finishLoad(*load.ad, AdError{AdError::NoFill, "No fill."});
            continue;
        }
        // Recorded before finishLoad, so gameOf already knows the ad while the load is being
        // reported. With three games, filled loads get 0, 1, 2, 0 and so on.
        gameOfAd_.push_back({load.ad, load.ad.get(), nextGame_++ % games_.size()});
        finishLoad(*load.ad, std::nullopt);
    }
}

void DesktopAdSdk::rebuildBanners() {
    bannersDirty_ = false;
    root();
    GameObject& holder = *banners_;
    for (auto& child : holder.children()) engine_.destroy(child.get());
    for (BannerView* banner : visibleBanners())
        if (const HouseGame* game = gameOf(*banner)) buildHouseBanner(holder, *game, *banner);
}

void DesktopAdSdk::presentCard() {
    presentPending_ = false;
    Ad* ad = showing();
    const HouseGame* game = ad ? gameOf(*ad) : nullptr;
    if (!game) return;
    card_ = buildHouseCard(root(), *game, ad->format());
    card_.card->onClose = [this] { closeCard(); };
    card_.card->onResume = [this] { resumeCard(); };
    cardObject_ = card_.root;
    cardStarted_ = Time::realtimeSinceStartup();
    heldSeconds_ = 0;
    heldSince_ = -1;
    watched_ = false;
    // As a phone does when an ad activity comes up: the game loses focus (and pauses if it was being
    // played), and is silent. The card listens for focus only after this, its own doing.
    engine_.sendApplicationFocus(false);
    card_.card->onFocusLost = [this] { holdCard(); };
    listenerBefore_ = AudioListener::volume();
    AudioListener::setVolume(0);
    updateCard();
}

double DesktopAdSdk::watchedSeconds() const {
    const double now = Time::realtimeSinceStartup();
    // Started at 100, held 3 s earlier and again since 110: at 112 this gives 112 - 100 - 3 - 2 =
    // 7, and it stays 7 until the card resumes.
    return now - cardStarted_ - heldSeconds_ - (heldSince_ >= 0 ? now - heldSince_ : 0);
}

void DesktopAdSdk::holdCard() {
    // A second loss of focus must not restart a running hold, or its first part would count as
    // watched.
    if (!cardObject_ || heldSince_ >= 0) return;
    heldSince_ = Time::realtimeSinceStartup();
    card_.held->setActive(true);
    AudioListener::setVolume(0);
}

void DesktopAdSdk::resumeCard() {
    if (!cardObject_ || heldSince_ < 0) return;
    heldSeconds_ += Time::realtimeSinceStartup() - heldSince_;
    heldSince_ = -1;
    card_.held->setActive(false);
}

void DesktopAdSdk::updateCard() {
    auto* input = engine_.system<InputSystem>();
    const bool back = input && input->keyDown(Key::Escape);
    if (back) input->consumeKeyDown(Key::Escape);
    if (heldSince_ >= 0) {
        // Returning here keeps the press that resumes the card from also closing it.
        if (back) resumeCard();
        return;
    }
    double elapsed = watchedSeconds();
    if (showing() && showing()->format() == AdFormat::Interstitial) {
        double left = settings_.interstitialCloseSeconds - elapsed;
        bool closable = left <= 0;
        // Rounded up, so 3.8 s left reads "Close in 4" and 0 is never shown.
        card_.countdown->setText(closable ? ""
                                          : fmt::format("Close in {}", static_cast<int>(std::ceil(left))));
        if (closable != card_.close->activeSelf()) card_.close->setActive(closable);
    } else {
        double left = settings_.rewardedSeconds - elapsed;
        watched_ = left <= 0;
        card_.progress->setFillAmount(static_cast<float>(elapsed / settings_.rewardedSeconds));
        card_.countdown->setText(watched_ ? "Reward earned"
                                          : fmt::format("Reward in {} s", static_cast<int>(std::ceil(left))));
    }
    if (back && card_.close->activeSelf()) closeCard();
}

void DesktopAdSdk::closeCard() {
    if (!cardObject_) return;
    engine_.destroy(cardObject_.get());
    cardObject_ = nullptr;
    card_ = {};
    // Unless the game set its own volume meanwhile.
    if (AudioListener::volume() == 0) AudioListener::setVolume(listenerBefore_);
    engine_.sendApplicationFocus(true);
    // Comes last, with the card's state cleared, so a show started from here begins afresh at a
    // later tick.
    if (Ad* ad = showing()) finishShow(*ad, watched_);
}

}  // namespace engine
