/*
 * Cycles through the wing sets of the truck numbered CurrentCarNo, showing one at a time. Each
 * step hides the old set, moves the index with wrap-around, shows the new set, stores the choice
 * and refreshes the labels. The order matters because these helpers work from CurrentWingNo, which
 * has to change between hiding and showing. Enabling the preview reloads the stored choice.
 */
#include "game/vehicle/WingsData.h"

#include "game/hub/GameplayHub.h"
#include "game/hub/StoredKeys.h"
#include "platform/core/game_object.h"
#include "platform/ui/graphics.h"

using namespace engine;

void WingsData::describe(TypeInfo<WingsData>& t) {
    t.field("CurrentCarNo", &WingsData::CurrentCarNo)
        .field("Wings", &WingsData::Wings)
        .field("WingNoText", &WingsData::WingNoText)
        .field("WingNameText", &WingsData::WingNameText)
        .field("CurrentWingNo", &WingsData::CurrentWingNo)
        .op("ActiveNextWing", &WingsData::ActiveNextWing)
        .op("ActivePreviousWing", &WingsData::ActivePreviousWing);
}

void WingsData::awake() {
    // The preview may wake before the controller of the same scene load does.
    if (GameplayHub* hub = GameplayHub::find()) {
        WingNoText = hub->wingNumberLabel();
        WingNameText = hub->wingNameLabel();
    }
}

void WingsData::onEnable() {
    CurrentWingNo = StoredKeys::Wings(CurrentCarNo).read();
    // Goes through the whole list, so sets left visible by the scene or an earlier choice are
    // hidden too.
    for (size_t i = 0; i < Wings.size(); ++i) show(static_cast<int>(i), static_cast<int>(i) == CurrentWingNo);
    showLabels();
}

void WingsData::show(int index, bool on) {
    // Lets callers pass an index outside the list, such as a stored choice that no longer fits it;
    // nothing is switched then.
    if (index < 0 || index >= static_cast<int>(Wings.size())) return;
    if (GameObject* set = Wings[index].get()) set->setActive(on);
}

void WingsData::store() {
    StoredKeys::Wings(CurrentCarNo).write(CurrentWingNo);
}

void WingsData::showLabels() {
    // The index counts from 0 and the label from 1, so index 2 reads as 3.
    if (UiText* number = WingNoText.get()) number->setText(std::to_string(CurrentWingNo + 1) + "/6");
    GameplayHub* hub = GameplayHub::find();
    if (UiText* name = WingNameText.get();
        name && hub && CurrentWingNo >= 0 && CurrentWingNo < static_cast<int>(hub->wingNames().size()))
        name->setText(hub->wingNames()[CurrentWingNo]);
}

void WingsData::ActiveNextWing() {
    show(CurrentWingNo, false);
    int last = static_cast<int>(Wings.size()) - 1;
    // With six sets last is 5, so 4 moves on to 5 and 5 wraps to 0.
    CurrentWingNo = CurrentWingNo >= last ? 0 : CurrentWingNo + 1;
    show(CurrentWingNo, true);
    store();
    showLabels();
}

void WingsData::ActivePreviousWing() {
    show(CurrentWingNo, false);
    int last = static_cast<int>(Wings.size()) - 1;
    // The same wrap backwards: with six sets, 0 goes to 5.
    CurrentWingNo = CurrentWingNo <= 0 ? last : CurrentWingNo - 1;
    show(CurrentWingNo, true);
    store();
    showLabels();
}
