#pragma once
// Guidance for a running mission: a marker over the current target (a burning fire, the pick-up ring,
// the drop-off ring) with its distance in metres, held at the screen's edge and pointing the way when
// the target is off screen. Hidden while no mission target is left.
//
// Scene fields:
//   arrows    four pointers, shown one at a time: left, right, up, down (also over a target in view)
//   distance  the label under the pointer
//   target    set each frame: the target pointed at, none while there is none
//   avoid     panels the pointer steps out of while they are shown: every part of the driving display
//             it can meet at the screen's edges (the mini-map, the pills and buttons, the captions,
//             the instruction box)
//   kindBadge, kindIcon  the badge on the pointer that says what the target is, by colour and by icon
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflection.h"

namespace engine {
class UiIcon;
class UiImage;
class UiText;
}  // namespace engine

class TargetArrow : public engine::Component {
public:
    // What a target is. The pointer and the mini-map tell the kinds apart by icon as well as colour.
    enum class Kind { Fire, PickUp, DropOff };
    struct Look {
        const char* icon;
        engine::Color color;
    };
    static Look lookOf(Kind kind);
    // Gives a badge (a disc with an icon on it) the look of a kind.
    static void showKind(engine::UiImage* badge, engine::UiIcon* icon, Kind kind);
    // Reference pixels kept clear at the screen's edges: the arrow stays off the controls. On the right
    // the distance, which reaches 123 px right of the pointer's corner, stays off the button column.
    static constexpr float kMarginSide = 90, kMarginRight = 256, kMarginTop = 140, kMarginBottom = 230;

    static void describe(engine::TypeInfo<TargetArrow>& t);

    std::vector<engine::Ref<engine::GameObject>> arrows = std::vector<engine::Ref<engine::GameObject>>(4);
    engine::Ref<engine::UiText> distance;
    engine::Ref<engine::GameObject> target;
    std::vector<engine::Ref<engine::GameObject>> avoid;
    engine::Ref<engine::UiImage> kindBadge;
    engine::Ref<engine::UiIcon> kindIcon;

    void lateUpdate() override;

    // The pointer stands at the screen's edge (the target is out of view), not over the target.
    bool atEdge() const { return atEdge_; }

    struct Target {
        engine::GameObject* object = nullptr;
        Kind kind = Kind::Fire;
    };
    // The running mission's current target, if any, and its kind.
    static Target current();
    static engine::GameObject* currentTarget() { return current().object; }

private:
    struct Box {
        engine::Vec2 lo, hi;
    };
    void show(int arrow);
    // What the shown parts (arrow, badge, distance) cover, in reference pixels from the pointer's
    // bottom-left corner: the distance reaches out past the arrow's sides and below it.
    Box extent() const;
    // Moves p (the pointer's bottom-left corner, reference pixels from the safe area's bottom left) so
    // that no shown part of the pointer lies over a shown panel in `avoid`, along the edge it is held to
    // and within bounds where it can.
    engine::Vec2 clearOfPanels(engine::Vec2 p, bool alongSide, const Box& bounds) const;

    bool atEdge_ = false;
};
