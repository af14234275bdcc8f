/*
 * Fades a pair of particle emitters and a sound together by one intensity, col. The starto call
 * only flips the direction, and update then moves col by speed each second and hands it on as the
 * emitters' alpha and the sound's volume.
 */
#include "game/world/turbines.h"

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/fx/particle_system.h"

using namespace engine;

void turbines::describe(TypeInfo<turbines>& t) {
    t.field("tcol", &turbines::tcol)
        .field("l", &turbines::l)
        .field("r", &turbines::r)
        .field("col", &turbines::col)
        .field("speed", &turbines::speed)
        .field("fire", &turbines::fire)
        .field("audi", &turbines::audi)
        .field("nitro", &turbines::nitro)
        .op("starto", &turbines::starto);
}

void turbines::starto() {
    fire = !fire;
    // Both emitters are activated whichever way fire flips, so they are still there to fade out.
    if (ParticleSystem* left = l.get()) left->gameObject().setActive(true);
    if (ParticleSystem* right = r.get()) right->gameObject().setActive(true);
}

void turbines::update() {
    // One step may overshoot 1 or 0; the next frame stops the change.
    if (fire && col < 1) col += Time::deltaTime() * speed;
    // At speed 1 a full fade takes about a second.
    if (!fire && col > 0) col -= Time::deltaTime() * speed;
    if (ParticleSystem* right = r.get()) right->startColor = tcol;
    if (ParticleSystem* left = l.get()) left->startColor = tcol;
    tcol.a = col;
    // With col 1 and nitro 0.25 the volume is 0.75.
    if (AudioSource* sound = audi.get()) sound->setVolume(col - nitro);
}
