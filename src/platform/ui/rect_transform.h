#pragma once
// An anchored rectangle inside its parent's rectangle, in reference pixels with y up (as in a design
// tool: anchor (0, 0) is the parent's bottom-left corner, (1, 1) its top-right).
//
// The corners sit at the anchors plus offsetMin (bottom-left) and offsetMax (top-right). The same
// rectangle can be given as anchoredPosition (the pivot's offset from the anchors' reference point)
// and sizeDelta (the size beyond the anchors' span); setting one pair keeps the other consistent.
//
// Scene fields: "anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta", and instead of the
// last two "offsetMin" / "offsetMax". A fixed-size button at the bottom right:
//   {"type": "RectTransform", "fields": {"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
//     "anchoredPosition": [-40, 40], "sizeDelta": [200, 100]}}
// A full-screen panel: {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}.
// An object under a canvas without a RectTransform fills its parent's rectangle.
// The object's local scale scales the laid-out rectangle (and its children) about the pivot.
#include "platform/core/component.h"
#include "platform/core/reflection.h"
#include "platform/render/draw2d.h"

namespace engine {

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    static void describe(TypeInfo<RectTransform>& t);

    Vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    Vec2 offsetMax() const { return anchoredPosition + sizeDelta * (Vec2(1) - pivot); }
    void setOffsetMin(const Vec2& v);
    void setOffsetMax(const Vec2& v);
    // Stretch over the whole parent with no margin.
    void stretch();

    // Where the user interface last laid this rectangle out, in window pixels (origin top-left).
    const Rect2& screenRect() const { return screenRect_; }

private:
    friend class UiSystem;
    Rect2 screenRect_;
};

}  // namespace engine
