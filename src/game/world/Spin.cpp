#include "game/world/Spin.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"

using namespace engine;

namespace {

// How far a camera may still move between this update and the frame's drawing.
constexpr float kCameraTravel = 30;

}  // namespace

void Spin::describe(TypeInfo<Spin>& t) {
    t.field("degreesPerSecond", &Spin::degreesPerSecond);
}

void Spin::start() {
    onlyDrawn_ = true;
    const Vec3 centre = transform().position();
    auto visit = [&](auto& self, const GameObject& object) -> void {
        for (auto& c : object.components()) {
            if (c.get() == this) continue;
            auto* renderer = dynamic_cast<const MeshRenderer*>(c.get());
            if (!renderer) {
                onlyDrawn_ = false;
                continue;
            }
            layers_ |= 1u << (object.layer() & 31);
            const Aabb box = renderer->worldBounds();
            const Vec3 far = glm::max(glm::abs(box.min - centre), glm::abs(box.max - centre));
            extent_ = std::max(extent_, glm::length(far));
        }
        for (auto& child : object.children()) self(self, *child);
    };
    visit(visit, gameObject());
    onlyDrawn_ = onlyDrawn_ && layers_ != 0;
}

void Spin::update() {
    owedDegrees_ = std::fmod(owedDegrees_ + degreesPerSecond * Time::deltaTime(), 360.0f);
    Transform& tr = transform();
    if (onlyDrawn_ && !Camera::anyReaches(tr.position(), extent_ + kCameraTravel, layers_)) return;
    tr.setRotation(angleAxis(owedDegrees_, kUp) * tr.rotation());
    owedDegrees_ = 0;
}
