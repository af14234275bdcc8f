/*
 * Holds the default keys and gamepad buttons of the actions, and the rules for classing keys and
 * for naming them on screen. defaultBinding() searches the table that defaultBindings() builds.
 * keyLabel() sends gamepad buttons to padLabel() and spells the other keys itself; both start from
 * keyName(), so a label follows from the key's name unless padLabel() lists the button.
 */
#include "platform/input/bindings.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {

const std::vector<ActionBinding>& defaultBindings() {
    // Built on the first call and kept until the program ends, so the pointers defaultBinding()
    // gives into it stay valid.
    static const std::vector<ActionBinding> table = {
        {actions::kAccelerate, {Key::Up, Key::W}, std::nullopt},
        {actions::kBrake, {Key::Down, Key::S}, std::nullopt},
        {actions::kSteerLeft, {Key::Left, Key::A}, std::nullopt},
        {actions::kSteerRight, {Key::Right, Key::D}, std::nullopt},
        {actions::kHandBrake, {Key::Space}, Key::PadA},
        // Not Space: in flight the hand brake is the air brake, and boosting must not brake.
        {actions::kBooster, {Key::LeftShift}, Key::PadRightShoulder},
        {actions::kFly, {Key::F}, Key::PadY},
        {actions::kCamera, {Key::C}, Key::PadX},
        {actions::kRobot, {Key::R}, Key::PadLeftShoulder},
        // On foot the triggers aim and spray; in the truck the same triggers are the pedals.
        {actions::kFire, {Key::K}, Key::PadRightTrigger},
        {actions::kAim, {Key::E}, Key::PadLeftTrigger},
        {actions::kGarage, {Key::G}, Key::PadB},
        {actions::kReset, {Key::T}, Key::PadLeftStick},
        {actions::kBack, {Key::Escape}, Key::PadBack},
        // Around K, which sprays: the view turns while the water runs.
        {actions::kLookLeft, {Key::J}, std::nullopt},
        {actions::kLookRight, {Key::L}, std::nullopt},
        {actions::kLookUp, {Key::I}, std::nullopt},
        {actions::kLookDown, {Key::M}, std::nullopt},
    };
    return table;
}

const ActionBinding* defaultBinding(std::string_view action) {
    const auto& table = defaultBindings();
    auto it =
        std::find_if(table.begin(), table.end(), [&](const ActionBinding& b) { return b.action == action; });
    return it == table.end() ? nullptr : &*it;
}

bool isPadKey(Key key) {
    // Relies on the order of Key: the gamepad buttons have to run from PadA up to the last value
    // before Count.
    return key >= Key::PadA && key < Key::Count;
}

bool isBindableKey(Key key) {
    // Count is tested by itself, since isPadKey() does not take it for a button.
    return key != Key::Count && !isPadKey(key) && key != Key::Escape && key != Key::F11 && key != Key::Return &&
           key != Key::Tab;
}

namespace {

std::string padLabel(Key key) {
    switch (key) {
        case Key::PadLeftShoulder:
            return "LB";
        case Key::PadRightShoulder:
            return "RB";
        case Key::PadLeftStick:
            return "L3";
        case Key::PadRightStick:
            return "R3";
        case Key::PadLeftTrigger:
            return "LT";
        case Key::PadRightTrigger:
            return "RT";
        default:
            break;
    }
    // "PadA" -> "A", "PadBack" -> "BACK", "PadUp" -> "D-PAD UP"
    std::string name(keyName(key).substr(3));
    // The lambda takes unsigned char because std::toupper is undefined for a negative char value.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    bool dpad = key == Key::PadUp || key == Key::PadDown || key == Key::PadLeft || key == Key::PadRight;
    return dpad ? "D-PAD " + name : name;
}

}  // namespace

std::string keyLabel(Key key) {
    if (isPadKey(key)) return padLabel(key);
    std::string_view name = keyName(key);
    if (name.starts_with("Num")) return std::string(name.substr(3));
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        // A capital starts a new word unless it comes first or follows a digit: in "LeftShift" the
        // S at index 4 gets a space before it.
        if (i > 0 && std::isupper(static_cast<unsigned char>(name[i])) &&
            !std::isdigit(static_cast<unsigned char>(name[i - 1])))
            out += ' ';
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
    }
    return out;
}

}  // namespace engine
