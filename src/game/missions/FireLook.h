#pragma once
// How a fire looks as it dies down: its flame rate is its level (the jet's handler sets it), and
// from that the flames and their core shrink and the smoke thins and turns from dark grey to white steam.
//
// Scene fields:
//   core       the inner flames, smaller as the level drops
//   smoke      the smoke column, thinner and whiter as the level drops
//   fullLevel  the level of a fire that has not been hit
#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace engine {
class ParticleSystem;
}

class FireLook : public engine::Component {
public:
    static void describe(engine::TypeInfo<FireLook>& t);

    engine::Ref<engine::ParticleSystem> core;
    engine::Ref<engine::ParticleSystem> smoke;
    float fullLevel = 10;

    void start() override;
    void update() override;

private:
    engine::Ref<engine::ParticleSystem> flames_;
    float flameSize_ = 1, coreSize_ = 1, smokeRate_ = 1;
};
