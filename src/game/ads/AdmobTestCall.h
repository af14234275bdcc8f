#pragma once
// Debug buttons, one per ad manager operation, and one that loads a scene by name (sceneToLoad: the
// scene file's name without its folder and extension, in any case).
#include <string>

#include "platform/core/component.h"
#include "platform/core/reflection.h"

class AdmobTestCall : public engine::Component {
public:
    std::string sceneToLoad;

    static void describe(engine::TypeInfo<AdmobTestCall>& t);

    void LoadInterstitial();
    void ShowInterstitial();
    void LoadBanner();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    void ShowRewardedVideo();
    void SceneLoad();
};
