/*
 * Blinks a vehicle's lens flares and fits its siren's volume to the distance from the main camera.
 * awake() creates the timers that update() indexes alongside the lights, and the switch operations
 * share moop_enabled, which gates the blinking. The volume is followed in every update, even while
 * the lights do not blink.
 */
#include "game/world/policeSirens.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/fx/lens_flare.h"
#include "platform/render/camera.h"

using namespace engine;

void policeSirens::describe(TypeInfo<policeSirens>& t) {
    t.field("moop_enabled", &policeSirens::moop_enabled)
        .field("vehicleID", &policeSirens::vehicleID)
        .field("brightness", &policeSirens::brightness)
        .field("Sirens", &policeSirens::Sirens)
        .field("sirenAudio", &policeSirens::sirenAudio)
        .op("SirenCounterReset", &policeSirens::SirenCounterReset)
        .op("setLightState", &policeSirens::setLightState)
        .op("ToggleSirens", &policeSirens::ToggleSirens)
        .op("AlarmSet", &policeSirens::AlarmSet)
        .op("AlarmOff", &policeSirens::AlarmOff)
        .op("AlarmOn", &policeSirens::AlarmOn);
}

void policeSirens::awake() {
    // Replaces whatever the scene set for this field.
    vehicleID = 1;
    sirenAudio = gameObject().getComponent<AudioSource>();
    // Read before hear() first scales the volume; later it would pick up an already faded value.
    if (AudioSource* s = sirenAudio.get()) loudness_ = s->volume();
    SirenCounterReset(true);
    if (Engine::current().activeSceneName() == kCityScene) {
        if (AudioSource* s = sirenAudio.get()) s->playDelayed(1);
    } else if (AudioSource* s = sirenAudio.get()) {
        s->stop();
        s->setEnabled(false);
    }
}

void policeSirens::SirenCounterReset(bool init) {
    for (size_t i = 0; i < Sirens.size(); ++i) {
        // Only the first call may pass true: it appends one timer per light, while later resets
        // reuse them.
        if (init) SirenTimer.emplace_back();
        SirenTimer[i].setEnabled(true);
        SirenTimer[i].setTimer(kPeriod);
    }
}

void policeSirens::hear() {
    const Camera* camera = Camera::main();
    AudioSource* s = sirenAudio.get();
    if (!camera || !s) return;
    const Transform& view = camera->gameObject().transform();
    const Vec3 away = gameObject().transform().position() - view.position();
    const float metres = glm::length(away);
    // 1 up to 15 m and 0 from 75 m on; at 45 m it is 30 / 60 = 0.5, which leaves a reach of 0.25.
    const float fade = std::clamp((kHearingMetres - metres) / (kHearingMetres - kNearMetres), 0.0f, 1.0f);
    // Squared: loudness falls off faster than a straight line near the edge of hearing.
    reach_ = fade * fade;
    // The sideways part of the unit direction: a siren level with the camera and 30 degrees to the
    // right gives 0.5. Almost on top of the camera there is no usable direction, so it counts as
    // centred.
    side_ = metres > 1e-3f ? glm::dot(away / metres, view.right()) : 0;
    // Written only when it changes: each write goes to the mixer.
    if (std::abs(s->volume() - loudness_ * reach_) > 1e-3f) s->setVolume(loudness_ * reach_);
}

float policeSirens::audibility() const {
    const AudioSource* s = sirenAudio.get();
    return s && s->isActiveAndEnabled() && s->isPlaying() ? reach_ : 0;
}

void policeSirens::update() {
    hear();
    // The empty check also keeps size() - 1 below from wrapping around.
    if (!moop_enabled || Sirens.empty()) return;
    const size_t last = Sirens.size() - 1;
    for (size_t i = 0; i < Sirens.size(); ++i) {
        SirenTiming& timer = SirenTimer[i];
        if (timer.getEnabled()) timer.setTimer(timer.getTimer() - Time::deltaTime());
        if (!timer.getEnabled() || timer.getTimer() > 0) continue;
        // A light that has run out waits, switched off, until the last light runs out and restarts
        // every timer, its own included. With equal periods they all flip in the same frame, so
        // lights alternate only if they began in different states.
        timer.setEnabled(false);
        if (i == last) SirenCounterReset(false);
        if (LensFlare* light = Sirens[i].get()) light->brightness = light->brightness > 0 ? 0 : brightness;
    }
}

void policeSirens::setLightState(bool state) {
    for (auto& light : Sirens)
        if (LensFlare* l = light.get()) l->setEnabled(state);
}

void policeSirens::setSound(bool on, float delay) {
    AudioSource* s = sirenAudio.get();
    if (!s) return;
    if (!on) s->stop();
    // Enabled before playing and stopped before disabling, so the source is never asked to play
    // while off.
    s->setEnabled(on);
    if (on) delay > 0 ? s->playDelayed(delay) : s->play();
}

void policeSirens::ToggleSirens() {
    moop_enabled = !moop_enabled;
    setLightState(moop_enabled);
    setSound(moop_enabled, 0);
}

void policeSirens::AlarmSet() {
    moop_enabled = !moop_enabled;
    setSound(moop_enabled, 1);
    for (auto& light : Sirens)
        if (LensFlare* l = light.get()) l->gameObject().setActive(moop_enabled);
}

void policeSirens::AlarmOff() {
    // moop_enabled stays set, so the lights blink on in silence and AlarmOn() can bring the sound
    // back.
    if (moop_enabled) setSound(false, 0);
}

void policeSirens::AlarmOn() {
    if (moop_enabled) setSound(true, 1);
}
