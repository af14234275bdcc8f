#pragma once
// The main menu's showcase: of the trucks' models below it, shows the one the player has selected
// each time the menu brings it back, with the wing set chosen for that truck.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflection.h"

class SelectedTruckModel : public engine::Component {
public:
    static void describe(engine::TypeInfo<SelectedTruckModel>& t);

    std::vector<engine::Ref<engine::GameObject>> Models;  // by truck number

    void onEnable() override;
};
