#pragma once
// What IAS_Handler needs of the raw image it sits on: a picture and a tint. The user-interface raw
// image implements it; until then any component of the same object may.
#include "platform/core/image.h"
#include "platform/core/math.h"

class BannerSurface {
public:
    virtual ~BannerSurface() = default;
    virtual void setTexture(engine::ImagePtr image) = 0;
    virtual engine::ImagePtr texture() const = 0;
    virtual void setColor(const engine::Color& color) = 0;
    virtual engine::Color color() const = 0;
};
