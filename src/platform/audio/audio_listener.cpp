#include "platform/audio/audio_listener.h"

#include <algorithm>

#include "platform/audio/audio_system.h"

namespace engine {

namespace {
// Used when the engine has no audio system, so game logic that sets and reads the volume still works.
float silentVolume = 1;
float silentBuses[2] = {1, 1};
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

void AudioListener::setBusVolume(Bus bus, float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    if (AudioSystem* s = AudioSystem::current())
        s->mixer()->setBusVolume(bus, v);
    else
        silentBuses[static_cast<int>(bus)] = v;
}

float AudioListener::busVolume(Bus bus) {
    if (AudioSystem* s = AudioSystem::current()) return s->mixer()->busVolume(bus);
    return silentBuses[static_cast<int>(bus)];
}

}  // namespace engine
