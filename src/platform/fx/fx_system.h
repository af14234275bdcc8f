#pragma once
// Particle systems and lens flares as an engine system. Particles move in the fixed step, after the
// physics step (so they see where bodies are now); their hits are delivered once every system has
// moved. The renderer draws them through a single billboard source registered with its
// BillboardRegistry service.
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/engine_system.h"
#include "platform/render/billboard.h"

namespace engine {

class ParticleSystem;
class LensFlare;
class TypeRegistry;

class FxSystem : public EngineSystem, public BillboardSource {
public:
    explicit FxSystem(Engine& engine);
    ~FxSystem() override;
    // The engine's effects system; a clear error when the engine was wired without one.
    static FxSystem& of(Engine& engine);

    void fixedStep(float dt) override;
    void afterUpdate() override;
    void collectBillboards(std::vector<Billboard>& out) const override;

    // The share of their particles that decorative systems emit (rate, burst and cap), 1 = all of
    // them; the graphics quality turns it down. Systems with collision on are left whole, because
    // their hits are what the game counts. Clamped to 0.1..1.
    void setEmissionShare(float share);
    float emissionShare() const { return emissionShare_; }
    // Particles alive in every system.
    int particleCount() const;

    void add(ParticleSystem& p);
    void remove(ParticleSystem& p);
    void add(LensFlare& f);
    void remove(LensFlare& f);

private:
    void registerWithRenderer();

    Engine& engine_;
    std::vector<ParticleSystem*> systems_;
    std::vector<ParticleSystem*> delivering_;
    std::vector<LensFlare*> flares_;
    BillboardRegistry* registry_ = nullptr;
    float emissionShare_ = 1;
};

// ParticleSystem and LensFlare.
void registerFxTypes(TypeRegistry& registry);

}  // namespace engine
