#pragma once
// The robot's water cannon, on the jet's particle system: points the jet so that its falling stream
// lands where the view's crosshair (the centre of the main camera) finds something, throws a splash
// where its droplets land, hisses while it sprays and puts the robot into its spraying pose
// ("Shooting"). The fire mission's hit handler sits on the same object.
//
// Scene fields:
//   splash      a particle system thrown out at each object the jet hits, at the first droplet's point
//   splashSize  droplets of splash per object hit in a step
//   range       metres the crosshair looks for a target; beyond, the jet aims at that distance
//   hiss        the looping sound source of the jet
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflection.h"

namespace engine {
class AudioSource;
class ParticleSystem;
}  // namespace engine
class RobotCharacter;

class WaterJet : public engine::Component {
public:
    static void describe(engine::TypeInfo<WaterJet>& t);

    engine::Ref<engine::ParticleSystem> splash;
    int splashSize = 6;
    float range = 60;
    engine::Ref<engine::AudioSource> hiss;

    void start() override;
    void lateUpdate() override;
    void onParticleCollision(engine::GameObject& other) override;

private:
    static constexpr float kCloseAhead = 0.25f;  // metres the aimed point must lie ahead of the nozzle
    static constexpr float kSurfaceGap = 0.05f;  // metres in front of a surface the barrel is pushed into

    engine::Vec3 nozzle() const;
    engine::Vec3 launchAlong(const engine::Vec3& toAim) const;

    engine::ParticleSystem* jet_ = nullptr;
    engine::Vec3 muzzle_{0};  // the jet's place on the barrel
    RobotCharacter* robot_ = nullptr;
    bool spraying_ = false;
};
