#pragma once
// A truck that falls into water: the screen goes black, the truck comes back at the nearest respawn
// point and the chase camera picks it up again. Also the health bar that scene events lower during a
// mission and refill.
#include "platform/core/ref.h"
#include "platform/core/reflection.h"
#include "platform/core/routine.h"

#include <vector>

namespace engine {
class GameObject;
class UiImage;
}  // namespace engine
struct GameplayScene;
class PlayerTruck;
class MissionFlow;

class Respawn {
public:
    Respawn(GameplayScene& scene, PlayerTruck& truck, MissionFlow& missions)
        : scene_(scene), truck_(truck), missions_(missions) {}
    static void describe(engine::TypeInfo<Respawn>& t);

    std::vector<engine::Ref<engine::GameObject>> Respawn_Objects;
    std::vector<float> Dist = std::vector<float>(6, 0.0f);
    engine::Ref<engine::GameObject> blackScreen;
    engine::Ref<engine::GameObject> HealthBar;
    engine::Ref<engine::UiImage> HealthFillImg;

    void DroppedIntoWater();
    engine::Routine RespawningStep();
    void ReSpawn();
    void HealthDamageFnc(float Damage);
    void ResetHealthBar(bool active);
    void Black_screen_off();

private:
    GameplayScene& scene_;
    PlayerTruck& truck_;
    MissionFlow& missions_;
};
