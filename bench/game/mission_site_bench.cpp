// Each mission site in view, rendered in a hidden window on whatever GL the machine has: the
// triangles its meshes draw, the frame's draw calls and renderers with the site in view, and the
// frame time. For a fire site, then its fires put out at once and the next two seconds measured:
// the collapse, its debris, the steam and the dust (collapse_ms). Run under a display:
//   scripts/with-display build/bench/game/bench_mission_site
// With EMBERLIFT_SITE_PICTURES set to a folder, each site's view is saved there as it stands, as it
// comes down (three frames) and once the dust has settled, and a rescue's destination as well.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "app/platform_setup.h"
#include "game/flow/canvas_handler.h"
#include "gameplay_launcher.h"
#include "game/missions/collision.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"
#include "windowed_game.h"

using namespace engine;

namespace {

int trianglesOf(GameObject& root) {
    int total = 0;
    std::vector<MeshRenderer*> renderers;
    root.getComponentsInChildren<MeshRenderer>(renderers, false);
    for (MeshRenderer* r : renderers)
        if (r->isActiveAndEnabled()) total += int(buildPrimitive(r->mesh()).vertices.size() / 3);
    return total;
}

void BM_MissionSiteInView(benchmark::State& state) {
    const int number = static_cast<int>(state.range(0));
    WindowedGame game(state, "emberlift_site_bench");
    Window* window = game.window.get();
    if (!window) return;
    {
        GameplayLauncher launcher(game.dataDir);
        launcher.window = window;
        launcher.launch();
        Engine& engine = *launcher.game;
        double seconds = 0;
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                auto start = std::chrono::steady_clock::now();
                engine.frame(1.0 / 60.0);
                window->swap();  // waits for the GL to finish the frame
                seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            }
        };
        canvas_handler* ch = &launcher.controller();
        ch->screens().Play();
        frames(130);
        ch->missions().Mission_Assign_Fn(number - 1);
        ch->missions().GO();
        frames(2);
        GameObject* site = ch->missions().CurrentMission.get();
        // The scene alone: the screens over it (and the first run's consent form) put away.
        for (const char* screen : {"Canvas", "ConsentForm"})
            if (GameObject* ui = engine.find(screen)) ui->setActive(false);
        // Looked down on from 24 m in front of the site and 26 m up (over the road a site faces, clear of
        // the blocks beyond it), by a camera of its own in the place of the one that follows the truck.
        Camera::main()->setEnabled(false);
        // A rescue's opening view of its passenger would draw over it for the mission's first seconds.
        if (GameObject* display = site->findChild("DisplayCam")) display->setActive(false);
        GameObject* eye = engine.createObject("SiteView");
        eye->addComponent<Camera>()->farClipPlane = 900;
        const Vec3 at = site->transform().position();
        auto place = [&] {
            eye->transform().setPosition(at + site->transform().forward() * 24.0f + Vec3(0, 26, 0));
            eye->transform().lookAt(at + Vec3(0, 4, 0));
        };
        auto* renderer = engine.system<RenderSystem>();
        const char* pictures = std::getenv("EMBERLIFT_SITE_PICTURES");
        // Taken at the end of the next frame drawn, before its buffers are swapped.
        auto picture = [&](const std::string& moment) {
            if (pictures) renderer->requestScreenshot(std::string(pictures) + "/site" + std::to_string(number) + "-" + moment + ".png");
        };
        double drawCalls = 0, renderers = 0;
        seconds = 0;
        for (auto _ : state) {
            place();
            frames(1);
            drawCalls += renderer->stats().drawCalls;
            renderers += renderer->stats().renderersDrawn;
        }
        const double n = static_cast<double>(state.iterations());
        state.counters["frame_ms"] = seconds * 1000 / n;
        state.counters["draw_calls"] = drawCalls / n;
        state.counters["renderers"] = renderers / n;
        state.counters["site_triangles"] = trianglesOf(*site);
        picture("standing");
        frames(1);
        // A rescue's destination, seen from the road in front of it: its triangles, and its picture.
        if (GameObject* drop = site->findChild("DropPlace")) {
            const Transform& d = drop->transform();
            eye->transform().setPosition(d.position() - d.forward() * 16.0f + Vec3(0, 6, 0));
            eye->transform().lookAt(d.position() + Vec3(0, 2, 0));
            state.counters["drop_triangles"] = trianglesOf(*drop);
            picture("dropoff");
            frames(1);
        }
        // Every fire put out at once: 67 hits each, as the jet's handler counts them.
        auto* jet = engine.createObject("Jet")->addComponent<collision>();
        std::vector<GameObject*> fires;
        for (auto& c : site->children())
            if (c->tag().rfind("fire_", 0) == 0) fires.push_back(c.get());
        if (!fires.empty()) {
            for (GameObject* f : fires)
                for (int hit = 0; hit < 67; ++hit) jet->onParticleCollision(*f);
            seconds = 0;
            const int collapse = 120;
            for (int i = 0; i < collapse; ++i) {
                place();
                frames(1);
                if (i == 20 || i == 50 || i == 90) picture("collapse" + std::to_string(i));
            }
            state.counters["collapse_ms"] = seconds * 1000 / collapse;
            frames(240);
            picture("after");
            frames(1);
        }
    }
}
BENCHMARK(BM_MissionSiteInView)->DenseRange(1, 13)->Iterations(60)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
