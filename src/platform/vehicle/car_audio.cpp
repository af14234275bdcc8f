/*
 * Blends four looping engine clips, for low and high revs with the throttle on and off. All four
 * start together at volume 0 and keep running, and each update only moves their pitch and volume.
 * Without a CarController on the same object they stay silent.
 */
#include "platform/vehicle/car_audio.h"

#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/vehicle/car_controller.h"

namespace engine {
namespace {

// The volume is set to 0 before play(), so the clip makes no sound until update() gives it a
// share.
Ref<AudioSource> loopingSource(GameObject& go, const std::string& clip) {
    auto* s = go.addComponent<AudioSource>();
    s->setClip(clip);
    s->setLoop(true);
    s->setVolume(0);
    s->play();
    return s;
}

}  // namespace

void CarAudio::describe(TypeInfo<CarAudio>& t) {
    t.field("lowAccelClip", &CarAudio::lowAccelClip)
        .field("highAccelClip", &CarAudio::highAccelClip)
        .field("lowDecelClip", &CarAudio::lowDecelClip)
        .field("highDecelClip", &CarAudio::highDecelClip)
        .field("pitchMultiplier", &CarAudio::pitchMultiplier)
        .field("lowPitchMin", &CarAudio::lowPitchMin)
        .field("lowPitchMax", &CarAudio::lowPitchMax)
        .field("highPitchMultiplier", &CarAudio::highPitchMultiplier)
        .field("volume", &CarAudio::volume);
    t.op("MuteSound", &CarAudio::MuteSound);
}

void CarAudio::start() {
    car_ = gameObject().getComponent<CarController>();
    lowAccel_ = loopingSource(gameObject(), lowAccelClip);
    highAccel_ = loopingSource(gameObject(), highAccelClip);
    lowDecel_ = loopingSource(gameObject(), lowDecelClip);
    highDecel_ = loopingSource(gameObject(), highDecelClip);
}

// Holds only while update() isn't running, since that sets the volumes again.
void CarAudio::MuteSound() {
    for (auto* s : {lowAccel_.get(), highAccel_.get(), lowDecel_.get(), highDecel_.get()})
        if (s) s->setVolume(0);
}

void CarAudio::update() {
    if (!car_) return;
    const float revs = car_->revs();
    const float pitch = lerp(lowPitchMin, lowPitchMax, revs) * pitchMultiplier;
    // The throttle fades between the on and off clips, the revs between the low and high ones.
    const float throttle = car_->accelInput();
    // The crossfade runs from revs 0.2 to 0.8; at 0.35 high is 0.25 and low 0.75. With throttle
    // 0.8 the four shares are 0.6, 0.2, 0.15 and 0.05, which add up to 1 before the overall volume
    // is applied.
    const float high = inverseLerp(0.2f, 0.8f, revs);
    const float low = 1 - high;
    // Only the two high clips get this extra factor; the low pair plays at the plain pitch.
    const float highPitch = pitch * highPitchMultiplier;
    auto set = [&](AudioSource* s, float p, float v) {
        if (!s) return;
        s->setPitch(p);
        s->setVolume(v * volume);
    };
    set(lowAccel_.get(), pitch, low * throttle);
    set(highAccel_.get(), highPitch, high * throttle);
    set(lowDecel_.get(), pitch, low * (1 - throttle));
    set(highDecel_.get(), highPitch, high * (1 - throttle));
}

}  // namespace engine
