/*
 * Forwards a component's settings and play requests to one mixer channel, created on first need
 * and kept until the component is destroyed. The members hold the settings, and push() copies them
 * all to the channel at once. Playing first passes canPlay(), then pushes, then looks the clip up
 * by name; without a mixer the other calls do nothing or return empty results.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace engine {

void AudioSource::describe(TypeInfo<AudioSource>& t) {
    // Fields bind straight to the members and bypass the setters, so their values reach the mixer
    // only at the next push().
    t.field("clip", &AudioSource::clip_);
    t.field("volume", &AudioSource::volume_);
    t.field("pitch", &AudioSource::pitch_);
    t.field("loop", &AudioSource::loop_);
    t.field("playOnAwake", &AudioSource::playOnAwake);
    t.field("music", &AudioSource::music);
    t.op("Play", &AudioSource::play);
    t.op("Stop", &AudioSource::stop);
}

AudioSource::~AudioSource() {
    // The shared pointer keeps the mixer alive for this call even if the audio system has already
    // gone.
    if (mixer_) mixer_->destroyChannel(channel_);
}

bool AudioSource::canPlay() {
    // A missing audio system also gives false, but without the warning below.
    if (isActiveAndEnabled()) return ensureChannel();
    Log::warning(
        fmt::format("AudioSource on '{}' cannot play while it is disabled or inactive", gameObject().path()));
    return false;
}

bool AudioSource::ensureChannel() {
    // Retried on each call until a system exists, so a source that woke without one can still get
    // its channel later.
    if (!mixer_) {
        AudioSystem* system = AudioSystem::current();
        if (!system) return false;
        mixer_ = system->mixer();
        channel_ = mixer_->createChannel();
        push();
    }
    return true;
}

void AudioSource::push() {
    if (mixer_) mixer_->setParams(channel_, {volume_, pitch_, loop_, music ? Bus::Music : Bus::Effects});
}

void AudioSource::setVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    push();
}

void AudioSource::setPitch(float p) {
    pitch_ = p;
    push();
}

void AudioSource::setLoop(bool on) {
    loop_ = on;
    push();
}

void AudioSource::awake() {
    ensureChannel();
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    if (mixer_) mixer_->stopAll(channel_);
}

void AudioSource::play() {
    playDelayed(0);
}

void AudioSource::playDelayed(float seconds) {
    if (!canPlay() || clip_.empty()) return;
    // playOnAwake and music are public members without setters, so a changed music flag is picked
    // up here.
    push();
    if (auto c = AudioSystem::current()->clip(clip_)) mixer_->play(channel_, std::move(c), seconds);
}

void AudioSource::stop() {
    if (mixer_) mixer_->stop(channel_);
}

void AudioSource::playOneShot(const std::string& clipName, float volumeScale) {
    if (!canPlay()) return;
    push();
    if (auto c = AudioSystem::current()->clip(clipName))
        mixer_->playOneShot(channel_, std::move(c), volumeScale);
}

bool AudioSource::isPlaying() const {
    return mixer_ && mixer_->isPlaying(channel_);
}

ChannelStats AudioSource::stats() const {
    return mixer_ ? mixer_->stats(channel_) : ChannelStats{};
}

}  // namespace engine
