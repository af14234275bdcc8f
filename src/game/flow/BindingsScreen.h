#pragma once
// The keyboard and gamepad card of the options screen: one row for each input action, its key and
// its gamepad button each on a button that waits for a new one; the truck's actions on one page, the
// robot's on foot on another. The logic is the controller's
// KeyBindings.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflection.h"

namespace engine {
class GameObject;
class UiText;
}  // namespace engine

class BindingsScreen : public engine::Component {
public:
    static void describe(engine::TypeInfo<BindingsScreen>& t);

    std::vector<std::string> Actions;               // the input action of each row, top to bottom
    std::vector<int> Pages;                         // the page each row is on: 0 the truck's, 1 on foot
    std::vector<engine::Ref<engine::GameObject>> Rows;
    std::vector<engine::Ref<engine::UiText>> Keys;  // each row's keyboard key(s)
    std::vector<engine::Ref<engine::UiText>> Pads;  // each row's gamepad button
    engine::Ref<engine::UiText> Message;            // what to press, or why a key was refused
    engine::Ref<engine::UiText> PageLabel;          // on the button to the other page: its name
    engine::Color WaitingColor;                     // the button waiting for a new key
};
