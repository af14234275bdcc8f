#pragma once
// Building a user interface in code, for screens that platform services draw themselves (ads, the
// consent form): an anchored node, a panel, a label, an icon, a button bound to an operation.
#include <string>

#include "platform/core/math.h"
#include "platform/render/draw2d.h"
#include "platform/ui/ui_style.h"

namespace engine {

class GameObject;
class UiImage;
class UiText;
class Button;

// A RectTransform's anchors, pivot, position and size (reference pixels, y up).
struct UiPlace {
    Vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, position{0}, size{100};

    static UiPlace stretch() { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}; }
    // Fixed size at one anchor point, the pivot on it.
    static UiPlace at(Vec2 anchor, Vec2 position, Vec2 size) {
        return {anchor, anchor, anchor, position, size};
    }
};

GameObject* uiNode(GameObject& parent, const std::string& name, const UiPlace& place);
// A rounded rectangle on the object; blocks: it takes pointers where it is drawn.
UiImage* uiPanel(GameObject& object, const Color& color, float cornerRadius, bool blocks = false);
UiText* uiLabel(GameObject& parent, const std::string& name, const UiPlace& place, const std::string& text,
                float size, bool bold, const Color& color = ui_style::kText,
                TextAlign align = TextAlign::Center);
void uiIcon(GameObject& parent, const std::string& icon, const UiPlace& place, const Color& color);
// A rounded button with a bold caption that calls component.op on target.
Button* uiButton(GameObject& parent, const std::string& name, const UiPlace& place,
                 const std::string& caption, const Color& color, GameObject& target,
                 const std::string& component, const std::string& op);

}  // namespace engine
