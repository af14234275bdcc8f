#pragma once
// A view of the scene: perspective (or orthographic) from its object's transform, looking along the
// object's forward axis. Enabled cameras draw in ascending depth; cameras with a target texture draw
// into it first (the mini-map), the rest onto the window.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflection.h"
#include "platform/render/draw2d.h"

namespace engine {

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};
};

class Camera : public Component {
public:
    static constexpr int kLayers = 32;

    Camera();
    ~Camera() override;
    static void describe(TypeInfo<Camera>& t);

    float fieldOfView = 60;       // "FieldOfView": vertical, degrees
    float nearClipPlane = 0.3f;   // "NearClipPlane": metres
    float farClipPlane = 1000;    // "FarClipPlane": metres
    float depth = 0;              // "Depth": lower depths draw first
    bool orthographic = false;    // "Orthographic": a top-down map camera, for one
    float orthographicSize = 5;   // "OrthographicSize": half the view's height, metres
    int cullingMask = -1;         // "CullingMask": bit n set draws layer n
    bool clearDepthOnly = false;  // "ClearDepthOnly": draw over the cameras before instead of the sky
    bool fog = true;              // "Fog": off for views from above such as the mini-map
    // "LayerCullDistances": per layer, the distance beyond which its renderers are not drawn
    // (0 = the far plane). Fewer than 32 entries leave the rest at 0.
    std::vector<float> layerCullDistances = std::vector<float>(kLayers, 0.0f);
    TextureId targetTexture = 0;  // a render target from Renderer2D::createRenderTarget; 0 = window

    void setLayerCullDistances(const std::vector<float>& distances);
    // The distance that applies to a layer: its entry, or the far plane for 0 (or beyond it).
    float cullDistance(int layer) const;

    // The enabled camera on an object tagged "MainCamera", or none.
    static Camera* main();

    // The pixel size the camera drew at last (the window or its target); aspect follows it.
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    float aspect() const {
        return pixelHeight_ > 0 ? float(pixelWidth_) / float(pixelHeight_) : 16.0f / 9.0f;
    }
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;
    // Window pixels from the top-left; z is the distance in front of the camera (negative: behind).
    Vec3 worldToScreenPoint(const Vec3& world) const;
    // The ray through a window pixel (top-left origin).
    Ray screenPointToRay(const Vec2& pixel) const;

private:
    friend class RenderSystem;
    template <class>
    friend struct Roster;
    size_t slot_ = 0;
    uint64_t order_ = 0;
    int pixelWidth_ = 1280;
    int pixelHeight_ = 720;
};

}  // namespace engine
