#pragma once
// The listener, and with it the global volume that multiplies every source: 0 silences the whole game
// without stopping anything, 1 restores it. The component marks where the game listens from (the
// camera); the volume belongs to the engine, not to one listener.
#include "platform/audio/mixer.h"
#include "platform/core/component.h"

namespace engine {

class AudioListener : public Component {
public:
    static void setVolume(float v);  // clamped to 0..1
    static float volume();
    // Music and effects under the global volume (the options screen's two sliders); 1 each until set.
    static void setBusVolume(Bus bus, float v);  // clamped to 0..1
    static float busVolume(Bus bus);
};

}  // namespace engine
