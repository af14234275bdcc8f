#pragma once
// Where mixed sound goes. The SDL device pulls from the mixer on its own thread; the null devices
// (headless runs, tests, a machine without sound) are advanced by the frame's real time so that what
// plays, and when, is the same as with a speaker. The plain null device only moves the voices on,
// since nobody hears it; the metering one mixes every sample so that tests can read levels.
#include <memory>
#include <vector>

#include "platform/audio/mixer.h"

namespace engine {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Called once a frame with the frame's real time.
    virtual void advance(double realSeconds) {}
    virtual const char* name() const = 0;
};

class NullAudioDevice : public AudioDevice {
public:
    NullAudioDevice(Mixer& mixer, bool metered) : mixer_(mixer), metered_(metered) {}
    void advance(double realSeconds) override;
    const char* name() const override { return "null"; }

private:
    Mixer& mixer_;
    bool metered_;
    double owed_ = 0;
    std::vector<float> buffer_;
};

// SDL's default audio driver, else its "dummy" driver (one log line). Null when SDL cannot open even
// that; the caller then uses the null device.
std::unique_ptr<AudioDevice> openSdlAudioDevice(Mixer& mixer);

}  // namespace engine
