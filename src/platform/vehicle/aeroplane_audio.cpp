/*
 * Adds two looping sources to its object at start, one for the engine and one for the wind, and
 * sets their pitch and volume from the flight state on every update. They play from the start at
 * volume 0, so nothing is heard before the first update, and without a flight state they stay
 * silent.
 */
#include "platform/vehicle/aeroplane_audio.h"

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/vehicle/flight_state.h"

namespace engine {

void AeroplaneAudio::describe(TypeInfo<AeroplaneAudio>& t) {
    t.field("engineClip", &AeroplaneAudio::engineClip)
        .field("windClip", &AeroplaneAudio::windClip)
        .field("engineMinPitch", &AeroplaneAudio::engineMinPitch)
        .field("engineMaxPitch", &AeroplaneAudio::engineMaxPitch)
        .field("engineMinVolume", &AeroplaneAudio::engineMinVolume)
        .field("engineMaxVolume", &AeroplaneAudio::engineMaxVolume)
        .field("windMaxSpeed", &AeroplaneAudio::windMaxSpeed)
        .field("windMaxVolume", &AeroplaneAudio::windMaxVolume)
        .field("windBasePitch", &AeroplaneAudio::windBasePitch)
        .field("windPitchSpeedFactor", &AeroplaneAudio::windPitchSpeedFactor);
    t.op("MuteSound", &AeroplaneAudio::MuteSound);
}

void AeroplaneAudio::start() {
    flight_ = findFlightState(gameObject());
    // The pairs hold pointers to the members, so the assignment at the end of the loop fills
    // engine_ and wind_ themselves.
    for (auto [ref, clip] : {std::pair{&engine_, &engineClip}, std::pair{&wind_, &windClip}}) {
        auto* s = gameObject().addComponent<AudioSource>();
        s->setClip(*clip);
        s->setLoop(true);
        s->setVolume(0);
        s->play();
        *ref = s;
    }
}

// The mute lasts only until the next update(), which sets both volumes again.
void AeroplaneAudio::MuteSound() {
    if (AudioSource* s = engine_.get()) s->setVolume(0);
    if (AudioSource* s = wind_.get()) s->setVolume(0);
}

void AeroplaneAudio::update() {
    if (!flight_) return;
    const float throttle = clamp01(flight_->throttle());
    if (AudioSource* s = engine_.get()) {
        // With the default fields, half throttle gives pitch 1.1 and volume 0.65.
        s->setPitch(lerp(engineMinPitch, engineMaxPitch, throttle));
        s->setVolume(lerp(engineMinVolume, engineMaxVolume, throttle));
    }
    const float speed = flight_->forwardSpeed();
    if (AudioSource* s = wind_.get()) {
        // At 30 m/s the defaults give pitch 1.0 and volume 0.4, half of windMaxVolume.
        s->setPitch(windBasePitch + speed * windPitchSpeedFactor);
        s->setVolume(inverseLerp(0, windMaxSpeed, speed) * windMaxVolume);
    }
}

}  // namespace engine
