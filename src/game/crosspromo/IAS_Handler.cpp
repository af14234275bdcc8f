/*
 * Shows one picture of IAS_Manager's main or backscreen set and opens its address on a tap. The
 * picture is polled for: start and then update try LoadTexture until it succeeds, and textureSet
 * ends the polling. While a set is being fetched again its ready flag is down, so the old picture
 * stays up and taps open nothing.
 */
#include "game/crosspromo/IAS_Handler.h"

#include "game/crosspromo/IAS_Manager.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

using namespace engine;

namespace {

bool setReady(const IAS_Manager& manager, bool backscreen) {
    return backscreen ? manager.Backscreen_IASReady : manager.Main_IASReady;
}

}  // namespace

void IAS_Handler::describe(TypeInfo<IAS_Handler>& t) {
    t.field("bannerID", &IAS_Handler::bannerID);
    t.field("backscreen_ad", &IAS_Handler::backscreen_ad);
    t.field("textureSet", &IAS_Handler::textureSet);
    t.op("FncBtnPress", &IAS_Handler::FncBtnPress);
}

void IAS_Handler::awake() {
    TextureIas = gameObject().getComponent<RawImage>();
    if (!TextureIas) {
        Log::error("IAS_Handler on " + gameObject().path() + " needs a raw image on the same object");
        return;
    }
    if (!TextureIas->texture()) TextureIas->color = Color{1, 1, 1, 0};
}

void IAS_Handler::start() {
    if (!textureSet) LoadTexture();
}

void IAS_Handler::LoadTexture() {
    IAS_Manager* manager = IAS_Manager::Instance.get();
    if (!manager || !TextureIas || !setReady(*manager, backscreen_ad)) return;
    ImagePtr image = manager->GetAdTexture(bannerID, backscreen_ad);
    // A null picture leaves textureSet false, so the next update asks again.
    if (!image) return;
    TextureIas->setPixels(*image);
    textureSet = true;
    TextureIas->color = Color{1, 1, 1, 1};
}

void IAS_Handler::update() {
    if (!textureSet) LoadTexture();
    const IAS_Manager* manager = IAS_Manager::Instance.get();
    if (!manager) return;
    const float setTime = backscreen_ad ? manager->BackscreenLastUpdated : manager->MainLastUpdated;
    // Compares with <= so that a set finished at the very time of the last stamp still counts as
    // new. With a stamp of 3.5 and a set finished at 12.0, the stamp moves to the current time and
    // the next update reloads.
    if (LastUpdated <= setTime) {
        LastUpdated = float(Time::time());
        textureSet = false;
    }
}

void IAS_Handler::FncBtnPress() {
    Log::info(gameObject().name() + ": I am clicked.");
    IAS_Manager* manager = IAS_Manager::Instance.get();
    if (!manager || !setReady(*manager, backscreen_ad)) return;
    // Only http and https addresses reach the browser; the application refuses anything else.
    const std::string url = manager->GetAdURL(bannerID, backscreen_ad);
    if (!url.empty()) Application::openURL(url);
}
