/*
 * Each button handler fetches the live ad manager through one helper and forwards to a single
 * method of it, so a press without a manager only logs a warning. Scene loading stands apart: it
 * searches the engine's scene list for a matching file name and loads by position in that list.
 * The component keeps no state between presses.
 */
#include "game/ads/AdmobTestCall.h"

#include <fmt/format.h>
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "game/ads/AdmobManager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

using namespace engine;

void AdmobTestCall::describe(TypeInfo<AdmobTestCall>& t) {
    t.field("sceneToLoad", &AdmobTestCall::sceneToLoad);
    t.op("LoadInterstitial", &AdmobTestCall::LoadInterstitial)
        .op("ShowInterstitial", &AdmobTestCall::ShowInterstitial)
        .op("LoadBanner", &AdmobTestCall::LoadBanner)
        .op("ShowBanner", &AdmobTestCall::ShowBanner)
        .op("HideBanner", &AdmobTestCall::HideBanner)
        .op("DestroyBanner", &AdmobTestCall::DestroyBanner)
        .op("ShowRewardedVideo", &AdmobTestCall::ShowRewardedVideo)
        .op("SceneLoad", &AdmobTestCall::SceneLoad);
}

namespace {
AdmobManager* manager() {
    if (!AdmobManager::instance) Log::warning("AdmobTestCall: there is no ad manager");
    return AdmobManager::instance.get();
}

// Characters go through unsigned char because std::tolower is undefined for negative values other
// than EOF, which bytes above 127 become where char is signed.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}
}  // namespace

void AdmobTestCall::LoadInterstitial() {
    if (auto* m = manager()) m->RequestInterstitial(false);
}
void AdmobTestCall::ShowInterstitial() {
    if (auto* m = manager()) m->ShowInterstitial();
}
void AdmobTestCall::LoadBanner() {
    if (auto* m = manager()) m->RequestBanner();
}
void AdmobTestCall::ShowBanner() {
    if (auto* m = manager()) m->ShowBannerAd();
}
void AdmobTestCall::HideBanner() {
    if (auto* m = manager()) m->HideBannerAd();
}
void AdmobTestCall::DestroyBanner() {
    if (auto* m = manager()) m->DestroyBannerAd();
}
void AdmobTestCall::ShowRewardedVideo() {
    if (auto* m = manager()) m->ShowRewardBasedVideo();
}

void AdmobTestCall::SceneLoad() {
    Engine& engine = Engine::current();
    const auto& scenes = engine.sceneList();
    for (size_t i = 0; i < scenes.size(); ++i) {
        // With sceneToLoad "yard", an entry "maps/Yard.scene" has the stem "Yard", and both sides
        // become "yard". The first match wins, so of two scenes with the same file name in
        // different folders only the earlier one can be loaded here.
        if (lower(std::filesystem::path(scenes[i]).stem().string()) == lower(sceneToLoad)) {
            engine.loadScene(static_cast<int>(i));
            return;
        }
    }
    Log::warning(fmt::format("AdmobTestCall: no scene named '{}'", sceneToLoad));
}
