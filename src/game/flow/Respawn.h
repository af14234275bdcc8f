#pragma once
// A truck that falls into water: the screen goes black, the truck comes back at the nearest respawn
// point and the chase camera picks it up again. Also the health bar that scene events lower during a
// mission and refill.
#include "platform/core/routine.h"

class canvas_handler;

class Respawn {
public:
    explicit Respawn(canvas_handler& hub) : hub_(hub) {}

    void DroppedIntoWater();
    engine::Routine RespawningStep();
    void ReSpawn();
    void HealthDamageFnc(float Damage);
    void ResetHealthBar(bool active);

private:
    canvas_handler& hub_;
};
