#pragma once
// What the mission end window pays and shows after the report has been paid. Once the window is
// seen uncovered (no ad card or advert notice over it), the reward counts up into the coin balance
// with a coin sound, and a win throws confetti; a loss gets a calm card with nothing to double.
// "2× COINS" pays the mission's reward once more and "GET COINS" a fixed bonus, each only for a
// rewarded video watched to its end and each once per window. Lives on the end window's object.
//
// Scene fields:
//   Title, Note      the window's title line and the line under it
//   ResultBadge, ResultIcon  the disc over the card and its icon: a star for a win, a cross for a
//                    loss, so the result reads without its colour
//   Reward, Balance  the reward and coin balance labels that count up
//   DoubleButton, BonusButton  the two video buttons
//   Confetti         the object the confetti pieces fall in (the window's full-screen root)
//   Covers           objects that hide the window while shown (the advert notice)
//   Source, CoinClip the sound source and the clip played while coins count
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace engine {
class AudioSource;
class UiIcon;
class UiImage;
class UiText;
}  // namespace engine

class EndWindowRewards : public engine::Component {
public:
    static constexpr int kBonusCoins = 25;
    static constexpr float kCountSeconds = 1.2f;     // however many coins, real seconds
    static constexpr float kConfettiSeconds = 2.5f;  // real seconds
    static constexpr int kConfettiPieces = 48;

    engine::Ref<engine::UiText> Title;
    engine::Ref<engine::UiText> Note;
    engine::Ref<engine::UiImage> ResultBadge;
    engine::Ref<engine::UiIcon> ResultIcon;
    engine::Ref<engine::UiText> Reward;
    engine::Ref<engine::UiText> Balance;
    engine::Ref<engine::GameObject> DoubleButton;
    engine::Ref<engine::GameObject> BonusButton;
    engine::Ref<engine::GameObject> Confetti;
    std::vector<engine::Ref<engine::GameObject>> Covers;
    engine::Ref<engine::AudioSource> Source;
    std::string CoinClip = "pickup";

    static void describe(engine::TypeInfo<EndWindowRewards>& t);

    // The title's colour and the badge's icon for a win and for a loss.
    struct ResultLook {
        engine::Color color;
        const char* icon;
    };
    static ResultLook lookOf(bool won);

    // The report has been paid (reward coins on a win) and the window is about to open.
    void open(bool won, int reward);
    // The two buttons, after the controller's click.
    void DoubleCoins();
    void GetCoins();
    // The ad manager's reward for a video asked for here.
    void rewardWatched();

    bool counting() const { return countFrom_ != countTo_ && countStarted_ >= 0; }
    int balanceShown() const { return shownBalance_; }

    void update() override;

private:
    enum class Offer { None, Double, Bonus };
    void askForVideo(Offer offer);
    void pay(int coins);
    bool covered() const;
    void startConfetti();
    void moveConfetti(float t);
    void placeOffers();

    bool won_ = false;
    int reward_ = 0;
    bool seen_ = false;  // the count-up has started on an uncovered window
    int countFrom_ = 0, countTo_ = 0, shownBalance_ = 0;
    double countStarted_ = -1;
    int coinSounds_ = 0;
    Offer asked_ = Offer::None;
    bool doubled_ = false, bonusPaid_ = false;
    struct Piece {
        engine::GameObject* object;
        float x, y, vx, vy;
    };
    std::vector<Piece> pieces_;
    double confettiStarted_ = -1;
    std::optional<std::array<float, 2>> offersX_;  // the two coin offers' places side by side
};
