#include "platform/fx/fx_system.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/fx/lens_flare.h"
#include "platform/fx/particle_system.h"
#include "platform/physics/physics_system.h"

namespace engine {

FxSystem::FxSystem(Engine& engine) : engine_(engine) {}

// The renderer may already be gone; it does not ask a source that outlives it.
FxSystem::~FxSystem() = default;

FxSystem& FxSystem::of(Engine& engine) {
    if (auto* s = engine.system<FxSystem>()) return *s;
    throw std::logic_error(
        "a particle system or flare in an engine without effects: wire the engine "
        "with installEngineSystems (app/platform_setup.h) first");
}

void FxSystem::registerWithRenderer() {
    if (registry_) return;
    registry_ = engine_.services().get<BillboardRegistry>();
    if (registry_) registry_->addBillboardSource(this);
}

void FxSystem::setEmissionShare(float share) {
    emissionShare_ = std::clamp(share, 0.1f, 1.0f);
}

int FxSystem::particleCount() const {
    int n = 0;
    for (const ParticleSystem* p : systems_) n += p->particleCount();
    return n;
}

void FxSystem::add(ParticleSystem& p) {
    systems_.push_back(&p);
}
void FxSystem::remove(ParticleSystem& p) {
    std::erase(systems_, &p);
}
void FxSystem::add(LensFlare& f) {
    flares_.push_back(&f);
}
void FxSystem::remove(LensFlare& f) {
    std::erase(flares_, &f);
}

void FxSystem::fixedStep(float dt) {
    PhysicsSystem& physics = PhysicsSystem::of(engine_);
    // By index: a system may be added while others move (none is removed before the callbacks).
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->simulate(dt, physics);
    // Hits after every system has moved, from a copy of the list: a callback that switches a system off
    // takes effect after the step's reports.
    delivering_.assign(systems_.begin(), systems_.end());
    for (ParticleSystem* p : delivering_) p->deliverHits();
}

void FxSystem::afterUpdate() {
    registerWithRenderer();
}

void FxSystem::collectBillboards(std::vector<Billboard>& out) const {
    for (const ParticleSystem* p : systems_) p->collectBillboards(out);
    for (const LensFlare* f : flares_) {
        if (f->brightness <= 0) continue;
        const Vec3 at = f->transform().position();
        out.push_back(Billboard{at.x, at.y, at.z, f->size * f->brightness,
                                Rgba{f->color.r, f->color.g, f->color.b, f->color.a}, true});
    }
}

void registerFxTypes(TypeRegistry& r) {
    r.component<ParticleSystem>("ParticleSystem");
    r.component<LensFlare>("LensFlare");
}

}  // namespace engine
