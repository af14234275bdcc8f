#pragma once
// The garage: browsing the trucks with their figures, the lock worked out from coins and watched
// videos, selecting a truck, its wing set, and the video that counts towards unlocking. Opened from
// the main menu or from driving; Back leaves towards where it was opened from (towards driving
// through the play routine's CloseGarage).
#include <functional>
#include <vector>
#include "platform/core/ref.h"
#include "platform/core/reflection.h"

namespace engine {
class AnimatedLabel;
class GameObject;
class UiImage;
class UiText;
}  // namespace engine
struct GameplayScene;
class PlayerTruck;
class WingsData;

class Garage {
public:
    Garage(GameplayScene& scene, PlayerTruck& truck) : scene_(scene), truck_(truck) {}
    static void describe(engine::TypeInfo<Garage>& t);

    std::vector<engine::Ref<engine::GameObject>> DummyCars;
    int PlayerToSelect = 0;  // the truck shown in the garage
    engine::Ref<engine::GameObject> LockObj;
    engine::Ref<engine::GameObject> LockImg;
    engine::Ref<engine::GameObject> CancelWarning;
    engine::Ref<engine::GameObject> PlayBtnGarage;
    engine::Ref<engine::GameObject> SelectPlayerBtn;
    engine::Ref<engine::GameObject> VideoAdBtn;
    engine::Ref<engine::AnimatedLabel> PriceTxt;  // the garage's message line
    engine::Ref<engine::UiText> PriceVideosText;
    engine::Ref<engine::UiText> TotalVodesWatched;
    engine::Ref<engine::UiImage> VideosFillImg;
    float ValueForVideoFillBar = 0;
    engine::Ref<engine::UiText> CarNoText;
    engine::Ref<engine::UiText> SpeedStat;
    engine::Ref<engine::UiText> EngineStat;
    engine::Ref<engine::UiText> SteerStat;
    engine::Ref<engine::UiImage> SpeedStatImg;
    engine::Ref<engine::UiImage> EngineStatImg;
    engine::Ref<engine::UiImage> SteerStatImg;
    engine::Ref<engine::GameObject> VehicleSelectionPanel;
    engine::Ref<engine::GameObject> GarageObj;

    void MainMenuToGarage();
    void OnClickGarage();
    void OnClickGaragetwo();
    void GarageToMainMenu();
    void OpenGarage(int No);
    void Next();
    void Previous();
    void SelectPlayer();
    void WingsNext();
    void WingsPrev();
    void WatchVideoAdForFreeCar();
    void RewardForCar();

    int truckCount() const;
    bool shown() const;  // the garage's screen is up
    // Leaving the garage opened from driving: the controller's way back to the road.
    void onBackToRoad(std::function<void()> back) { backToRoad_ = std::move(back); }

private:
    void showModel(int truck, bool on);
    void browse(int step);
    WingsData* shownWings() const;

    GameplayScene& scene_;
    PlayerTruck& truck_;
    std::function<void()> backToRoad_;
};
