#pragma once
// Engine sound of the car: four looping sources blended by throttle and revs (low and high revs,
// on and off the throttle), pitched up with the revs. The sources are added to the object at start.
//
// Scene fields:
//   lowAccelClip, highAccelClip, lowDecelClip, highDecelClip   clip names
//   pitchMultiplier       overall pitch factor
//   lowPitchMin, lowPitchMax   pitch of the low clips at idle and at full revs
//   highPitchMultiplier   the high clips play this much higher than the low ones
//   volume                master volume of the engine, 0..1
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/reflection.h"

namespace engine {

class AudioSource;
class CarController;

class CarAudio : public Component {
public:
    static void describe(TypeInfo<CarAudio>& t);

    std::string lowAccelClip = "engine_low_accel";
    std::string highAccelClip = "engine_high_accel";
    std::string lowDecelClip = "engine_low_decel";
    std::string highDecelClip = "engine_high_decel";
    float pitchMultiplier = 1;
    float lowPitchMin = 0.8f;
    float lowPitchMax = 2;
    float highPitchMultiplier = 1;
    float volume = 1;

    // Silences the four sources without stopping them (before this component is disabled).
    void MuteSound();

    AudioSource* lowAccel() const { return lowAccel_.get(); }
    AudioSource* highAccel() const { return highAccel_.get(); }
    AudioSource* lowDecel() const { return lowDecel_.get(); }
    AudioSource* highDecel() const { return highDecel_.get(); }

    void start() override;
    void update() override;

private:
    Ref<AudioSource> lowAccel_, highAccel_, lowDecel_, highDecel_;
    CarController* car_ = nullptr;
};

}  // namespace engine
