/*
 * Turns elapsed real time into whole frames, carrying the fraction in owed_, and mixes into
 * buffer_ only when metered_ is set.
 */
#include "platform/audio/audio_device.h"

namespace engine {

void NullAudioDevice::advance(double realSeconds) {
    owed_ += realSeconds * mixer_.sampleRate();
    int frames = static_cast<int>(owed_);
    if (frames <= 0) return;
    owed_ -= frames;
    if (!metered_) {
        mixer_.advance(frames);
        return;
    }
    buffer_.resize(2 * static_cast<size_t>(frames));
    mixer_.mix(buffer_.data(), frames);
}

}  // namespace engine
