// The cost of one headless frame of the gameplay scene while the truck drives through the city, while
// it flies over it, while the robot sprays the fire station's wall, and during the busiest fire
// mission: every platform system the program runs, with the null renderer and audio.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/platform_setup.h"
#include "game/flow/canvas_handler.h"
#include "gameplay_launcher.h"
#include "game/missions/collision.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/fx/particle_system.h"
#include "platform/input/input.h"
#include "platform/ui/ui_system.h"
#include "../data_folder.h"

using namespace engine;

namespace {

// The program's own wiring, headless, past the menu and the loading card.
struct Game : GameplayLauncher {
    Game() : GameplayLauncher(benchDataFolder("emberlift_game_bench").string()) {
        Log::setEcho(false);
        launchDriving();
    }
    ~Game() {
        quit();
        std::filesystem::remove_all(dataDir);
    }
};

void BM_DrivingFrame(benchmark::State& state) {
    Game game;
    Input::setAxisOverride("Vertical", 1);
    Input::setAxisOverride("Horizontal", 0.3f);  // a wide circle keeps it among the blocks
    game.frames(120);
    for (auto _ : state) game.frames(1);
}
BENCHMARK(BM_DrivingFrame)->Unit(benchmark::kMicrosecond);

void BM_FlyingFrame(benchmark::State& state) {
    Game game;
    canvas_handler::instance->truck().Fly();
    Input::setAxisOverride("Vertical", 1);
    game.frames(600);
    for (auto _ : state) game.frames(1);
}
BENCHMARK(BM_FlyingFrame)->Unit(benchmark::kMicrosecond);

void BM_RobotSprayingFrame(benchmark::State& state) {
    Game game;
    canvas_handler& ch = *canvas_handler::instance.get();
    // Park beside the fire station, get out, turn the view to its wall and spray it.
    Input::setAxisOverride("Vertical", 1);
    game.frames(72);
    Input::setAxisOverride("Vertical", 0);
    game.frames(60);
    ch.robot().ExitVehicle();
    game.frames(132);
    Input::setAxisOverride("Mouse X", -2);
    game.frames(30);
    Input::setAxisOverride("Mouse X", 0);
    ch.robot().AimStraight();
    ch.robot().Shoot(true);
    game.frames(90);
    auto* jet = ch.robot().water_Object->getComponent<ParticleSystem>();
    if (jet->lastHits().empty()) state.SkipWithError("the jet does not reach the wall");
    for (auto _ : state) game.frames(1);
    state.counters["particles"] = jet->particleCount();
}
BENCHMARK(BM_RobotSprayingFrame)->Unit(benchmark::kMicrosecond);

// The UI's share of a driving frame: what it does each frame with a layout it keeps (checking that
// the layout still holds, then drawing the list), next to laying the canvases out from scratch.
void BM_DrivingUi(benchmark::State& state) {
    Game game;
    Input::setAxisOverride("Vertical", 1);
    game.frames(120);
    auto* ui = game.game->system<UiSystem>();
    for (auto _ : state) ui->layout();
}
BENCHMARK(BM_DrivingUi)->Unit(benchmark::kMicrosecond);

// The same with the layout worked out again on every call, as a change of screen size forces: what
// the UI cost on every call before it kept its layout.
void BM_DrivingUiFromScratch(benchmark::State& state) {
    Game game;
    Input::setAxisOverride("Vertical", 1);
    game.frames(120);
    auto* ui = game.game->system<UiSystem>();
    auto* host = game.game->services().get<ApplicationHost>();
    for (auto _ : state) {
        host->screenWidth ^= 1;
        ui->layout();
    }
}
BENCHMARK(BM_DrivingUiFromScratch)->Unit(benchmark::kMicrosecond);

// Mission 8, the structure with the most pieces: three fires burning, a jet on the first until it
// goes out and its nine pieces fall, then measured while they fall and the jet keeps spraying.
void BM_FireMissionFrame(benchmark::State& state) {
    Game game;
    canvas_handler* ch = canvas_handler::instance.get();
    ch->missions().Mission_Assign_Fn(7);
    ch->missions().GO();
    game.frames(1);
    GameObject* fire = nullptr;
    for (auto& c : ch->missions().CurrentMission->children())
        if (c->compareTag("fire_1")) fire = c.get();
    GameObject* jet = game.game->createObject("Jet");
    jet->transform().setPosition(fire->transform().position() + Vec3(0, 2, -14));
    jet->transform().lookAt(fire->transform().position());
    auto* spray = jet->addComponent<ParticleSystem>();
    spray->rateOverTime = 250;
    spray->startSpeed = 22;
    spray->startLifetime = 1.5f;
    spray->coneAngle = 3;
    spray->coneRadius = 0.2f;
    spray->collisionEnabled = true;
    jet->addComponent<collision>();
    for (int i = 0; i < 900 && fire->activeSelf(); ++i) game.frames(1);
    if (fire->activeSelf()) state.SkipWithError("the jet did not put the fire out");
    for (auto _ : state) game.frames(1);
}
BENCHMARK(BM_FireMissionFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
