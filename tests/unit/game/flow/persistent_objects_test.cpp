/*
 * Loads one small scene three times and checks that the object carrying MyHearthSingleton survives
 * as a single copy, while the ordinary object beside it is there after each load. The types and
 * engine systems are set up before the scene, written to a temporary folder, is loaded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/platform_setup.h"
#include "game/flow/MyHearthSingleton.h"
#include "game/flow/register_flow.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

TEST(MyHearthSingleton, ReloadingItsSceneLeavesExactlyTheFirstCopy) {
    Log::setEcho(false);
    registerFlowTypes(TypeRegistry::global());
    // The process id keeps test runs at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("hearth_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "s.json") << R"({"objects": [
        {"name": "Services", "components": [{"type": "MyHearthSingleton"}],
         "children": [{"name": "Inside"}]},
        {"name": "Level"}]})";
    Engine engine;
    installEngineSystems(engine);
    engine.setSceneList({(dir / "s.json").string()});
    engine.loadScene(0);
    GameObject* first = engine.find("Services");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(MyHearthSingleton::Instance(), first->getComponent<MyHearthSingleton>());
    for (int load = 0; load < 2; ++load) {
        engine.loadScene(0);
        engine.frame(1.0 / 60);  // the later copy leaves at the end of the frame
    }
    int services = 0;
    for (auto& r : engine.roots()) services += r->name() == "Services";
    EXPECT_EQ(services, 1);
    // Comparing pointers shows that the object itself survived, not a later copy with the same
    // name.
    EXPECT_EQ(engine.find("Services"), first) << "the survivor is the first copy";
    EXPECT_NE(first->findChild("Inside"), nullptr) << "its children persist with it";
    EXPECT_NE(engine.find("Level"), nullptr);
    fs::remove_all(dir);
}

}  // namespace
