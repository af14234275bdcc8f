#include "game/world/ShowWithPanel.h"

#include "platform/core/game_object.h"

void ShowWithPanel::describe(engine::TypeInfo<ShowWithPanel>& t) {
    t.field("Panel", &ShowWithPanel::Panel);
    t.field("Target", &ShowWithPanel::Target);
}

void ShowWithPanel::lateUpdate() {
    if (!Panel || !Target) return;
    bool shown = Panel->activeInHierarchy();
    if (Target->activeSelf() != shown) Target->setActive(shown);
}
