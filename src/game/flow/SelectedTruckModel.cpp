#include "game/flow/SelectedTruckModel.h"

#include "game/hub/StoredKeys.h"
#include "platform/core/game_object.h"

using namespace engine;

void SelectedTruckModel::describe(TypeInfo<SelectedTruckModel>& t) {
    t.field("Models", &SelectedTruckModel::Models);
}

void SelectedTruckModel::onEnable() {
    int selected = StoredKeys::PlayerNo.read();
    // A stored number the game does not have shows the first truck, as the play routine drives it.
    if (selected < 0 || selected >= static_cast<int>(Models.size())) selected = 0;
    for (size_t i = 0; i < Models.size(); ++i)
        if (GameObject* model = Models[i].get()) model->setActive(static_cast<int>(i) == selected);
    // The model wears the wing set chosen for its truck, as the truck does when it flies.
    GameObject* model = selected < static_cast<int>(Models.size()) ? Models[selected].get() : nullptr;
    GameObject* wings = model ? model->findChild("Wings") : nullptr;
    if (!wings) return;
    int chosen = StoredKeys::Wings(selected).read();
    for (size_t i = 0; i < wings->childCount(); ++i) wings->child(i)->setActive(static_cast<int>(i) == chosen);
}
