#pragma once
// What the automation driver does with the user interface: pointer presses at the centre of a
// control, through the same routing as a finger (so a hidden panel or a card on top keeps the press
// from arriving), finding the button bound to an operation, and reading what a label or gauge shows.
#include <string>
#include <string_view>

#include "platform/core/game_object.h"
#include "platform/core/reflection.h"

namespace engine {

class Button;

// Down and up at the centre of the object's rectangle. False with the reason when the press does
// not reach a control on that object (hidden, covered, not a control).
bool clickObject(GameObject& object, std::string* error = nullptr);
// Down (and later up) at the centre, held in between: hold buttons and sticks.
bool pressObject(GameObject& object, std::string* error = nullptr);
bool releaseObject(GameObject& object, std::string* error = nullptr);

// The one button that receives pointers and is bound to the operation; none, with the reason,
// when there is none or there are several.
Button* findActiveButtonByOp(std::string_view op, std::string* error = nullptr);

// "text": the object's UiText; "fill": its UiImage's fill amount. False when the object has no such
// component or the property is another one.
bool readUiProperty(const GameObject& object, std::string_view property, FieldValue& out);

}  // namespace engine
