/*
 * Hangs a camera above the target, looking straight down, and shows its picture through a
 * RawImage. awake settles the height before start builds the camera and texture, and lateUpdate
 * then follows the target.
 */
#include "platform/ui/minimap.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/settings_store.h"
#include "platform/render/camera.h"
#include "platform/render/renderer2d.h"
#include "platform/ui/graphics.h"

namespace engine {

void Minimap::describe(TypeInfo<Minimap>& t) {
    t.field("target", &Minimap::target);
    t.field("display", &Minimap::display);
    t.field("height", &Minimap::height);
    t.field("minHeight", &Minimap::minHeight);
    t.field("maxHeight", &Minimap::maxHeight);
    t.field("textureSize", &Minimap::textureSize);
    t.op("ZoomIn", &Minimap::ZoomIn);
    t.op("ZoomOut", &Minimap::ZoomOut);
}

namespace {
bool hasStore(const Component& c) {
    return c.gameObject().engine().services().get<SettingsStore>() != nullptr;
}
}  // namespace

void Minimap::awake() {
    // Heights are saved as whole numbers, so 42.6 comes back as 43. The scene's own height is the
    // default.
    if (hasStore(*this)) height = float(Prefs::getInt(kHeightKey, int(std::lround(height))));
    // Clamped after loading, because a stored height may lie outside this scene's limits.
    height = std::clamp(height, minHeight, maxHeight);
}

void Minimap::setHeight(float h) {
    height = std::clamp(h, minHeight, maxHeight);
    if (hasStore(*this)) Prefs::setInt(kHeightKey, int(std::lround(height)));
}

void Minimap::start() {
    GameObject* holder = gameObject().engine().createObject("MinimapCamera", &gameObject());
    Camera* cam = holder->addComponent<Camera>();
    cam->depth = -10;
    cam->fog = false;  // from the zoom height the fog would hide the ground
    if (auto* r = gameObject().engine().services().get<Renderer2D>()) {
        texture_ = r->createRenderTarget(textureSize, textureSize);
        cam->targetTexture = texture_;
    }
    camera_ = cam;
    if (RawImage* d = display.get()) d->setTexture(texture_);
    // Places the camera at once instead of leaving it at its initial pose.
    lateUpdate();
}

void Minimap::lateUpdate() {
    Camera* cam = camera_.get();
    if (!cam) return;
    RawImage* d = display.get();
    bool shown = d && d->isActiveAndEnabled() && texture_ != 0;
    // Done before the target check, so a hidden map stops its camera even when there is no target.
    if (cam->enabled() != shown) cam->setEnabled(shown);
    GameObject* t = target.get();
    if (!t) return;
    Vec3 p = t->transform().position();
    float yaw = t->transform().eulerAngles().y;
    // The target's yaw turns the map with it.
    cam->transform().setPositionAndRotation(p + Vec3(0, height, 0), eulerToQuat(Vec3(90, yaw, 0)));
    // The view reaches 50 units below the target at any zoom.
    cam->farClipPlane = height + 50;
}

void Minimap::onDestroy() {
    if (texture_)
        if (auto* r = gameObject().engine().services().get<Renderer2D>()) r->destroyTexture(texture_);
    texture_ = 0;
}

}  // namespace engine
