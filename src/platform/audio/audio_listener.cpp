#include "platform/audio/audio_listener.h"

#include <algorithm>

#include "platform/audio/audio_system.h"

namespace engine {

namespace {
// Used when the engine has no audio system, so game logic that sets and reads the volume still works.
float silentVolume = 1;
}  // namespace

void AudioListener::setVolume(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    if (AudioSystem* s = AudioSystem::current())
        s->mixer()->setMasterVolume(v);
    else
        silentVolume = v;
}

float AudioListener::volume() {
    if (AudioSystem* s = AudioSystem::current()) return s->mixer()->masterVolume();
    return silentVolume;
}

}  // namespace engine
