#pragma once
// The player's coins: the one place that reads the stored balance, pays into it (saturating at the
// int32 limit rather than wrapping), stores it and shows it on the menu's and the driving display's
// labels. Coin pick-ups (payCoins) and mission rewards (payReward) both end here.
#include <string>

#include "platform/core/ref.h"
#include "platform/core/reflection.h"

namespace engine {
class UiText;
}

class Coins {
public:
    static constexpr int kPickUp = 25;           // coins a coin pick-up pays
    static constexpr int kPickUpExtraFuel = 50;  // coins it pays while a rewarded extra tank burns

    engine::Ref<engine::UiText> CashText;          // the main menu's balance
    engine::Ref<engine::UiText> CashTextGamePlay;  // the driving display's balance

    static void describe(engine::TypeInfo<Coins>& t);

    static int balance();
    // Adds amount (negative to spend), stores the new balance and shows it; 0 just shows it.
    void pay(int amount);
    void UpdateCash(int amount) { pay(amount); }
    std::string shown() const;  // the driving display's label
};
