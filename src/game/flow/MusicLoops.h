#pragma once
// The game's music: a calm loop for the menu and the garage, a livelier one from the moment play
// begins, cross-faded between them and ducked while time stands still (pause, quit dialog). Both loops
// run all the time and only their volumes move, so each picks up where it was. They play on the
// music bus, under the sound switch and the music volume of the options. Scene fields:
//   "MenuLoop", "DriveLoop"  looping sources on the music bus, silent until faded in
//   "level"                  the volume of the loop in front (0..1), kept below the engine
//   "fadeSeconds"            real seconds of a cross-fade from one loop to the other
//   "duckedShare"            the share of the level left while the game is paused
#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace engine {
class AudioSource;
}

class MusicLoops : public engine::Component {
public:
    static void describe(engine::TypeInfo<MusicLoops>& t);

    engine::Ref<engine::AudioSource> MenuLoop;
    engine::Ref<engine::AudioSource> DriveLoop;
    float level = 0.6f;
    float fadeSeconds = 1.5f;
    float duckedShare = 0.35f;

    void start() override;
    void update() override;
};
