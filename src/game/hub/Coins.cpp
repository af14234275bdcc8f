/*
 * Keeps the stored balance and both labels in step by sending each change through pay.
 */
#include "game/hub/Coins.h"

#include "game/hub/StoredKeys.h"
#include "platform/core/math.h"
#include "platform/ui/graphics.h"

void Coins::describe(engine::TypeInfo<Coins>& t) {
    t.field("CashText", &Coins::CashText)
        .field("CashTextGamePlay", &Coins::CashTextGamePlay)
        .op("UpdateCash", &Coins::UpdateCash);
}

int Coins::balance() {
    return StoredKeys::Cash.read();
}

void Coins::pay(int amount) {
    // Near the limit, 2147483600 plus 100 gives 2147483647.
    const int cash = engine::saturatingAdd(balance(), amount);
    StoredKeys::Cash.write(cash);
    for (const auto& label : {CashText, CashTextGamePlay})
        if (engine::UiText* l = label.get()) l->setText(std::to_string(cash));
}

// Reads the label, not the store, and is empty without a label.
std::string Coins::shown() const {
    engine::UiText* label = CashTextGamePlay.get();
    return label ? label->text() : std::string();
}
