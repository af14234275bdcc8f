#pragma once
// The player's truck as the controller sees it: created from the stored truck number and handed to
// the cameras and the mini-map, held still or released, and the truck buttons of the driving display
// (fly, booster with its meter, brake effect, flip, lift the robot onto it).
#include <string>
#include <vector>
#include "platform/core/ref.h"
#include "platform/core/reflection.h"

namespace engine {
class GameObject;
class Minimap;
class UiImage;
class UiText;
}  // namespace engine
struct GameplayScene;
class CamRotateAround;
class CameraSwitch;
class PlayerOptions;
class RobotMode;

class PlayerTruck {
public:
    static constexpr float kBoosterMeterRate =
        0.13f;  // booster meter fraction a second drains while held, refills after

    PlayerTruck(GameplayScene& scene, PlayerOptions& options, RobotMode& robot)
        : scene_(scene), options_(options), robot_(robot) {}
    static void describe(engine::TypeInfo<PlayerTruck>& t);

    std::vector<engine::Ref<engine::GameObject>> Player_to_creat;  // truck templates by truck number
    engine::Ref<engine::GameObject> position_to_creat;             // spawn marker
    int PlayerNo = 0;
    engine::Ref<CamRotateAround> CameraOrbit;  // the driving camera's touch orbit
    engine::Ref<CameraSwitch> CamSwitch;
    engine::Ref<engine::Minimap> MiniMapView;  // follows the truck
    std::vector<std::string> WingsNameString;
    engine::Ref<engine::UiText> WingNoText;
    engine::Ref<engine::UiText> WingNameText;
    engine::Ref<engine::GameObject> SelectedFly;
    engine::Ref<engine::GameObject> BoosterBtn;
    engine::Ref<engine::UiImage> BoostImg;
    bool GetBoost = false;

    void CreatePlayer();
    void StartCar();
    void StopCar();
    void Fly();
    void Booster(bool GetBoosted);
    void BrakeParticleEffect();
    void ResetCar();
    void ResetBoot();

    void boosterMeterStep();
    void setChaseCameraEnabled(bool on);
    void setChaseHeight(float metres);
    void showBoosterButton(bool shown);

private:
    GameplayScene& scene_;
    PlayerOptions& options_;
    RobotMode& robot_;
};
