#pragma once
// The mini-map: a camera looking straight down on the target from the zoom height, turning with
// the target so that its heading points up, drawn into a render target that the display shows.
// The camera is off while the display is hidden. The zoom height is kept in the store under
// "MinimapHeight". Scene fields: "target", "display" (a RawImage), "height", "minHeight", "maxHeight",
// "textureSize" (pixels). Operations: "ZoomIn", "ZoomOut".
#include "platform/core/component.h"
#include "platform/core/reflection.h"
#include "platform/render/draw2d.h"

namespace engine {

class Camera;
class RawImage;

class Minimap : public Component {
public:
    static constexpr const char* kHeightKey = "MinimapHeight";
    static constexpr float kZoomStep = 10;

    Ref<GameObject> target;
    Ref<RawImage> display;
    float height = 60;
    float minHeight = 20;
    float maxHeight = 200;
    int textureSize = 256;

    static void describe(TypeInfo<Minimap>& t);
    void awake() override;
    void start() override;
    void lateUpdate() override;
    void onDestroy() override;

    void ZoomIn() { setHeight(height - kZoomStep); }
    void ZoomOut() { setHeight(height + kZoomStep); }
    void setHeight(float h);

    Camera* camera() const { return camera_.get(); }
    TextureId texture() const { return texture_; }

private:
    Ref<Camera> camera_;
    TextureId texture_ = 0;
};

}  // namespace engine
