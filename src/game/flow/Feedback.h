#pragma once
// What tells the player the truck answered: speed and height on the driving display, the hint that
// the wings need speed to lift, and a coin's chime and golden burst where it was picked up.
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/reflection.h"

namespace engine {
class GameObject;
class ParticleSystem;
class UiText;
}  // namespace engine
struct GameplayScene;

class Feedback {
public:
    explicit Feedback(GameplayScene& scene) : scene_(scene) {}
    static void describe(engine::TypeInfo<Feedback>& t);

    engine::Ref<engine::UiText> SpeedText;
    engine::Ref<engine::UiText> AltitudeText;       // empty on the wheels
    engine::Ref<engine::GameObject> TakeOffHint;    // shown while the wings are out below take-off speed
    engine::Ref<engine::ParticleSystem> CoinBurst;  // played where a coin was picked up

    // Each frame with the driving display shown.
    void update();
    void coinPickedUp(const engine::Vec3& where);

private:
    GameplayScene& scene_;
};
