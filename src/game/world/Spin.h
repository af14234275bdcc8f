#pragma once
// Scene decoration: turns its object steadily about the world's up axis (the menu's showcase truck,
// the city's coins).
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/reflection.h"

class Spin : public engine::Component {
public:
    static void describe(engine::TypeInfo<Spin>& t);
    float degreesPerSecond = 12;
    void start() override;
    void update() override;

private:
    // A tree of nothing but renderers that no camera can reach is not turned: the turn it misses is
    // owed and made in full once a camera comes near enough to draw it. Anything else below the
    // object (a collider, a light, a camera) keeps it turning every frame.
    bool onlyDrawn_ = false;
    uint32_t layers_ = 0;  // bit n: a renderer below is on layer n
    float extent_ = 0;     // how far the renderers reach from the object's position
    float owedDegrees_ = 0;
};
