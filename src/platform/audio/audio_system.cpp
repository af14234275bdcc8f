#include "platform/audio/audio_system.h"

#include <fmt/format.h>

#include <future>

#include "platform/audio/audio_device.h"
#include "platform/audio/clip_synth.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {
namespace {

// Synthesis takes tens of milliseconds and the clips never change: once per process, on a thread of
// its own, so that the first frames need not wait for minutes of music. The first sound played waits
// for it if it must; by then the gameplay scene has loaded in the window. The thread keeps the normal
// priority: on two busy cores a lower one left it starved behind the rasteriser's threads, and the
// first sound then waited for it over a second. A null output only moves voices along, so its library
// keeps the clips' lengths and none of their samples.
const std::shared_future<std::vector<AudioClipPtr>>& library(bool timingOnly) {
    auto make = [](bool timing) {
        return std::async(std::launch::async, [timing] {
                   return clips::synthesizeAll(AudioSystem::kSampleRate, timing);
               }).share();
    };
    if (timingOnly) {
        static const std::shared_future<std::vector<AudioClipPtr>> timing = make(true);
        return timing;
    }
    static const std::shared_future<std::vector<AudioClipPtr>> full = make(false);
    return full;
}

}  // namespace

AudioSystem::AudioSystem(Output output)
    : mixer_(std::make_shared<Mixer>(kSampleRate)), timingOnly_(output == Output::Null) {
    library(timingOnly_);  // starts the synthesis
    if (output == Output::Device) device_ = openSdlAudioDevice(*mixer_);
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
    if (!libraryMerged_) {
        // Clips added by hand keep their place over the library's of the same name.
        for (const auto& c : library(timingOnly_).get()) clips_.try_emplace(c->name, c);
        libraryMerged_ = true;
    }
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
