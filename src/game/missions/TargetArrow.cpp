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
#include "platform/ui/rect_transform.h"

using namespace engine;

void TargetArrow::describe(TypeInfo<TargetArrow>& t) {
    t.field("arrows", &TargetArrow::arrows)
        .field("distance", &TargetArrow::distance)
        .field("target", &TargetArrow::target);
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

GameObject* TargetArrow::currentTarget() {
    MissionHub* ch = MissionHub::current();
    if (!ch || !ch->mission().mission_continue) return nullptr;
    GameObject* mission = ch->mission().CurrentMission.get();
    GameObject* truck = ch->missionTruck();
    if (!mission || !truck) return nullptr;
    if (auto* rescue = mission->getComponent<MissionHandler>()) {
        if (rescue->CalculateDistance) return nullptr;
        if (GameObject* pick = activeZone(rescue->PickPoint)) return pick;
        return activeZone(rescue->DropPoint);
    }
    return nearestFire(*mission, truck->transform().position());
}

void TargetArrow::show(int arrow) {
    for (int i = 0; i < static_cast<int>(arrows.size()); ++i)
        if (GameObject* a = arrows[i].get()) a->setActive(i == arrow);
    if (UiText* label = distance.get()) label->gameObject().setActive(arrow != None);
}

void TargetArrow::lateUpdate() {
    target = currentTarget();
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

    // Work in reference pixels from the bottom-left, as the canvas lays out.
    float height = Canvas::kReferenceHeight;
    float width =
        Screen::height() > 0 ? height * Screen::width() / Screen::height() : Canvas::kReferenceWidth;
    float toReference = cam->pixelHeight() > 0 ? height / cam->pixelHeight() : 1;
    Vec3 screen = cam->worldToScreenPoint(at + Vec3(0, 3, 0));
    Vec2 p(screen.x * toReference, height - screen.y * toReference);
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
    if (auto* rect = gameObject().getComponent<RectTransform>()) rect->anchoredPosition = p;
    show(pointer);
}
