/*
 * Copies a panel's shown state onto another object in each late update, switching the target only
 * when the two differ.
 */
#include "game/world/ShowWithPanel.h"

#include "platform/core/game_object.h"

void ShowWithPanel::describe(engine::TypeInfo<ShowWithPanel>& t) {
    t.field("Panel", &ShowWithPanel::Panel);
    t.field("Target", &ShowWithPanel::Target);
    t.field("ownSwitch", &ShowWithPanel::ownSwitch);
}

void ShowWithPanel::lateUpdate() {
    if (!Panel || !Target) return;
    // For a panel switched on under a hidden parent, ownSwitch gives true and the default gives
    // false.
    bool shown = ownSwitch ? Panel->activeSelf() : Panel->activeInHierarchy();
    if (Target->activeSelf() != shown) Target->setActive(shown);
}
