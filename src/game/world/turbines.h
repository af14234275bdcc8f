#pragma once
// A thruster effect: two emitters and a sound that fade in while it is on and out while it is off.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflection.h"

namespace engine {
class ParticleSystem;
class AudioSource;
}  // namespace engine

class turbines : public engine::Component {
public:
    static void describe(engine::TypeInfo<turbines>& t);

    engine::Color tcol{1, 1, 1, 0};         // both emitters' start colour; its alpha is the intensity
    engine::Ref<engine::ParticleSystem> l;  // may be absent
    engine::Ref<engine::ParticleSystem> r;
    float col = 0;    // intensity, 0 off to 1 full
    float speed = 1;  // intensity change per second
    bool fire = false;
    engine::Ref<engine::AudioSource> audi;
    float nitro = 0;  // taken off the intensity for the sound's volume

    void update() override;
    void starto();
};
