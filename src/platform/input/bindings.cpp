/*
 * Holds the default keys and gamepad button of each action, and the tests that tell which keys are
 * gamepad buttons and which may be bound. The table is built on first use and shared by reference,
 * so pointers from defaultBinding stay valid afterwards.
 */
#include "platform/input/bindings.h"

#include <algorithm>

namespace engine {

const std::vector<ActionBinding>& defaultBindings() {
    // A key may serve several actions: Space works both the hand brake and the booster.
    static const std::vector<ActionBinding> table = {
        {actions::kAccelerate, {Key::Up, Key::W}, std::nullopt},
        {actions::kBrake, {Key::Down, Key::S}, std::nullopt},
        {actions::kSteerLeft, {Key::Left, Key::A}, std::nullopt},
        {actions::kSteerRight, {Key::Right, Key::D}, std::nullopt},
        {actions::kHandBrake, {Key::Space}, Key::PadA},
        {actions::kBooster, {Key::Space}, Key::PadRightShoulder},
        {actions::kFly, {Key::F}, Key::PadY},
        {actions::kCamera, {Key::C}, Key::PadX},
        {actions::kRobot, {Key::R}, Key::PadLeftShoulder},
        {actions::kFire, {Key::K}, std::nullopt},
        {actions::kAim, {}, std::nullopt},
        {actions::kGarage, {Key::G}, std::nullopt},
        {actions::kBack, {Key::Escape}, Key::PadBack},
    };
    return table;
}

// Needs the exact name, case included, and gives null for an unknown one.
const ActionBinding* defaultBinding(std::string_view action) {
    const auto& table = defaultBindings();
    auto it =
        std::find_if(table.begin(), table.end(), [&](const ActionBinding& b) { return b.action == action; });
    return it == table.end() ? nullptr : &*it;
}

// A range test, so it relies on the gamepad buttons standing together in Key.
bool isPadKey(Key key) {
    return key >= Key::PadA && key <= Key::PadRight;
}

bool isBindableKey(Key key) {
    return key != Key::Count && !isPadKey(key) && key != Key::Escape && key != Key::F11;
}

}  // namespace engine
