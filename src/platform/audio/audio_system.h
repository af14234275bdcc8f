#pragma once
// The audio service of one engine: the mixer, its output device and the clip library. Add it to the
// engine with `Output::Device` in the game (SDL, falling back to a silent device) and `Output::Null`
// in headless runs and tests, where the mixer is advanced by each frame's real time without making
// sound; `Output::Metered` mixes into nothing as well, for tests that read the levels sources reach.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/audio/audio_clip.h"
#include "platform/audio/mixer.h"
#include "platform/core/engine_system.h"

namespace engine {

class AudioDevice;

class AudioSystem : public EngineSystem {
public:
    enum class Output { Device, Null, Metered };
    static constexpr int kSampleRate = 44100;

    explicit AudioSystem(Output output);
    ~AudioSystem() override;

    // The audio system of the current engine, or null when it has none (sources then stay silent).
    static AudioSystem* current();

    const std::shared_ptr<Mixer>& mixer() const { return mixer_; }
    // Null, with a warning naming the clip, when there is no such clip.
    AudioClipPtr clip(std::string_view name) const;
    void addClip(AudioClipPtr clip);
    const char* deviceName() const;

    void endFrame() override;

private:
    std::shared_ptr<Mixer> mixer_;
    std::unique_ptr<AudioDevice> device_;
    bool timingOnly_;  // a null output: clips without samples
    // Filled from the synthesised library at the first look-up, which may come from a const caller.
    mutable std::unordered_map<std::string, AudioClipPtr> clips_;
    mutable bool libraryMerged_ = false;
};

}  // namespace engine
