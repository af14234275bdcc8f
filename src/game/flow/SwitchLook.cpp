/*
 * Compares the label's word with the knob's place each frame and moves the knob only when the two
 * disagree.
 */
#include "game/flow/SwitchLook.h"

#include "platform/ui/graphics.h"
#include "platform/ui/rect_transform.h"

using namespace engine;

void SwitchLook::update() {
    UiText* label = Label.get();
    GameObject* knob = Knob.get();
    if (!label || !knob) return;
    const bool on = label->text() == "ON";
    const bool off = label->text() == "OFF";
    if (knob->activeSelf() != (on || off)) knob->setActive(on || off);
    auto* rt = knob->getComponent<RectTransform>();
    if (!rt || !(on || off)) return;
    const float side = on ? 1.0f : 0.0f;
    // Written only when it changes: a changed rectangle lays the whole interface out again.
    if (rt->anchorMin.x == side) return;
    // Anchors and pivot move together, so the inset counts inwards from the edge: "ON" puts the
    // knob's right edge 8 pixels inside the switch's right.
    rt->anchorMin.x = rt->anchorMax.x = rt->pivot.x = side;
    rt->anchoredPosition.x = on ? -kInset : kInset;
}
