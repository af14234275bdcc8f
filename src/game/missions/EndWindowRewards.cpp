/*
 * Runs the mission end window's money display: open resets it for a win or a loss, and update
 * waits until nothing covers the window, then drives the count-up and the confetti from real time.
 * A video button records its offer and asks the ad manager for a video; rewardWatched later pays
 * that offer and restarts the count from the balance on screen. The mission's coins must be in the
 * stored balance before open is called, because the starting figure is worked out backwards from
 * it.
 */
#include "game/missions/EndWindowRewards.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "game/ads/AdmobManager.h"
#include "game/hub/GameplayHub.h"
#include "game/hub/StoredKeys.h"
#include "platform/ads/ad_sdk.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/ui/graphics.h"
#include "platform/ui/icons.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_build.h"

using namespace engine;

namespace {

const Color kConfettiColors[] = {Color::hex("#FF7A00"), Color::hex("#F4C430"), Color::hex("#4CC9F0"),
                                 Color::hex("#7CFC9A"), Color::hex("#E63946"), Color::hex("#FFFFFF")};
constexpr float kCoinSoundsPerSecond = 10;

void show(const Ref<GameObject>& go, bool shown) {
    if (GameObject* g = go.get()) g->setActive(shown);
}
void write(const Ref<UiText>& label, const std::string& text) {
    if (UiText* l = label.get()) l->setText(text);
}

}  // namespace

void EndWindowRewards::describe(TypeInfo<EndWindowRewards>& t) {
    t.field("Title", &EndWindowRewards::Title)
        .field("Note", &EndWindowRewards::Note)
        .field("ResultBadge", &EndWindowRewards::ResultBadge)
        .field("ResultIcon", &EndWindowRewards::ResultIcon)
        .field("Reward", &EndWindowRewards::Reward)
        .field("Balance", &EndWindowRewards::Balance)
        .field("DoubleButton", &EndWindowRewards::DoubleButton)
        .field("BonusButton", &EndWindowRewards::BonusButton)
        .field("Confetti", &EndWindowRewards::Confetti)
        .field("Covers", &EndWindowRewards::Covers)
        .field("Source", &EndWindowRewards::Source)
        .field("CoinClip", &EndWindowRewards::CoinClip);
}

EndWindowRewards::ResultLook EndWindowRewards::lookOf(bool won) {
    // A loss is calm, no alarm red; a soft blue, as a yellow read like the win's green to players who
    // tell red from green apart poorly.
    return won ? ResultLook{Color::hex("#7CFC9A"), "star"} : ResultLook{Color::hex("#8EC5FF"), "close"};
}

void EndWindowRewards::open(bool won, int reward) {
    won_ = won;
    reward_ = won ? reward : 0;
    seen_ = false;
    doubled_ = bonusPaid_ = false;
    asked_ = Offer::None;
    countTo_ = StoredKeys::Cash.read();
    // The reward is already in the stored balance, so it is taken off again for the start: with 60
    // stored and a reward of 50, the label starts at 10 and counts to 60.
    countFrom_ = shownBalance_ = countTo_ - reward_;
    countStarted_ = -1;
    write(Balance, std::to_string(shownBalance_));
    if (won) write(Reward, "0");
    const ResultLook look = lookOf(won);
    if (UiText* t = Title.get()) t->color = look.color;
    if (UiImage* badge = ResultBadge.get()) badge->color = look.color;
    if (UiIcon* icon = ResultIcon.get()) icon->icon = look.icon;
    write(Note, won ? "The city is safer. Your reward:" : "The truck is back on land. No reward this time.");
    show(DoubleButton, won);  // nothing to double on a loss
    show(BonusButton, true);
    placeOffers();
    // Pieces of an earlier burst may still be falling if the window opens again soon.
    for (Piece& p : pieces_) Engine::current().destroy(p.object);
    pieces_.clear();
    confettiStarted_ = -1;
}

bool EndWindowRewards::covered() const {
    if (auto* ads = Engine::current().services().get<AdSdk>(); ads && ads->showing()) return true;
    return std::any_of(Covers.begin(), Covers.end(),
                       [](const Ref<GameObject>& c) { return c && c->activeInHierarchy(); });
}

void EndWindowRewards::update() {
    const double now = Time::realtimeSinceStartup();
    // Happens once per opening: a cover that comes back later neither stops the count nor brings a
    // second burst.
    if (!seen_ && !covered()) {
        seen_ = true;
        countStarted_ = now;
        if (won_) startConfetti();
    }
    if (countStarted_ >= 0) {
        const float t = std::min(1.0f, static_cast<float>(now - countStarted_) / kCountSeconds);
        // Halfway from 10 to 60 this gives 10 + 25 = 35, and the reward label below reads 50 - (60
        // - 35) = 25. Both labels come from the same rounded figure, so they move in step.
        const int shown = countFrom_ + static_cast<int>(std::lround((countTo_ - countFrom_) * t));
        if (shown != shownBalance_ || t >= 1) {
            shownBalance_ = shown;
            write(Balance, std::to_string(shown));
            if (reward_ > 0) write(Reward, std::to_string(reward_ - (countTo_ - shown)));
        }
        const int sounds = static_cast<int>(t * kCountSeconds * kCoinSoundsPerSecond);
        // Up to 12 sounds over the 1.2 seconds, however many coins. The loop catches up after a
        // slow frame, and a count with nothing to add stays silent.
        for (; countTo_ != countFrom_ && coinSounds_ < sounds; ++coinSounds_)
            if (AudioSource* s = Source.get()) s->playOneShot(CoinClip, 0.6f);
        if (t >= 1) {
            countStarted_ = -1;
            // Level ends make counting() false and give the next payment a fresh start.
            countFrom_ = countTo_;
            coinSounds_ = 0;
        }
    }
    if (confettiStarted_ >= 0) moveConfetti(static_cast<float>(now - confettiStarted_));
}

void EndWindowRewards::DoubleCoins() {
    if (won_ && !doubled_) askForVideo(Offer::Double);
}

void EndWindowRewards::GetCoins() {
    if (!bonusPaid_) askForVideo(Offer::Bonus);
}

void EndWindowRewards::askForVideo(Offer offer) {
    // The stored key says just that a coin offer is due; asked_ remembers which of the two buttons
    // it was.
    asked_ = offer;
    // The manager pays the one reward whose key is set; the garage and the fuel take precedence.
    StoredKeys::AdForCar.write(0);
    StoredKeys::AdForFuel.write(0);
    StoredKeys::AdForCoins.write(1);
    if (AdmobManager::instance) AdmobManager::instance->ShowRewardBasedVideo();
}

void EndWindowRewards::rewardWatched() {
    // Cleared as it is read, so a second call without a new request pays nothing.
    const Offer offer = std::exchange(asked_, Offer::None);
    StoredKeys::AdForCoins.write(0);
    if (offer == Offer::Double && !doubled_) {
        doubled_ = true;
        show(DoubleButton, false);
        pay(reward_);
    } else if (offer == Offer::Bonus && !bonusPaid_) {
        bonusPaid_ = true;
        show(BonusButton, false);
        pay(kBonusCoins);
    }
    placeOffers();
}

// The coin offers stand side by side; one left alone stands in the middle of the card.
void EndWindowRewards::placeOffers() {
    GameObject *twice = DoubleButton.get(), *bonus = BonusButton.get();
    auto* a = twice ? twice->getComponent<RectTransform>() : nullptr;
    auto* b = bonus ? bonus->getComponent<RectTransform>() : nullptr;
    if (!a || !b) return;
    // The designed places are read on the first call, before anything is moved; a later reading
    // could find the 0 written below and lose them.
    if (!offersX_) offersX_ = std::array<float, 2>{a->anchoredPosition.x, b->anchoredPosition.x};
    // Each button's own switch is what counts here, since the window around them may still be
    // hidden when open runs.
    const bool both = twice->activeSelf() && bonus->activeSelf();
    a->anchoredPosition.x = both ? (*offersX_)[0] : 0;
    b->anchoredPosition.x = both ? (*offersX_)[1] : 0;
}

void EndWindowRewards::pay(int coins) {
    // Must come before the stored balance is read below, or the count would miss these coins.
    if (GameplayHub* hub = GameplayHub::current()) hub->payCoins(coins);
    reward_ += coins;
    // A payment during a count carries on from the figure shown: at 35 on the way to 60, 25 more
    // coins make the target 85 and the total reward 75, so the reward label stays at 75 - (85 -
    // 35) = 25 and climbs from there.
    countFrom_ = shownBalance_;
    countTo_ = StoredKeys::Cash.read();
    countStarted_ = Time::realtimeSinceStartup();
    coinSounds_ = 0;
}

void EndWindowRewards::startConfetti() {
    GameObject* holder = Confetti.get();
    if (!holder) return;
    // Seeded from the target balance, so the same balance throws the same burst.
    std::minstd_rand dice(static_cast<unsigned>(countTo_) * 7919u +
                          17u);  // the game's own random stays untouched
    auto roll = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(dice); };
    for (int i = 0; i < kConfettiPieces; ++i) {
        const float side = roll(10, 18);
        GameObject* go = uiNode(*holder, "Confetti", UiPlace::at({0.5f, 0.5f}, {0, 0}, {side, side * 0.6f}));
        uiPanel(*go, kConfettiColors[i % std::size(kConfettiColors)], 2);
        // In radians, about 20 to 160 degrees, so each piece starts with some upward speed.
        const float angle = roll(0.35f, 2.8f);  // upwards, fanned out
        const float speed = roll(380, 760);
        pieces_.push_back(
            {go, roll(-40, 40), roll(-20, 40), std::cos(angle) * speed, std::sin(angle) * speed});
    }
    confettiStarted_ = Time::realtimeSinceStartup();
    moveConfetti(0);
}

// Thrown up from the card's middle, falling under gravity, gone after a few seconds.
void EndWindowRewards::moveConfetti(float t) {
    if (t >= kConfettiSeconds) {
        // Objects and list go together, as the list holds plain pointers that must not outlive the
        // pieces.
        for (Piece& p : pieces_) Engine::current().destroy(p.object);
        pieces_.clear();
        confettiStarted_ = -1;
        return;
    }
    constexpr float kGravity = 900;
    for (Piece& p : pieces_)
        if (auto* rt = p.object->getComponent<RectTransform>()) {
            // The piece's own sideways speed shifts the phase, so that the pieces don't swing in
            // unison.
            const float sway = std::sin(t * 6 + p.vx) * 12;
            // Worked out from the launch values and the elapsed time, not step by step, so the
            // frame rate doesn't change the path. A piece launched upwards at 720 peaks after 0.8
            // seconds, 288 above its start.
            rt->anchoredPosition = {p.x + p.vx * t + sway, p.y + p.vy * t - 0.5f * kGravity * t * t};
        }
}
