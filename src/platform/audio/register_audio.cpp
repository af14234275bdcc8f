/*
 * Binds the two audio component types to the string names under which the registry holds them.
 */
#include "platform/audio/register_audio.h"

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/reflection.h"

namespace engine {

void registerAudioTypes(TypeRegistry& registry) {
    registry.component<AudioSource>("AudioSource");
    registry.component<AudioListener>("AudioListener");
}

}  // namespace engine
