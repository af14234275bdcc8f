#include "game/missions/FireLook.h"

#include "platform/core/game_object.h"
#include "platform/fx/particle_system.h"

using namespace engine;

void FireLook::describe(TypeInfo<FireLook>& t) {
    t.field("core", &FireLook::core)
        .field("smoke", &FireLook::smoke)
        .field("fullLevel", &FireLook::fullLevel);
}

void FireLook::start() {
    flames_ = gameObject().getComponent<ParticleSystem>();
    if (ParticleSystem* c = core.get()) coreSize_ = c->startSize;
    if (ParticleSystem* s = smoke.get()) smokeRate_ = s->rateOverTime;
}

void FireLook::update() {
    ParticleSystem* flames = flames_.get();
    if (!flames) return;
    float left = clamp01(flames->rateOverTime / fullLevel);
    if (ParticleSystem* c = core.get()) c->startSize = coreSize_ * (0.3f + 0.7f * left);
    if (ParticleSystem* s = smoke.get()) {
        s->rateOverTime = smokeRate_ * (0.35f + 0.65f * left);
        s->startColor = lerp(Color{0.92f, 0.94f, 0.96f, 0.55f}, Color{0.35f, 0.35f, 0.35f, 0.7f}, left);
    }
}
