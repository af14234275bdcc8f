#pragma once
// Scene decoration: turns its object steadily about the world's up axis (the menu's showcase truck,
// the city's coins).
#include <cstdint>

#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/render/view_watcher.h"

class Spin : public engine::ViewWatcher, engine::TransformListener {
public:
    ~Spin() override;
    static void describe(engine::TypeInfo<Spin>& t);
    float degreesPerSecond = 12;
    void start() override;
    void update() override;
    void beforeCulling(const engine::ViewTest& views) override;

private:
    // A tree of nothing but renderers is turned only in frames a view may see it: the turn it misses
    // is owed and made in full once one may. Anything else below the object (a collider, a light, a
    // camera) has it turn in every update.
    bool onlyDrawn_ = false;
    uint32_t layers_ = 0;  // bit n: a renderer below is on layer n
    float extent_ = 0;     // how far the renderers' boxes reach from the object's position
    float owedDegrees_ = 0;
    // The object's position, read again only after it may have moved.
    engine::Vec3 centre_{0};
    bool centreStale_ = true;
    bool listening_ = false;
    void transformChanged() override { centreStale_ = true; }
    void turn();
};
