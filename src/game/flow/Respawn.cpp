/*
 * Recovers a truck from water in a timed routine and keeps the mission's health bar.
 * DroppedIntoWater starts the routine, which stops the truck behind the black screen; ReSpawn
 * moves it and starts it again, and only after that is a running mission failed. Health is held
 * here just as the fill amount of the bar image.
 */
#include "game/flow/Respawn.h"

#include <limits>

#include "game/flow/PlayerTruck.h"
#include "game/hub/GameplayScene.h"
#include "game/missions/MissionFlow.h"
#include "game/flow/panels.h"

using namespace engine;
using panels::setActive;

void Respawn::describe(TypeInfo<Respawn>& t) {
    t.field("Respawn_Objects", &Respawn::Respawn_Objects)
        .field("Dist", &Respawn::Dist)
        .field("blackScreen", &Respawn::blackScreen)
        .field("HealthBar", &Respawn::HealthBar)
        .field("HealthFillImg", &Respawn::HealthFillImg)
        .op("DroppedIntoWater", &Respawn::DroppedIntoWater)
        .op("RespawningStep", &Respawn::RespawningStep)
        .op("ReSpawn", &Respawn::ReSpawn)
        .op("HealthDamageFnc", &Respawn::HealthDamageFnc)
        .op("ResetHealthBar", &Respawn::ResetHealthBar)
        .op("Black_screen_off", &Respawn::Black_screen_off);
}

void Respawn::DroppedIntoWater() {
    scene_.controller->startRoutine(RespawningStep());
}

Routine Respawn::RespawningStep() {
    // The chase camera stays off until ReSpawn turns it back on, one second into the black screen;
    // the second after that hides the jump.
    truck_.setChaseCameraEnabled(false);
    truck_.StopCar();
    setActive(blackScreen, true);
    scene_.playOnce(scene_.SplashClip);
    co_await WaitSeconds{1};
    ReSpawn();
    co_await WaitSeconds{1};
    setActive(blackScreen, false);
    // Asked after both waits, so a mission that has ended meanwhile is not failed again.
    if (missions_.running()) missions_.MissionEnd(false, 1, "You Drowned");
}

void Respawn::ReSpawn() {
    GameObject* truck = scene_.Player.get();
    auto& points = Respawn_Objects;
    if (!truck || points.empty()) return;
    // A city with more respawn points than the controller was made with still uses every one.
    if (Dist.size() < points.size()) Dist.resize(points.size(), 0.0f);
    Vec3 at = truck->transform().position();
    size_t best = 0;
    // Infinity lets the first live point win. Distances of 40, 15 and 15 pick index 1, as a tie
    // keeps the earlier point.
    float bestDistance = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < points.size(); ++i) {
        GameObject* point = points[i].get();
        if (!point) continue;
        Dist[i] = glm::length(point->transform().position() - at);
        if (Dist[i] < bestDistance) {
            bestDistance = Dist[i];
            best = i;
        }
    }
    // If every reference was empty, best is still 0 and this test leaves the truck where it is.
    if (GameObject* point = points[best].get()) truck->transform().setPosition(point->transform().position());
    truck_.StartCar();
    truck_.setChaseCameraEnabled(true);
}

void Respawn::HealthDamageFnc(float Damage) {
    UiImage* bar = HealthFillImg.get();
    // A bar that has reached 0 takes no more damage until ResetHealthBar refills it to 1.
    if (!missions_.running() || !bar || bar->fillAmount() <= 0) return;
    bar->setFillAmount(bar->fillAmount() - Damage);
}

void Respawn::ResetHealthBar(bool active) {
    if (UiImage* bar = HealthFillImg.get()) bar->setFillAmount(1);
    setActive(HealthBar, active);
}

void Respawn::Black_screen_off() {
    setActive(blackScreen, false);
}
