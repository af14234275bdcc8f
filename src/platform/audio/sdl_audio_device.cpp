#include <SDL.h>
#include <fmt/format.h>

#include "platform/audio/audio_device.h"
#include "platform/core/log.h"

namespace engine {

namespace {

class SdlAudioDevice : public AudioDevice {
public:
    SdlAudioDevice(SDL_AudioDeviceID id, std::string driver) : id_(id), driver_(std::move(driver)) {
        SDL_PauseAudioDevice(id_, 0);
    }
    ~SdlAudioDevice() override {
        SDL_CloseAudioDevice(id_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    const char* name() const override { return driver_.c_str(); }

private:
    SDL_AudioDeviceID id_;
    std::string driver_;
};

void pull(void* user, Uint8* stream, int bytes) {
    static_cast<Mixer*>(user)->mix(reinterpret_cast<float*>(stream),
                                   bytes / static_cast<int>(2 * sizeof(float)));
}

SDL_AudioDeviceID openDevice(Mixer& mixer) {
    SDL_AudioSpec want{};
    want.freq = mixer.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = pull;
    want.userdata = &mixer;
    SDL_AudioSpec got{};
    // No allowed changes: SDL converts to whatever the hardware wants, the mixer keeps its own format.
    return SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
}

}  // namespace

std::unique_ptr<AudioDevice> openSdlAudioDevice(Mixer& mixer) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        if (SDL_AudioDeviceID id = openDevice(mixer))
            return std::make_unique<SdlAudioDevice>(id, SDL_GetCurrentAudioDriver());
    }
    // No sound card: SDL does not fall back by itself, so switch to its dummy driver and run silent.
    Log::warning(fmt::format("no audio device ({}): running silent", SDL_GetError()));
    SDL_AudioQuit();
    if (SDL_AudioInit("dummy") == 0) {
        if (SDL_AudioDeviceID id = openDevice(mixer)) return std::make_unique<SdlAudioDevice>(id, "dummy");
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
}

}  // namespace engine
