#pragma once
// The listener, and with it the global volume that multiplies every source: 0 silences the whole game
// without stopping anything, 1 restores it. The component marks where the game listens from (the
// camera); the volume belongs to the engine, not to one listener.
#include "platform/core/component.h"

namespace engine {

class AudioListener : public Component {
public:
    static void setVolume(float v);  // clamped to 0..1
    static float volume();
};

}  // namespace engine
