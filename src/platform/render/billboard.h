#pragma once
// What particle systems and lens flares hand the renderer each frame: camera-facing quads in world space.
#include <vector>

#include "platform/render/draw2d.h"

namespace engine {

struct Billboard {
    float x = 0, y = 0, z = 0;  // world position, metres
    float size = 0.1f;          // world size, metres
    Rgba color;
    bool additive = false;  // flames, sparks and flares glow; smoke and water blend normally
};

// Anything that contributes billboards registers with the renderer system and is asked once a frame.
class BillboardSource {
public:
    virtual ~BillboardSource() = default;
    virtual void collectBillboards(std::vector<Billboard>& out) const = 0;
};

// The renderer system, as sources see it: Engine::current().services().get<BillboardRegistry>().
// A source removes itself before it goes away.
class BillboardRegistry {
public:
    virtual ~BillboardRegistry() = default;
    virtual void addBillboardSource(const BillboardSource* source) = 0;
    virtual void removeBillboardSource(const BillboardSource* source) = 0;
};

}  // namespace engine
