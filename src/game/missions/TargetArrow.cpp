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

enum Pointer { Left, Right, Up, Down, None };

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
    if (atEdge_) p = clearOfPanels(p, pointer == Left || pointer == Right);
    if (auto* rect = gameObject().getComponent<RectTransform>()) rect->anchoredPosition = p;
    show(pointer);
}

Vec2 TargetArrow::clearOfPanels(Vec2 p, bool alongSide) const {
    const float unit = Screen::height() > 0 ? Screen::height() / Canvas::kReferenceHeight : 1;
    // A second pass: stepping out of one panel can step into its neighbour.
    for (int pass = 0; pass < 2; ++pass)
        for (const Ref<GameObject>& panel : avoid) {
            GameObject* go = panel.get();
            auto* rt = go && go->activeInHierarchy() ? go->getComponent<RectTransform>() : nullptr;
            if (!rt) continue;
            const Rect2& r = rt->screenRect();  // window pixels from the top left
            // The corners p may not take: the panel grown by the pointer's size to the left and down.
            const float x0 = r.x / unit - kSize, x1 = (r.x + r.w) / unit;
            const float y1 = Canvas::kReferenceHeight - r.y / unit;
            const float y0 = Canvas::kReferenceHeight - (r.y + r.h) / unit - kSize;
            if (p.x <= x0 || p.x >= x1 || p.y <= y0 || p.y >= y1) continue;
            // Held to a side edge it slides down past the panel; at the top or bottom, sideways.
            if (alongSide)
                p.y = y0;
            else
                p.x = (p.x - x0 < x1 - p.x && x0 >= 0) ? x0 : x1;  // the nearer side still on screen
        }
    return p;
}
