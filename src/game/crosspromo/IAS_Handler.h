#pragma once
// One on-screen cross-promotion banner: shows banner `bannerID` of the main or backscreen set, stays
// invisible until its image is there, picks up a refreshed set by itself, and opens the banner's
// address when tapped.
#include "platform/core/component.h"
#include "platform/core/reflection.h"
#include "platform/ui/graphics.h"

class IAS_Handler : public engine::Component {
public:
    int bannerID = 1;            // banner number in its set, from 1 (the screen number for the main set)
    bool backscreen_ad = false;  // false: main set; true: backscreen set
    bool textureSet = false;
    float LastUpdated = 0;
    engine::RawImage* TextureIas = nullptr;  // the raw image on the same object

    static void describe(engine::TypeInfo<IAS_Handler>& t);

    void awake() override;
    void start() override;
    void update() override;
    void LoadTexture();
    void FncBtnPress();
};
