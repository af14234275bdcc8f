/*
 * Starts both loops at zero volume, then each frame eases one up and the other down toward targets
 * chosen from the hub's menu state and the time scale.
 */
#include "game/flow/MusicLoops.h"

#include <algorithm>

#include "game/hub/GameplayHub.h"
#include "platform/audio/audio_source.h"
#include "platform/core/time.h"

using namespace engine;

void MusicLoops::describe(TypeInfo<MusicLoops>& t) {
    t.field("MenuLoop", &MusicLoops::MenuLoop)
        .field("DriveLoop", &MusicLoops::DriveLoop)
        .field("level", &MusicLoops::level)
        .field("fadeSeconds", &MusicLoops::fadeSeconds)
        .field("duckedShare", &MusicLoops::duckedShare);
}

void MusicLoops::start() {
    for (AudioSource* loop : {MenuLoop.get(), DriveLoop.get()})
        if (loop) {
            loop->setVolume(0);
            loop->play();
        }
}

void MusicLoops::update() {
    const GameplayHub* hub = GameplayHub::current();
    // With no hub the menu loop stays in front.
    const bool playing = hub && !hub->inMainMenu();
    const float front = Time::timeScale() == 0 ? level * duckedShare : level;
    // Real time, so the fade and the duck still move while the game is paused.
    const float step = level * Time::unscaledDeltaTime() / std::max(fadeSeconds, 0.01f);
    // Clamping at the target stops a long frame from overshooting. With level 0.6 and fadeSeconds
    // 1.5, a frame of 0.1 seconds moves the volume by 0.04.
    auto ease = [step](AudioSource* loop, float target) {
        if (!loop) return;
        float v = loop->volume();
        loop->setVolume(v < target ? std::min(target, v + step) : std::max(target, v - step));
    };
    ease(MenuLoop.get(), playing ? 0 : front);
    ease(DriveLoop.get(), playing ? front : 0);
}
