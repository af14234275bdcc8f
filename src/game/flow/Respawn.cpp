#include "game/flow/Respawn.h"

#include <limits>

#include "game/flow/canvas_handler.h"
#include "game/flow/panels.h"

using namespace engine;
using panels::setActive;

void Respawn::DroppedIntoWater() {
    hub_.startRoutine(RespawningStep());
}

Routine Respawn::RespawningStep() {
    hub_.truck().setChaseCameraEnabled(false);
    hub_.StopCar();
    setActive(hub_.blackScreen, true);
    co_await WaitSeconds{1};
    ReSpawn();
    co_await WaitSeconds{1};
    setActive(hub_.blackScreen, false);
    if (hub_.mission_continue) hub_.MissionEnd(false, 1, "You Drowned");
}

void Respawn::ReSpawn() {
    GameObject* truck = hub_.scene().Player.get();
    auto& points = hub_.Respawn_Objects;
    if (!truck || points.empty()) return;
    // A city with more respawn points than the controller was made with still uses every one.
    if (hub_.Dist.size() < points.size()) hub_.Dist.resize(points.size(), 0.0f);
    Vec3 at = truck->transform().position();
    size_t best = 0;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < points.size(); ++i) {
        GameObject* point = points[i].get();
        if (!point) continue;
        hub_.Dist[i] = glm::length(point->transform().position() - at);
        if (hub_.Dist[i] < bestDistance) {
            bestDistance = hub_.Dist[i];
            best = i;
        }
    }
    if (GameObject* point = points[best].get()) truck->transform().setPosition(point->transform().position());
    hub_.StartCar();
    hub_.truck().setChaseCameraEnabled(true);
}

void Respawn::HealthDamageFnc(float Damage) {
    UiImage* bar = hub_.HealthFillImg.get();
    if (!hub_.mission_continue || !bar || bar->fillAmount() <= 0) return;
    bar->setFillAmount(bar->fillAmount() - Damage);
}

void Respawn::ResetHealthBar(bool active) {
    if (UiImage* bar = hub_.HealthFillImg.get()) bar->setFillAmount(1);
    setActive(hub_.HealthBar, active);
}
