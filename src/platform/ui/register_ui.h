#pragma once
// Registers the user-interface components by their scene names: Canvas, RectTransform, UiImage,
// UiText, RawImage, UiIcon, Button, PointerTrigger, AxisButton, Joystick, TouchPad, AnimatedLabel, Minimap.
namespace engine {

class TypeRegistry;
void registerUiTypes(TypeRegistry& registry);

}  // namespace engine
