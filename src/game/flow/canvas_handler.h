#pragma once
// The gameplay scene's controller: the one component the scene's buttons, delayed calls and
// automation scripts name. It holds one object per concern and the small record they share
// (GameplayScene); each concern names its own fields and operations in the controller's table, so
// scenes and scripts keep reading `canvas_handler.CountForFuel` and calling `canvas_handler.Play`.
// Where each concept lives and how to add one: docs/architecture.md.
//
// Besides, it answers what trucks and cameras (GameplayHub) and missions (MissionHub) ask of the
// scene, by handing each question to its concern.
#include <string>
#include <vector>

#include "game/flow/Accessibility.h"
#include "game/flow/Feedback.h"
#include "game/flow/FocusHold.h"
#include "game/flow/Fuel.h"
#include "game/flow/Garage.h"
#include "game/flow/KeyBindings.h"
#include "game/flow/PlayerOptions.h"
#include "game/flow/PlayerTruck.h"
#include "game/flow/Respawn.h"
#include "game/flow/RobotMode.h"
#include "game/flow/Screens.h"
#include "game/hub/Coins.h"
#include "game/hub/GameplayHub.h"
#include "game/hub/GameplayScene.h"
#include "game/hub/PlayPhase.h"
#include "game/missions/MissionFlow.h"
#include "game/missions/MissionHub.h"
#include "platform/core/component.h"
#include "platform/core/reflection.h"

class canvas_handler : public GameplayHub, public MissionHub {
public:
    static inline engine::Ref<canvas_handler> instance;  // the live one; none once it has left the scene

    static void describe(engine::TypeInfo<canvas_handler>& t);

    void awake() override;
    void start() override;
    void update() override;
    void onApplicationFocus(bool focused) override;
    void onApplicationPause(bool paused) override;

    // The screen up now; loading outside the gameplay scene (the start scene) and before it has woken.
    static PlayPhase currentPhase();

    GameplayScene& scene() { return scene_; }
    Coins& coins() { return coins_; }
    Fuel& fuel() { return fuel_; }
    Screens& screens() { return screens_; }
    PlayerTruck& truck() { return truck_; }
    Garage& garage() { return garage_; }
    Respawn& respawn() { return respawn_; }
    RobotMode& robot() { return robot_; }
    Feedback& feedback() { return feedback_; }
    PlayerOptions& options() { return options_; }
    FocusHold& focusHold() { return focusHold_; }
    KeyBindings& bindings() { return bindings_; }
    Accessibility& accessibility() { return accessibility_; }

    // What trucks and cameras ask of the scene.
    engine::GameObject* player() const override { return scene_.Player.get(); }
    void payCoins(int amount) override { coins_.pay(amount); }
    void coinPickedUp(const engine::Vec3& where) override { feedback_.coinPickedUp(where); }
    void playClick() override { scene_.clickSound(); }
    bool extraFuelRunning() const override { return fuel_.ExtraFueling; }
    void truckFellIntoWater() override { respawn_.DroppedIntoWater(); }
    void showBoosterButton(bool shown) override { truck_.showBoosterButton(shown); }
    void showRobotButton(bool shown) override { robot_.showRobotButton(shown); }
    void setChaseHeight(float metres) override { truck_.setChaseHeight(metres); }
    engine::UiText* wingNumberLabel() const override { return truck_.WingNoText.get(); }
    engine::UiText* wingNameLabel() const override { return truck_.WingNameText.get(); }
    const std::vector<std::string>& wingNames() const override { return truck_.WingsNameString; }
    bool robotAimed() const override { return robot_.Aimed; }
    RobotSwap robotSwap() const override { return robot_.swap(); }
    void stopTruck() override { truck_.StopCar(); }
    void startTruck() override { truck_.StartCar(); }
    engine::GameObject* advertLoadingPanel() const override { return screens_.loading_advert_panel.get(); }
    bool inMainMenu() const override { return scene_.MainMenuRegion; }

    // What the missions ask of the scene.
    MissionFlow& missions() override { return missions_; }
    MissionState& mission() override { return missions_; }
    engine::Component& missionController() override { return *this; }
    engine::GameObject* missionTruck() const override { return scene_.Player.get(); }
    engine::GameObject* robotOnFoot() const override { return robot_.onFoot(); }
    engine::GameObject* drivingCamera() const override { return scene_.MainCamera.get(); }
    bool offerBlocked() const override { return screens_.blocksOffers() || fuel_.emptyTankShown(); }
    void playSound(MissionHub::Sound sound) override;
    void payReward(int amount) override { coins_.pay(amount); }
    std::string cashShown() const override { return coins_.shown(); }
    void showMissionMap(bool shown) override { shown ? screens_.ShowMiniMap() : screens_.HideMiniMap(); }
    void suspendFuel(bool suspended) override { suspended ? fuel_.StopFuel() : fuel_.RestoreFueling(); }
    void showDrivingDisplay(bool shown) override { scene_.showDrivingDisplay(shown); }
    void robotBackIntoTruck() override { robot_.backIntoTruck(); }
    void ShowMessage(const std::string& Message) override { missions_.ShowMessage(Message); }
    void MissionEnd(bool Complete, float WaitForSecond, const std::string& Title) override {
        missions_.MissionEnd(Complete, WaitForSecond, Title);
    }
    void PickThings() override { missions_.PickThings(); }
    void GoAway() override { missions_.GoAway(); }

private:
    GameplayScene scene_{this};
    Coins coins_;
    PlayerOptions options_{scene_};
    KeyBindings bindings_{scene_, options_};
    Accessibility accessibility_{scene_, options_};
    FocusHold focusHold_{scene_};
    Feedback feedback_{scene_};
    RobotMode robot_{scene_};
    PlayerTruck truck_{scene_, options_, robot_};
    Fuel fuel_{scene_, truck_};
    MissionFlow missions_{*this};
    Respawn respawn_{scene_, truck_, missions_};
    Garage garage_{scene_, truck_};
    Screens screens_{scene_, {coins_, truck_, fuel_, garage_, options_, bindings_, accessibility_, focusHold_, missions_}};
};
