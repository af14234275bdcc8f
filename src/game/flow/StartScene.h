#pragma once
// The start scene's only job: show the loading screen and its progress bar while the gameplay scene
// loads in the background; the engine switches to it as soon as it is built.
#include <memory>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/reflection.h"
#include "platform/ui/graphics.h"

class StartScene : public engine::Component {
public:
    engine::Ref<engine::GameObject> LoadingPanel;  // the loading screen
    engine::Ref<engine::UiImage> FillImg;          // the progress bar, fill 0..1
    std::shared_ptr<engine::AsyncOperation> _async;

    static void describe(engine::TypeInfo<StartScene>& t);
    void start() override;
    void update() override;
    void LoadNextScene();
};
