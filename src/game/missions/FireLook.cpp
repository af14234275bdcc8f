/*
 * Makes a fire look weaker as its flames' emission rate drops, by scaling flame size, core size
 * and smoke from that rate. start must record the designed values first, since update overwrites
 * them each frame.
 */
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
    if (ParticleSystem* f = flames_.get()) flameSize_ = f->startSize;
    if (ParticleSystem* c = core.get()) coreSize_ = c->startSize;
    if (ParticleSystem* s = smoke.get()) smokeRate_ = s->rateOverTime;
}

void FireLook::update() {
    ParticleSystem* flames = flames_.get();
    if (!flames) return;
    // The rate is read here and never written. At half of fullLevel, left is 0.5: flames get 0.675
    // of their size, the core 0.65, and smoke 0.675 of its rate.
    float left = clamp01(flames->rateOverTime / fullLevel);
    // Fewer and smaller flames: a fire at a tenth of its level is a few low tongues.
    flames->startSize = flameSize_ * (0.35f + 0.65f * left);
    if (ParticleSystem* c = core.get()) c->startSize = coreSize_ * (0.3f + 0.7f * left);
    if (ParticleSystem* s = smoke.get()) {
        s->rateOverTime = smokeRate_ * (0.35f + 0.65f * left);
        // Smoke goes from dark grey at full strength to pale and thinner as the fire dies.
        s->startColor = lerp(Color{0.92f, 0.94f, 0.96f, 0.55f}, Color{0.35f, 0.35f, 0.35f, 0.7f}, left);
    }
}
