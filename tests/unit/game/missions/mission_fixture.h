/*
 * Builds a small gameplay canvas by hand for mission tests: a canvas_handler with the panels,
 * labels and images its mission, fuel, coin and screen parts refer to. SetUp starts the base game,
 * registers component types, and then wires the references before any step is taken. A test then
 * hands a template to accept() and moves time with seconds(), which turns a duration into whole
 * physics steps.
 */
#pragma once
// The gameplay controller with the mission panels and texts, on the real engine, physics and store,
// stepped by hand at one physics step a frame.
#include <string>

#include "game/flow/canvas_handler.h"
#include "game/hub/StoredKeys.h"
#include "game_fixture.h"
#include "platform/anim/anim_system.h"
#include "platform/fx/fx_system.h"
#include "platform/render/render_system.h"
#include "platform/ui/animated_label.h"
#include "platform/ui/graphics.h"

namespace mission_test {

struct Missions : game_test::Game {
    canvas_handler* ch = nullptr;

    // Parents the text to ui, so ui must be set before the first call.
    engine::UiText* label(const std::string& name) {
        return object(name, ui)->addComponent<engine::UiText>();
    }

    void SetUp() override {
        Game::SetUp();
        // Mission templates carry flames and the passenger's animator: their copies need the types.
        static bool registered = [] {
            // The initialiser of a function's static runs once per process, so the global registry
            // receives these types a single time however many tests use the fixture.
            engine::registerFxTypes(engine::TypeRegistry::global());
            engine::registerAnimTypes(engine::TypeRegistry::global());
            engine::registerRenderTypes(engine::TypeRegistry::global());
            return true;
        }();
        (void)registered;
        ui = object("Canvas");
        ch = ui->addComponent<canvas_handler>();
        // These four have to exist before the findChild calls below, which look them up by name.
        for (const char* name : {"GamePlay", "GarageBtn", "FuelPanel1", "FuelPanel2"}) panel(name, true);
        ch->scene().GamePlay = ui->findChild("GamePlay");
        ch->missions().GarageBtn = ui->findChild("GarageBtn");
        ch->fuel().FuelPanel1 = ui->findChild("FuelPanel1");
        ch->fuel().FuelPanel2 = ui->findChild("FuelPanel2");
        ch->screens().Pause_Panel = panel("Pause_Panel");
        ch->missions().mission_Assign_panel = panel("mission_Assign_panel");
        ch->missions().MissionEndWindow = panel("MissionEndWindow");
        ch->missions().fireBar = panel("fireBar");
        ch->missions().DistCounter = panel("DistCounter");
        auto* description = object("Mission_des_text", ch->missions().mission_Assign_panel.get());
        description->addComponent<engine::UiText>();
        ch->missions().Mission_des_text = description->addComponent<engine::AnimatedLabel>();
        ch->missions().fire_bar_image = object("fire_bar_image", ui)->addComponent<engine::UiImage>();
        ch->missions().MissionEndStatus = label("MissionEndStatus");
        ch->missions().DriveTimeText = label("DriveTimeText");
        ch->missions().RewardText = label("RewardText");
        ch->missions().CoinsMC = label("CoinsMC");
        ch->coins().CashTextGamePlay = label("CashTextGamePlay");
        ch->missions().DistcounterText = label("DistcounterText");
        // Every index from 0 to 12 is valid but holds null until accept() fills one, so a test
        // supplies just the mission it plays.
        ch->missions().mission_Templates.assign(13, nullptr);
        ch->missions().Mission_description_string.assign(13, "a mission");
    }
    // Starts the controller and accepts mission `index` built from `missionTemplate`.
    void accept(int index, engine::GameObject* missionTemplate) {
        // The order matters: the template is in place before the controller's first step, and GO
        // acts on the mission that Mission_Assign_Fn has just chosen.
        ch->missions().mission_Templates[index] = missionTemplate;
        step();
        ch->missions().Mission_Assign_Fn(index);
        ch->missions().GO();
    }
    // Adding 0.5 before the cast rounds to the nearest step: a quotient of 24.9999 gives 25 steps,
    // not 24. A time shorter than half a step gives none.
    void seconds(float s) { step(static_cast<int>(s / engine::Time::kFixedStep + 0.5f)); }
};

}  // namespace mission_test
