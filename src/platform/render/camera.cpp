/*
 * Turns a camera's transform and lens fields into view and projection matrices, whose product maps
 * world points to pixels and, inverted, pixels to rays. Cameras sit in a shared roster from
 * construction to destruction, and main() searches it. Both mappings and the aspect ratio depend
 * on the stored pixel size.
 */
#include "platform/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/roster.h"

namespace engine {

namespace {
// Only ever counts up, so a lower order_ means an earlier built camera, which main() prefers.
uint64_t cameraCount = 0;
}

Camera::Camera() : order_(cameraCount++) {
    Roster<Camera>::add(this);
}

Camera::~Camera() {
    Roster<Camera>::remove(this);
}

void Camera::describe(TypeInfo<Camera>& t) {
    t.field("FieldOfView", &Camera::fieldOfView);
    t.field("NearClipPlane", &Camera::nearClipPlane);
    t.field("FarClipPlane", &Camera::farClipPlane);
    t.field("Depth", &Camera::depth);
    t.field("Orthographic", &Camera::orthographic);
    t.field("OrthographicSize", &Camera::orthographicSize);
    t.field("CullingMask", &Camera::cullingMask);
    t.field("ClearDepthOnly", &Camera::clearDepthOnly);
    t.field("Fog", &Camera::fog);
    t.field("LayerCullDistances", &Camera::layerCullDistances);
}

void Camera::setLayerCullDistances(const std::vector<float>& distances) {
    // Resetting all 32 entries first means a short list leaves no old distances behind; extra
    // entries are ignored.
    layerCullDistances.assign(kLayers, 0.0f);
    std::copy_n(distances.begin(), std::min<size_t>(distances.size(), kLayers), layerCullDistances.begin());
}

float Camera::cullDistance(int layer) const {
    // The vector is a public field and may be shorter than 32, so a missing entry counts as 0.
    float d = layer >= 0 && size_t(layer) < layerCullDistances.size() ? layerCullDistances[layer] : 0.0f;
    return d > 0 ? std::min(d, farClipPlane) : farClipPlane;
}

Camera* Camera::main() {
    Engine* engine = Engine::currentOrNull();
    Camera* best = nullptr;
    // With no current engine nothing matches and the result is null.
    for (Camera* c : Roster<Camera>::items())
        if (&c->gameObject().engine() == engine && c->isActiveAndEnabled() &&
            c->gameObject().compareTag("MainCamera"))
            if (!best || c->order_ < best->order_) best = c;
    return best;
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // Scale is left out, so a scaled object does not distort the view.
    Mat4 world = glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(world);
}

Mat4 Camera::projectionMatrix() const {
    // Equal planes would make the projection divide by zero.
    float nearPlane = std::max(nearClipPlane, 0.001f), farPlane = std::max(farClipPlane, nearPlane + 0.001f);
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearPlane, farPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), aspect(), nearPlane,
                                 farPlane);
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
    Vec4 clip = projectionMatrix() * viewMatrix() * Vec4(world, 1);
    // Avoids dividing by zero in the camera's plane. In perspective, points behind have negative w
    // and come out mirrored, so check z.
    float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    Vec3 ndc = Vec3(clip) / w;
    return {(ndc.x * 0.5f + 0.5f) * float(pixelWidth_), (0.5f - ndc.y * 0.5f) * float(pixelHeight_),
            glm::dot(world - transform().position(), transform().forward())};
}

Ray Camera::screenPointToRay(const Vec2& pixel) const {
    Mat4 inverse = glm::inverse(projectionMatrix() * viewMatrix());
    // Undoes the pixel mapping, y flip included: (960, 180) on 1280 by 720 gives (0.5, 0.5).
    float x = pixel.x / float(pixelWidth_) * 2 - 1, y = 1 - pixel.y / float(pixelHeight_) * 2;
    // Depths -1 and 1 are the near and far planes, so the ray starts on the near plane.
    Vec4 nearPoint = inverse * Vec4(x, y, -1, 1), farPoint = inverse * Vec4(x, y, 1, 1);
    Vec3 a = Vec3(nearPoint) / nearPoint.w, b = Vec3(farPoint) / farPoint.w;
    return {a, glm::normalize(b - a)};
}

}  // namespace engine
