/*
 * Turns an object about the world's up axis, leaving its transform alone while no view may see it.
 * start() surveys the tree for its reach and layers, update() adds to the owed angle, and turn()
 * pays that off, at once or from beforeCulling().
 */
#include "game/world/Spin.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/mesh_renderer.h"

using namespace engine;

Spin::~Spin() {
    if (listening_) stopListening(transform());
}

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
            // On each axis the farther face counts: with the centre at 0, a box from -1 to 3 gives
            // 3, so the length reaches the farthest corner.
            const Vec3 far = glm::max(glm::abs(box.min - centre), glm::abs(box.max - centre));
            extent_ = std::max(extent_, glm::length(far));
        }
        for (auto& child : object.children()) self(self, *child);
    };
    visit(visit, gameObject());
    // With no renderer found there is no layer to test a view against, so the object turns in
    // update() instead.
    onlyDrawn_ = onlyDrawn_ && layers_ != 0;
    if (onlyDrawn_) {
        listenTo(transform());
        listening_ = true;
    }
}

void Spin::update() {
    owedDegrees_ += degreesPerSecond * Time::deltaTime();
    // Whole turns change nothing on screen: at 12 degrees per second, 40 unseen seconds owe about
    // 120, not 480.
    if (std::abs(owedDegrees_) >= 360) owedDegrees_ = std::fmod(owedDegrees_, 360.0f);  // rarely: fmod is slow
    if (!onlyDrawn_) turn();
}

void Spin::beforeCulling(const ViewTest& views) {
    if (!onlyDrawn_) return;
    // Turning about the object's position keeps every box below within this cube (a little more for
    // rounding), so a view that cannot see the cube sees none of them at any angle.
    const float reach = extent_ * 1.01f + 0.01f;
    if (centreStale_) {
        centre_ = transform().position();
        centreStale_ = false;
    }
    if (views.maySee({centre_ - reach, centre_ + reach}, layers_)) turn();
}

void Spin::turn() {
    Transform& tr = transform();
    tr.setRotation(angleAxis(owedDegrees_, kUp) * tr.rotation());
    owedDegrees_ = 0;
}
