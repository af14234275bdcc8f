#pragma once
// The running mission's target on the mini-map: a dot where the current fire, pick-up ring or drop-off
// ring lies on the map, held at the map's rim when it lies beyond, so that it still shows the way.
// Hidden while there is no target or the map is hidden. The object lies over the map's picture.
//
// Scene fields:
//   map  the mini-map whose camera draws the picture
//   dot  the marker, a child placed by its anchors
//   core, icon  the marker's disc and icon, which show the target's kind (as the mission pointer does)
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflection.h"

namespace engine {
class Minimap;
class UiIcon;
class UiImage;
}  // namespace engine

class MapTargetMarker : public engine::Component {
public:
    static constexpr float kRim = 0.86f;  // the farthest out the dot goes, in map half-widths

    static void describe(engine::TypeInfo<MapTargetMarker>& t);

    engine::Ref<engine::Minimap> map;
    engine::Ref<engine::GameObject> dot;
    engine::Ref<engine::UiImage> core;
    engine::Ref<engine::UiIcon> icon;

    void lateUpdate() override;

    // Where `at` shows on a map centred on `centre`, turned so that `heading` points up, seeing
    // `halfWidth` metres from the middle to each side: (-1..1, -1..1) across it, held within the rim.
    static engine::Vec2 mapPoint(const engine::Vec3& at, const engine::Vec3& centre, float heading,
                                 float halfWidth);
};
