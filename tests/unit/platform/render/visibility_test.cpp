// Visibility through the null renderer: the same rules a windowed run applies, without GL.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/platform_setup.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"

namespace engine {
namespace {

// Records the visibility callbacks its object receives, and where in the frame they came.
struct Watcher : Component {
    std::vector<std::string>* log = nullptr;
    void lateUpdate() override { log->push_back("late"); }
    void onBecameVisible() override { log->push_back("visible"); }
    void onBecameInvisible() override { log->push_back("invisible"); }
};

struct Visibility : ::testing::Test {
    Engine engine;
    RenderSystem* renderer = nullptr;
    std::vector<std::string> events;

    void SetUp() override {
        Log::setEcho(false);
        registerRenderTypes(TypeRegistry::global());
        renderer = installEngineSystems(engine);
    }
    Camera* camera(const std::string& name, Vec3 position = {0, 0, 0}) {
        GameObject* go = engine.createObject(name);
        go->transform().setPosition(position);
        return go->addComponent<Camera>();
    }
    MeshRenderer* box(const std::string& name, Vec3 position, int layer = 0, bool watched = true) {
        GameObject* go = engine.createObject(name);
        go->setLayer(layer);
        go->transform().setPosition(position);
        auto* r = go->addComponent<MeshRenderer>();
        if (watched) go->addComponent<Watcher>()->log = &events;
        return r;
    }
    std::vector<std::string> frame() {
        events.clear();
        engine.frame(1.0 / 60);
        std::erase(events, "late");
        return events;
    }
    using Events = std::vector<std::string>;
};

TEST_F(Visibility, ReportsOnTransitionsOnlyAfterRendering) {
    camera("Cam");
    MeshRenderer* r = box("Box", {0, 0, 10});
    engine.frame(1.0 / 60);  // the watcher is attached inside the first frame's setup
    events.clear();
    r->transform().setPosition({0, 0, 10});
    EXPECT_EQ(frame(), Events{});  // already reported, nothing new
    EXPECT_TRUE(r->isVisible());

    r->transform().setPosition({0, 0, -10});  // behind the camera
    events.clear();
    engine.frame(1.0 / 60);
    EXPECT_EQ(events, (Events{"late", "invisible"}));
    EXPECT_FALSE(r->isVisible());
    EXPECT_EQ(frame(), Events{});

    r->transform().setPosition({0, 0, 10});
    EXPECT_EQ(frame(), Events{"visible"});
}

TEST_F(Visibility, FirstFrameReportsVisibleAndNeverSeenNeverReportsInvisible) {
    camera("Cam");
    box("Seen", {0, 0, 10});
    MeshRenderer* hidden = box("Hidden", {50, 0, 10});  // far outside the 60 degree view
    EXPECT_EQ(frame(), Events{"visible"});
    hidden->setEnabled(false);
    EXPECT_EQ(frame(), Events{});
}

TEST_F(Visibility, InvisibleWhenTheLastCameraStopsSeeingIt) {
    Camera* a = camera("A");
    Camera* b = camera("B", {0, 0, 20});  // looks the same way, from beyond the box
    MeshRenderer* r = box("Box", {0, 0, 10});
    EXPECT_EQ(frame(), Events{"visible"});

    b->transform().setEulerAngles({0, 180, 0});  // now B looks back at it too
    EXPECT_EQ(frame(), Events{});
    a->setEnabled(false);
    EXPECT_EQ(frame(), Events{});  // B still sees it
    b->gameObject().setActive(false);
    EXPECT_EQ(frame(), Events{"invisible"});
    b->gameObject().setActive(true);
    EXPECT_EQ(frame(), Events{"visible"});
    r->gameObject().setActive(false);
    // Deactivating the object is a transition too; its components hear of it while inactive.
    EXPECT_EQ(frame(), Events{"invisible"});
    EXPECT_FALSE(r->isVisible());
}

TEST_F(Visibility, DisablingTheRendererMakesItInvisible) {
    camera("Cam");
    MeshRenderer* r = box("Box", {0, 0, 10});
    frame();
    r->setEnabled(false);
    EXPECT_EQ(frame(), Events{"invisible"});
    r->setEnabled(true);
    EXPECT_EQ(frame(), Events{"visible"});
}

TEST_F(Visibility, PerLayerCullDistancesAndTheFarPlane) {
    Camera* cam = camera("Cam");
    cam->farClipPlane = 200;
    std::vector<float> distances(8, 0.0f);
    distances[5] = 30;
    cam->setLayerCullDistances(distances);
    struct Case {
        const char* name;
        int layer;
        float z;
        bool visible;
    };
    const Case cases[] = {
        {"layer 5 inside its distance", 5, 25, true},    {"layer 5 beyond its distance", 5, 40, false},
        {"layer 0 follows the far plane", 0, 150, true}, {"layer 0 beyond the far plane", 0, 210, false},
        {"layer 31 without an entry", 31, 150, true},
    };
    std::vector<MeshRenderer*> renderers;
    for (const Case& c : cases) renderers.push_back(box(c.name, {0, 0, c.z}, c.layer, false));
    frame();
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(renderers[i]->isVisible(), cases[i].visible) << cases[i].name;

    // The box's near face counts, not its centre: a big box reaching into the distance is seen.
    MeshRenderer* wide = box("Wide", {0, 0, 40}, 5, false);
    wide->transform().setLocalScale({4, 4, 30});
    frame();
    EXPECT_TRUE(wide->isVisible());
}

// Neighbours on a near and a far layer, all well inside the view: each keeps its own layer's reach.
TEST_F(Visibility, EachRendererKeepsItsLayersReachAmongNeighboursOnOthers) {
    Camera* cam = camera("Cam");
    std::vector<float> distances(8, 0.0f);
    distances[5] = 10;
    cam->setLayerCullDistances(distances);
    std::vector<MeshRenderer*> near, far;
    for (int i = 0; i < 16; ++i)
        (i % 2 ? near : far).push_back(box("Box", {float(i % 4) - 1.5f, 0, 20}, i % 2 ? 5 : 0, false));
    frame();
    for (MeshRenderer* r : far) EXPECT_TRUE(r->isVisible());
    for (MeshRenderer* r : near) EXPECT_FALSE(r->isVisible());
}

TEST_F(Visibility, CullingMaskAndBoundsFollowScaleAndRotation) {
    Camera* cam = camera("Cam");
    cam->cullingMask = ~(1 << 3);
    MeshRenderer* masked = box("Masked", {0, 0, 10}, 3, false);
    // Its centre is behind the camera, but the long box reaches forward into the view until it is
    // turned across.
    MeshRenderer* beam = box("Beam", {0, 0, -30}, 0, false);
    beam->transform().setLocalScale({0.5f, 0.5f, 80});
    frame();
    EXPECT_FALSE(masked->isVisible());
    EXPECT_TRUE(beam->isVisible());
    beam->transform().setEulerAngles({0, 90, 0});
    frame();
    EXPECT_FALSE(beam->isVisible());
    // A new layer alone, with no move, counts from the next frame.
    masked->gameObject().setLayer(0);
    beam->gameObject().setLayer(3);
    beam->transform().setEulerAngles({0, 0, 0});
    frame();
    EXPECT_TRUE(masked->isVisible());
    EXPECT_FALSE(beam->isVisible());
}

TEST_F(Visibility, MovesWhileDisabledCountAndARemovedRendererHearsNoMore) {
    camera("Cam");
    MeshRenderer* r = box("Box", {0, 0, 10});
    GameObject* parent = engine.createObject("Parent");
    MeshRenderer* child = box("Child", {0, 0, 10}, 0, false);
    child->gameObject().setParent(parent);
    frame();
    r->setEnabled(false);
    child->gameObject().setActive(false);
    frame();
    r->transform().setPosition({0, 0, -10});
    parent->transform().setPosition({0, 0, -30});
    r->setEnabled(true);
    child->gameObject().setActive(true);
    EXPECT_EQ(frame(), Events{});
    EXPECT_FALSE(r->isVisible());
    EXPECT_FALSE(child->isVisible());

    // A second renderer on the object stays watched when the first goes.
    auto* second = r->gameObject().addComponent<MeshRenderer>();
    engine.destroy(r);
    frame();
    second->transform().setPosition({0, 0, 10});
    frame();
    EXPECT_TRUE(second->isVisible());
}

TEST_F(Visibility, BoundsFollowMovesAndReparentingAboveTheRenderer) {
    camera("Cam");
    GameObject* block = engine.createObject("Block");
    GameObject* street = engine.createObject("Street", block);
    MeshRenderer* r = box("Lamp", {0, 0, 0});
    r->gameObject().setParent(street, false);
    r->transform().setLocalPosition({0, 0, 10});
    frame();
    EXPECT_TRUE(r->isVisible());
    block->transform().setPosition({0, 0, -40});  // the grandparent moves the lamp behind the camera
    frame();
    EXPECT_FALSE(r->isVisible());
    r->gameObject().setParent(nullptr, false);  // same local pose, now from the world origin
    frame();
    EXPECT_TRUE(r->isVisible());
    r->setMesh(PrimitiveShape::Plane);  // a 10 m plane reaches into view from further aside
    r->transform().setLocalPosition({-14, 0, 10});
    frame();
    EXPECT_TRUE(r->isVisible());
    r->setMesh(PrimitiveShape::Box);
    frame();
    EXPECT_FALSE(r->isVisible());
}

// Culling passes over runs of neighbouring renderers a view cannot see; a renderer that takes an
// unseen one's place, when that one is disabled or destroyed, is still seen.
TEST_F(Visibility, ARendererThatTakesAnUnseenOnesPlaceIsStillSeen) {
    Camera* cam = camera("Cam");
    std::vector<MeshRenderer*> behind;
    for (int i = 0; i < 70; ++i) behind.push_back(box("Behind", {float(i % 7), 0, -20.0f - float(i)}, 0, false));
    MeshRenderer* seen = box("Seen", {0, 0, 10});
    frame();
    ASSERT_TRUE(seen->isVisible());
    behind[0]->setEnabled(false);  // leaves its place during this frame's culling
    EXPECT_EQ(frame(), Events{});
    EXPECT_TRUE(seen->isVisible());
    engine.destroy(behind[1]);  // leaves it between frames
    frame();
    EXPECT_EQ(frame(), Events{});
    EXPECT_TRUE(seen->isVisible());
    // A far one that comes into view is seen though the rest of its run is not.
    behind[40]->transform().setPosition({0, 0, 12});
    frame();
    EXPECT_TRUE(behind[40]->isVisible());
    EXPECT_FALSE(behind[41]->isVisible());
    // Runs left unseen for frames are all seen once the camera turns to them, and all left again.
    auto seenBehind = [&] {
        return std::count_if(behind.begin() + 2, behind.end(), [](MeshRenderer* r) { return r->isVisible(); });
    };
    frame();
    cam->transform().setEulerAngles({0, 180, 0});
    frame();
    EXPECT_EQ(seenBehind(), 67);
    EXPECT_FALSE(seen->isVisible());
    cam->transform().setEulerAngles({0, 0, 0});
    frame();
    EXPECT_EQ(seenBehind(), 1);  // the one moved into view
}

TEST_F(Visibility, RenderTargetCamerasCountUntilTheirTargetIsDestroyed) {
    Camera* map = camera("Map", {0, 50, 0});
    map->transform().setEulerAngles({90, 0, 0});
    map->targetTexture = renderer->createRenderTarget(128, 64);
    MeshRenderer* r = box("Roof", {0, 0, 0});
    EXPECT_EQ(frame(), Events{"visible"});
    EXPECT_EQ(map->pixelWidth(), 128);
    EXPECT_FLOAT_EQ(map->aspect(), 2);
    renderer->destroyTexture(map->targetTexture);
    EXPECT_EQ(frame(), Events{"invisible"});
    EXPECT_FALSE(r->isVisible());
}

TEST_F(Visibility, CameraProjectsWorldPointsToWindowPixelsAndBack) {
    Camera* cam = camera("Cam", {0, 2, 0});
    cam->transform().setEulerAngles({0, 90, 0});  // looking along +X
    frame();
    Vec3 ahead = cam->worldToScreenPoint({10, 2, 0});
    EXPECT_NEAR(ahead.x, 640, 0.01f);
    EXPECT_NEAR(ahead.y, 360, 0.01f);
    EXPECT_NEAR(ahead.z, 10, 1e-4f);
    // Turned to +X, the camera's right is -Z; above is a smaller y on screen.
    Vec3 upRight = cam->worldToScreenPoint({10, 4, -3});
    EXPECT_GT(upRight.x, 640);
    EXPECT_LT(upRight.y, 360);
    EXPECT_LT(cam->worldToScreenPoint({-10, 2, 0}).z, 0);  // behind
    Ray ray = cam->screenPointToRay({upRight.x, upRight.y});
    Vec3 toPoint = glm::normalize(Vec3(10, 4, -3) - ray.origin);
    EXPECT_GT(glm::dot(toPoint, ray.direction), 0.99999f);

    EXPECT_EQ(Camera::main(), nullptr);
    cam->gameObject().setTag("MainCamera");
    EXPECT_EQ(Camera::main(), cam);
    cam->setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(Visibility, CallbackThatDestroysItsObjectIsSafe) {
    camera("Cam");
    struct Destroyer : Component {
        void onBecameVisible() override { gameObject().engine().destroy(&gameObject()); }
    };
    GameObject* go = engine.createObject("Doomed");
    go->transform().setPosition({0, 0, 10});
    go->addComponent<Destroyer>();
    go->addComponent<MeshRenderer>();
    Ref<GameObject> ref(go);
    frame();
    frame();
    EXPECT_FALSE(ref);
}

TEST_F(Visibility, SceneFieldsLoadByNameAndBadNamesAreLoadErrors) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("render_scene_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto write = [&](const std::string& name, const std::string& surface) {
        std::ofstream(dir / name) << R"({"name": "S", "objects": [
            {"name": "Cam", "components": [{"type": "Camera", "fields": {"FieldOfView": 50,
                "LayerCullDistances": [0, 0, 120]}}]},
            {"name": "Tower", "layer": 2, "position": [0, 0, 100], "components": [{"type": "MeshRenderer",
                "fields": {"Mesh": "Cylinder", "Color": "#F2C57C", "Surface": ")"
                                  << surface << R"("}}]}]})";
        return (dir / name).string();
    };
    engine.setSceneList({write("good.json", "Building"), write("bad.json", "Glass")});
    engine.loadScene(0);
    frame();
    auto* tower = engine.find("Tower")->getComponent<MeshRenderer>();
    EXPECT_EQ(tower->mesh(), PrimitiveShape::Cylinder);
    EXPECT_EQ(tower->surface, Surface::Building);
    EXPECT_NEAR(tower->color.r, 0xF2 / 255.0f, 1e-3f);
    auto* cam = engine.find("Cam")->getComponent<Camera>();
    EXPECT_FLOAT_EQ(cam->fieldOfView, 50);
    EXPECT_FLOAT_EQ(cam->cullDistance(2), 120);
    EXPECT_TRUE(tower->isVisible());

    try {
        engine.loadScene(1);
        frame();
        ADD_FAILURE() << "an unknown surface name loaded";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("Surface"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Tower"), std::string::npos) << e.what();
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
