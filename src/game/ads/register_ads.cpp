/*
 * Puts the four ad components into the type registry in one call, each under a string that matches
 * its class name.
 */
#include "game/ads/register_ads.h"

#include "game/ads/AdmobManager.h"
#include "game/ads/AdmobTestCall.h"
#include "game/ads/AdsPersonlize.h"
#include "game/ads/GDPRScript.h"
#include "platform/core/reflection.h"

void registerAdsTypes(engine::TypeRegistry& registry) {
    registry.component<AdmobManager>("AdmobManager");
    registry.component<AdmobTestCall>("AdmobTestCall");
    registry.component<AdsPersonlize>("AdsPersonlize");
    registry.component<GDPRScript>("GDPRScript");
}
