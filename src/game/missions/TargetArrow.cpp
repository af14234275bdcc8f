#include "game/missions/TargetArrow.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/missions/ActivateTrigger.h"
#include "game/missions/MissionHandler.h"
#include "game/missions/MissionHub.h"
#include "game/missions/MissionState.h"
#include "game/missions/mission_rules.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphics.h"
#include "platform/ui/icons.h"
#include "platform/ui/rect_transform.h"

using namespace engine;

void TargetArrow::describe(TypeInfo<TargetArrow>& t) {
    t.field("arrows", &TargetArrow::arrows)
        .field("distance", &TargetArrow::distance)
        .field("target", &TargetArrow::target)
        .field("avoid", &TargetArrow::avoid)
        .field("kindBadge", &TargetArrow::kindBadge)
        .field("kindIcon", &TargetArrow::kindIcon);
}

// The colours of the flames and of the two rings in the street, so the badge matches what it points at.
TargetArrow::Look TargetArrow::lookOf(Kind kind) {
    switch (kind) {
        case Kind::Fire:
            return {"flame", Color::hex("#FF7B00")};
        case Kind::PickUp:
            return {"person", Color::hex("#57CC99")};
        case Kind::DropOff:
            return {"flag", Color::hex("#4CC9F0")};
    }
    return {"flame", Color::hex("#FF7B00")};
}

void TargetArrow::showKind(UiImage* badge, UiIcon* icon, Kind kind) {
    const Look look = lookOf(kind);
    if (badge) badge->color = look.color;
    if (icon && icon->icon != look.icon) icon->icon = look.icon;
}

namespace {

// The order is that of the scene's arrows array, so a value doubles as its index. None (4) lies
// past the four entries and so matches no arrow.
enum Pointer { Left, Right, Up, Down, None };

// Only direct children of the mission count. Fires that are out drop away because
// collision::putOut deactivates them.
GameObject* nearestFire(GameObject& mission, const Vec3& from) {
    GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (auto& child : mission.children()) {
        if (!child->activeInHierarchy() || !missions::fireSlot(child->tag())) continue;
        float d = glm::length(child->transform().position() - from);
        if (d < bestDistance) {
            bestDistance = d;
            best = child.get();
        }
    }
    return best;
}

GameObject* activeZone(const Ref<ActivateTrigger>& zone) {
    return zone && zone->gameObject().activeInHierarchy() ? &zone->gameObject() : nullptr;
}

}  // namespace

TargetArrow::Target TargetArrow::current() {
    MissionHub* ch = MissionHub::current();
    if (!ch || !ch->mission().mission_continue) return {};
    GameObject* mission = ch->mission().CurrentMission.get();
    GameObject* truck = ch->missionTruck();
    if (!mission || !truck) return {};
    if (auto* rescue = mission->getComponent<MissionHandler>()) {
        if (rescue->CalculateDistance) return {};
        if (GameObject* pick = activeZone(rescue->PickPoint)) return {pick, Kind::PickUp};
        return {activeZone(rescue->DropPoint), Kind::DropOff};
    }
    return {nearestFire(*mission, truck->transform().position()), Kind::Fire};
}

void TargetArrow::show(int arrow) {
    for (int i = 0; i < static_cast<int>(arrows.size()); ++i)
        if (GameObject* a = arrows[i].get()) a->setActive(i == arrow);
    // A rescue reads its distance on the counter at the top: one readout is enough.
    MissionHub* ch = MissionHub::current();
    const bool counter = ch && ch->mission().DistCounter && ch->mission().DistCounter->activeInHierarchy();
    if (UiText* label = distance.get()) label->gameObject().setActive(arrow != None && !counter);
    if (UiImage* badge = kindBadge.get()) badge->gameObject().setActive(arrow != None);
}

void TargetArrow::lateUpdate() {
    const Target now = current();
    target = now.object;
    Camera* cam = Camera::main();
    MissionHub* ch = MissionHub::current();
    GameObject* truck = ch ? ch->missionTruck() : nullptr;
    if (!target || !cam || !truck) {
        show(None);
        return;
    }
    Vec3 at = target->transform().position();
    float metres = glm::length(at - truck->transform().position());
    if (UiText* label = distance.get()) label->setText(missions::distanceText(metres) + " m");
    showKind(kindBadge.get(), kindIcon.get(), now.kind);

    // Work in reference pixels from the bottom-left of the canvas, which is laid out in the display's
    // safe area: the camera's pixels go to window pixels, then into the canvas.
    float height = Canvas::kReferenceHeight;
    ScreenInsets safe = Screen::safeInsets();
    float safeHeight = float(Screen::height()) - safe.top - safe.bottom;
    float unit = safeHeight > 0 ? safeHeight / height : 1;  // window pixels per reference pixel
    float width =
        safeHeight > 0 ? (float(Screen::width()) - safe.left - safe.right) / unit : Canvas::kReferenceWidth;
    float toWindow = cam->pixelHeight() > 0 ? float(Screen::height()) / float(cam->pixelHeight()) : 1;
    Vec3 screen = cam->worldToScreenPoint(at + Vec3(0, 3, 0));
    Vec2 p((screen.x * toWindow - safe.left) / unit,
           (float(Screen::height()) - safe.bottom - screen.y * toWindow) / unit);
    Vec2 lo(kMarginSide, kMarginBottom), hi(width - kMarginRight, height - kMarginTop);
    Vec2 centre = (lo + hi) * 0.5f;
    bool inView = screen.z > 0 && p.x > lo.x && p.x < hi.x && p.y > lo.y && p.y < hi.y;
    Pointer pointer = Down;  // over a target in view, pointing down at it
    if (!inView) {
        Vec2 dir = p - centre;
        // Behind the camera the projection mirrors: point the other way.
        if (screen.z <= 0) dir = -dir;
        if (glm::length(dir) < 1e-3f) dir = Vec2(0, -1);
        float sx = (hi.x - centre.x) / std::max(std::abs(dir.x), 1e-3f);
        float sy = (hi.y - centre.y) / std::max(std::abs(dir.y), 1e-3f);
        p = centre + dir * std::min(sx, sy);
        if (sx < sy)
            pointer = dir.x < 0 ? Left : Right;
        else
            pointer = dir.y < 0 ? Down : Up;
    }
    // A marker over a target in view stays on the target; only the edge pointer steps aside.
    atEdge_ = !inView;
    show(pointer);
    if (atEdge_) p = clearOfPanels(p, pointer == Left || pointer == Right, {lo, hi});
    if (auto* rect = gameObject().getComponent<RectTransform>()) rect->anchoredPosition = p;
}

TargetArrow::Box TargetArrow::extent() const {
    auto* own = gameObject().getComponent<RectTransform>();
    const Vec2 size = own ? own->sizeDelta : Vec2(0);
    Box box{Vec2(0), size};
    for (auto& child : gameObject().children()) {
        auto* rt = child->activeSelf() ? child->getComponent<RectTransform>() : nullptr;
        if (!rt) continue;
        box.lo = glm::min(box.lo, size * rt->anchorMin + rt->offsetMin());
        box.hi = glm::max(box.hi, size * rt->anchorMax + rt->offsetMax());
    }
    return box;
}

Vec2 TargetArrow::clearOfPanels(Vec2 p, bool alongSide, const Box& bounds) const {
    const ScreenInsets safe = Screen::safeInsets();
    const float bottom = float(Screen::height()) - safe.bottom;
    const float unit = (bottom - safe.top) > 0 ? (bottom - safe.top) / Canvas::kReferenceHeight : 1;
    const Box ext = extent();
    // The corners p may not take, one box a shown panel: the panel grown by the pointer's extent.
    std::vector<Box> blocked;
    for (const Ref<GameObject>& panel : avoid) {
        GameObject* go = panel.get();
        auto* rt = go && go->activeInHierarchy() ? go->getComponent<RectTransform>() : nullptr;
        if (!rt) continue;
        const Rect2& r = rt->screenRect();  // window pixels from the top left
        const Vec2 lo((r.x - safe.left) / unit, (bottom - r.y - r.h) / unit);
        const Vec2 hi((r.x + r.w - safe.left) / unit, (bottom - r.y) / unit);
        blocked.push_back({lo - ext.hi, hi - ext.lo});
    }
    // Held to a side edge it moves up or down, at the top or bottom sideways: to the nearest place on
    // that line clear of every panel, inside the bounds when there is one.
    const int along = alongSide ? 1 : 0, across = 1 - along;
    auto clear = [&](float v) {
        for (const Box& b : blocked)
            if (p[across] > b.lo[across] && p[across] < b.hi[across] && v > b.lo[along] && v < b.hi[along])
                return false;
        return true;
    };
    if (clear(p[along])) return p;
    for (bool bounded : {true, false}) {
        float best = p[along], bestDistance = std::numeric_limits<float>::infinity();
        for (const Box& b : blocked)
            for (float v : {b.lo[along], b.hi[along]}) {
                const bool inside = v >= bounds.lo[along] && v <= bounds.hi[along];
                if ((inside || !bounded) && clear(v) && std::abs(v - p[along]) < bestDistance) {
                    best = v;
                    bestDistance = std::abs(v - p[along]);
                }
            }
        if (bestDistance < std::numeric_limits<float>::infinity()) {
            p[along] = best;
            break;
        }
    }
    return p;
}
