#pragma once
// The accessibility card of the options screen: one row for each option that makes the game easier
// to read, hear or play, each a caption over its value. The logic is the controller's Accessibility.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace engine {
class UiText;
}  // namespace engine

class AccessibilityScreen : public engine::Component {
public:
    static void describe(engine::TypeInfo<AccessibilityScreen>& t);

    std::vector<std::string> Keys;                    // each row's stored key, in the card's order
    std::vector<engine::Ref<engine::UiText>> Values;  // each row's value
};
