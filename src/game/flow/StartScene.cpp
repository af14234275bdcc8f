/*
 * Applies the chosen language, the text size and the render quality before showing the loading
 * panel, then loads scene 1 in the background and copies the load's progress into the bar each
 * frame.
 */
#include "game/flow/StartScene.h"

#include "game/flow/Accessibility.h"
#include "game/flow/Language.h"
#include "game/flow/PlayerOptions.h"
#include "platform/core/game_object.h"

void StartScene::describe(engine::TypeInfo<StartScene>& t) {
    t.field("LoadingPanel", &StartScene::LoadingPanel).required();
    t.field("FillImg", &StartScene::FillImg).required();
    t.op("LoadNextScene", &StartScene::LoadNextScene);
}

void StartScene::start() {
    applyChosenLanguage();
    applyTextSize();
    applyRenderQuality(gameObject().engine());
    LoadingPanel->setActive(true);
    LoadNextScene();
}

void StartScene::LoadNextScene() {
    _async = gameObject().engine().loadSceneAsync(1);
    LoadingPanel->setActive(true);
}

void StartScene::update() {
    // _async is null until LoadNextScene has run.
    if (_async && LoadingPanel->activeInHierarchy()) FillImg->setFillAmount(_async->progress());
}
