#pragma once
// On a camera: how far it draws each named layer, so small props stop being drawn well before the
// buildings do.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace engine {
class Camera;
}

struct LayerRenderLimitData {
    static void describe(engine::TypeInfo<LayerRenderLimitData>& t);

    std::string LayerName;       // a layer's name (see platform/core/layers.h)
    float RenderDistance = 200;  // metres; 0 draws to the far plane
};

class LimitRenderDistance : public engine::Component {
public:
    static void describe(engine::TypeInfo<LimitRenderDistance>& t);

    engine::Ref<engine::Camera> SelfCamera;
    std::vector<LayerRenderLimitData> RenderLimitData;

    void awake() override;
};
