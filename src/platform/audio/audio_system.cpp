/*
 * Builds the mixer, fills the clip library and chooses an output device, then drives that device
 * once a frame. Sources reach the service through current() and fetch clips by name.
 */
#include "platform/audio/audio_system.h"

#include <fmt/format.h>

#include "platform/audio/audio_device.h"
#include "platform/audio/clip_synth.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {

AudioSystem::AudioSystem(Output output) : mixer_(std::make_shared<Mixer>(kSampleRate)) {
    // Synthesis takes tens of milliseconds and the clips never change: once per process.
    static const std::vector<AudioClipPtr> library = clips::synthesizeAll(kSampleRate);
    // Each system has its own map, but the entries share the samples of the one library.
    for (const auto& c : library) addClip(c);
    if (output == Output::Device) device_ = openSdlAudioDevice(*mixer_);
    // Covers both a silent output and a failed SDL open, so device_ is never null afterwards;
    // deviceName() and endFrame() rely on that.
    if (!device_) device_ = std::make_unique<NullAudioDevice>(*mixer_, output == Output::Metered);
}

// Defined here because the header only forward-declares AudioDevice. device_ is declared after
// mixer_ and so destroyed first, while the mixer it refers to still exists.
AudioSystem::~AudioSystem() = default;

AudioSystem* AudioSystem::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->system<AudioSystem>() : nullptr;
}

AudioClipPtr AudioSystem::clip(std::string_view name) const {
    auto it = clips_.find(std::string(name));
    if (it != clips_.end()) return it->second;
    Log::warning(fmt::format("no sound clip named '{}'", name));
    return nullptr;
}

void AudioSystem::addClip(AudioClipPtr clip) {
    // A clip whose name is already in the library replaces the earlier one.
    clips_[clip->name] = std::move(clip);
}

const char* AudioSystem::deviceName() const {
    return device_->name();
}

void AudioSystem::endFrame() {
    if (Engine* e = Engine::currentOrNull()) device_->advance(e->timeState().unscaledDeltaTime);
}

}  // namespace engine
