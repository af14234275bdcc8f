#pragma once
// A burnt part that falls: where it hits the ground or another part hard, a puff of dust rises and
// a thump is heard, a few times at most as it tumbles to rest.
//
// Scene fields:
//   dust   the site's dust puffs, moved to each landing and emitted there
//   sound  the site's source for the thump
#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace engine {
class AudioSource;
class ParticleSystem;
}  // namespace engine

class Rubble : public engine::Component {
public:
    static void describe(engine::TypeInfo<Rubble>& t);

    engine::Ref<engine::ParticleSystem> dust;
    engine::Ref<engine::AudioSource> sound;

    void onCollisionEnter(const engine::Collision& collision) override;

private:
    int landings_ = 0;
};
