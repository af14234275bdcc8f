/*
 * Works out on each late update where the current target lies on the mini-map and moves the dot
 * there. lateUpdate asks TargetArrow for the target, hides the dot unless a target, a map centre
 * and an enabled map camera exist, and passes both world positions to mapPoint. The result, in map
 * half-widths, becomes the dot's anchors.
 */
#include "game/missions/MapTargetMarker.h"

#include <algorithm>
#include <cmath>

#include "game/missions/TargetArrow.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/ui/graphics.h"
#include "platform/ui/icons.h"
#include "platform/ui/minimap.h"
#include "platform/ui/rect_transform.h"

using namespace engine;

void MapTargetMarker::describe(TypeInfo<MapTargetMarker>& t) {
    t.field("map", &MapTargetMarker::map)
        .field("dot", &MapTargetMarker::dot)
        .field("core", &MapTargetMarker::core)
        .field("icon", &MapTargetMarker::icon);
}

Vec2 MapTargetMarker::mapPoint(const Vec3& at, const Vec3& centre, float heading, float halfWidth) {
    const float yaw = glm::radians(heading);
    // At heading 90, up is (1, 0, 0) and right is (0, 0, -1): a point 50 m along +x with a
    // half-width of 100 gives (0, 0.5).
    const Vec3 up(std::sin(yaw), 0, std::cos(yaw)), right(std::cos(yaw), 0, -std::sin(yaw));
    const Vec3 d = at - centre;
    Vec2 p(glm::dot(d, right), glm::dot(d, up));
    p /= std::max(halfWidth, 1e-3f);
    // Both axes shrink by one factor, which keeps the direction: (2, 1) becomes (0.86, 0.43).
    if (float out = std::max(std::abs(p.x), std::abs(p.y)); out > kRim) p *= kRim / out;
    return p;
}

void MapTargetMarker::lateUpdate() {
    GameObject* marker = dot.get();
    if (!marker) return;
    Minimap* m = map.get();
    Camera* view = m ? m->camera() : nullptr;
    GameObject* centre = m ? m->target.get() : nullptr;
    const TargetArrow::Target current = TargetArrow::current();
    GameObject* target = current.object;
    const bool shown = target && centre && view && view->enabled();
    if (marker->activeSelf() != shown) marker->setActive(shown);
    if (!shown) return;
    TargetArrow::showKind(core.get(), icon.get(), current.kind);
    const float halfWidth = m->height * std::tan(glm::radians(view->fieldOfView / 2));
    const Vec2 p = mapPoint(target->transform().position(), centre->transform().position(),
                            centre->transform().eulerAngles().y, halfWidth);
    if (auto* rect = marker->getComponent<RectTransform>()) {
        rect->anchorMin = rect->anchorMax = Vec2(0.5f) + p * 0.5f;
        rect->anchoredPosition = Vec2(0);
    }
}
