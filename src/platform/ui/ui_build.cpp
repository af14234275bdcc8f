/*
 * Assembles interface objects in code from the same components a scene would use. The node builder
 * creates a child object with its anchored rectangle, and labels, icons and buttons start from it
 * and add their own component. A button combines the pieces: a node, a panel for its background,
 * the control with its binding and, if there is a caption, a label as its child.
 */
#include "platform/ui/ui_build.h"

#include "platform/core/engine.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "platform/ui/icons.h"
#include "platform/ui/rect_transform.h"

namespace engine {

GameObject* uiNode(GameObject& parent, const std::string& name, const UiPlace& p) {
    GameObject* go = parent.engine().createObject(name, &parent);
    auto* rt = go->addComponent<RectTransform>();
    rt->anchorMin = p.anchorMin;
    rt->anchorMax = p.anchorMax;
    rt->pivot = p.pivot;
    rt->anchoredPosition = p.position;
    rt->sizeDelta = p.size;
    return go;
}

UiImage* uiPanel(GameObject& object, const Color& color, float cornerRadius, bool blocks) {
    auto* img = object.addComponent<UiImage>();
    img->color = color;
    img->cornerRadius = cornerRadius;
    img->raycastTarget = blocks;
    return img;
}

UiText* uiLabel(GameObject& parent, const std::string& name, const UiPlace& place, const std::string& text,
                float size, bool bold, const Color& color, TextAlign align) {
    auto* t = uiNode(parent, name, place)->addComponent<UiText>();
    t->setText(text);
    t->fontSize = size;
    t->bold = bold;
    t->color = color;
    t->alignment = align;
    return t;
}

void uiIcon(GameObject& parent, const std::string& icon, const UiPlace& place, const Color& color) {
    auto* i = uiNode(parent, "Icon", place)->addComponent<UiIcon>();
    i->icon = icon;
    i->color = color;
}

Button* uiButton(GameObject& parent, const std::string& name, const UiPlace& place,
                 const std::string& caption, const Color& color, GameObject& target,
                 const std::string& component, const std::string& op) {
    GameObject* go = uiNode(parent, name, place);
    uiPanel(*go, color, place.size.y * 0.5f);
    auto* button = go->addComponent<Button>();
    // The component and operation are stored as names and not checked here, so a misspelt one goes
    // unnoticed until the binding is resolved.
    button->onClick.target = &target;
    button->onClick.component = component;
    button->onClick.op = op;
    // In from the pill's round ends, so a long caption shrinks before it reaches them.
    UiPlace inside = UiPlace::stretch();
    // On a stretched rectangle a negative size is a margin shared by both sides: a button 100 high
    // gets -60, so 30 at each end.
    inside.size.x = -place.size.y * 0.6f;
    if (!caption.empty()) uiLabel(*go, "Text", inside, caption, ui_style::kButtonTextSize, true);
    return button;
}

}  // namespace engine
