#pragma once
// The root of a screen-space user interface. It covers the window; its descendants are laid out in
// reference pixels of a 1280x720 design scaled by the window's height. Canvases draw in ascending sort
// order (ties in hierarchy order), so a higher order draws over and takes pointers first.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace engine {

class Canvas : public Component {
public:
    static constexpr float kReferenceWidth = 1280;
    static constexpr float kReferenceHeight = 720;

    int sortOrder = 0;  // "sortOrder"

    Canvas();
    ~Canvas() override;
    static void describe(TypeInfo<Canvas>& t) { t.field("sortOrder", &Canvas::sortOrder); }

    // Every canvas in existence (any engine, live or not): the layout visits these rather than
    // searching the whole scene each frame.
    static const std::vector<Canvas*>& all() { return roster(); }

private:
    static std::vector<Canvas*>& roster();
    size_t slot_ = 0;
};

// Fades an object and everything under it: "alpha" (0..1) multiplies the opacity of each picture and
// label below it, down to the next group, which takes over. Changing it needs no new layout.
class CanvasGroup : public Component {
public:
    float alpha = 1;

    static void describe(TypeInfo<CanvasGroup>& t) { t.field("alpha", &CanvasGroup::alpha); }
};

}  // namespace engine
