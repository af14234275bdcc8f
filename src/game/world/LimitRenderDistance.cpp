/*
 * Turns a list of layer names and distances into the table, one entry per layer, by which the
 * camera on the same object culls. The list is read once, in awake, and without a camera nothing
 * is set.
 */
#include "game/world/LimitRenderDistance.h"

#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"

using namespace engine;

void LayerRenderLimitData::describe(TypeInfo<LayerRenderLimitData>& t) {
    t.field("LayerName", &LayerRenderLimitData::LayerName)
        .field("RenderDistance", &LayerRenderLimitData::RenderDistance);
}

void LimitRenderDistance::describe(TypeInfo<LimitRenderDistance>& t) {
    t.field("RenderLimitData", &LimitRenderDistance::RenderLimitData);
}

void LimitRenderDistance::awake() {
    SelfCamera = gameObject().getComponent<Camera>();
    Camera* camera = SelfCamera.get();
    if (!camera) {
        Log::error("LimitRenderDistance was not attached to a camera! (" + gameObject().name() + ")");
        return;
    }
    // A layer the list leaves out keeps 0, so it is drawn to the far plane.
    std::vector<float> distances(Camera::kLayers, 0.0f);
    for (const LayerRenderLimitData& entry : RenderLimitData) {
        const int layer = layers::fromName(entry.LayerName);
        // An unknown name gives a negative index, which must not reach the table below.
        if (layer < 0) {
            Log::info("LimitRenderDistance on '" + gameObject().name() + "' skips '" + entry.LayerName +
                      "': no layer has that name");
            continue;
        }
        // When two entries name the same layer, the later one wins.
        distances[layer] = entry.RenderDistance;
    }
    camera->setLayerCullDistances(distances);
}
