#include "game/vehicle/WingsData.h"

#include "game/flow/canvas_handler.h"
#include "game/vehicle/ControlsSwitcher.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/settings_store.h"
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

namespace {

// The preview may wake before the controller of the same scene load does.
canvas_handler* controller() {
    if (canvas_handler::instance) return canvas_handler::instance;
    return Engine::current().findObjectOfType<canvas_handler>(true);
}

}  // namespace

void WingsData::awake() {
    if (canvas_handler* ch = controller()) {
        WingNoText = ch->WingNoText;
        WingNameText = ch->WingNameText;
    }
}

void WingsData::onEnable() {
    CurrentWingNo = Prefs::getInt(ControlsSwitcher::wingKey(CurrentCarNo), 0);
    for (size_t i = 0; i < Wings.size(); ++i) show(static_cast<int>(i), static_cast<int>(i) == CurrentWingNo);
    showLabels();
}

void WingsData::show(int index, bool on) {
    if (index < 0 || index >= static_cast<int>(Wings.size())) return;
    if (GameObject* set = Wings[index].get()) set->setActive(on);
}

void WingsData::store() {
    Prefs::setInt(ControlsSwitcher::wingKey(CurrentCarNo), CurrentWingNo);
}

void WingsData::showLabels() {
    if (UiText* number = WingNoText.get()) number->setText(std::to_string(CurrentWingNo + 1) + "/6");
    canvas_handler* ch = controller();
    if (UiText* name = WingNameText.get();
        name && ch && CurrentWingNo >= 0 && CurrentWingNo < static_cast<int>(ch->WingsNameString.size()))
        name->setText(ch->WingsNameString[CurrentWingNo]);
}

void WingsData::ActiveNextWing() {
    show(CurrentWingNo, false);
    int last = static_cast<int>(Wings.size()) - 1;
    CurrentWingNo = CurrentWingNo >= last ? 0 : CurrentWingNo + 1;
    show(CurrentWingNo, true);
    store();
    showLabels();
}

void WingsData::ActivePreviousWing() {
    show(CurrentWingNo, false);
    int last = static_cast<int>(Wings.size()) - 1;
    CurrentWingNo = CurrentWingNo <= 0 ? last : CurrentWingNo - 1;
    show(CurrentWingNo, true);
    store();
    showLabels();
}
