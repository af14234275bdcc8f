/*
 * Holds the scene references that the gameplay controller's concerns share, and wraps the sound
 * source and the driving display in helpers that do nothing when the scene lacks the object.
 * describe adds the fields to a type's table under fixed names.
 */
#include "game/hub/GameplayScene.h"

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"

void GameplayScene::describe(engine::TypeInfo<GameplayScene>& t) {
    // CS and _tutorial are named by the controller, which knows their types.
    t.field("Player", &GameplayScene::Player)
        .field("MainCamera", &GameplayScene::MainCamera)
        .field("GamePlay", &GameplayScene::GamePlay)
        .field("MainMenuPanel", &GameplayScene::MainMenuPanel)
        .field("MainMenuRegion", &GameplayScene::MainMenuRegion)
        .field("Source", &GameplayScene::Source)
        .field("MusicSource", &GameplayScene::MusicSource)
        .field("btn_click", &GameplayScene::btn_click)
        .field("PickupAudio", &GameplayScene::PickupAudio)
        .field("MessageBeep", &GameplayScene::MessageBeep)
        .field("Bleep", &GameplayScene::Bleep)
        .field("SplashClip", &GameplayScene::SplashClip);
}

void GameplayScene::playOnce(const std::string& clip) const {
    if (engine::AudioSource* s = Source.get()) s->playOneShot(clip, 1);
}

// False also when the display is on but a parent is off, or when there is none. showDrivingDisplay
// sets just the object's own switch, so showing it under a hidden parent still reads false here.
bool GameplayScene::drivingDisplayShown() const {
    engine::GameObject* display = GamePlay.get();
    return display && display->activeInHierarchy();
}

void GameplayScene::showDrivingDisplay(bool shown) const {
    if (engine::GameObject* display = GamePlay.get()) display->setActive(shown);
}
