// The player's view is never inside a solid: through a drive round the city, a flight over it and a
// walk with the robot, every frame, the main camera's near plane (its centre and corners) lies
// outside every box collider that blocks.
#include <glm/trigonometric.hpp>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "game/flow/canvas_handler.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "scene_fixture.h"

using namespace engine;

namespace {

struct CameraClearance : game_test::GameplayScene {
    canvas_handler* ch() const { return canvas_handler::instance.get(); }
    std::vector<std::string> faults;
    int framesSeen = 0, framesChecked = 0, boxesSeen = 0;

    static void collect(GameObject& o, std::vector<BoxCollider*>& out) {
        if (!o.activeInHierarchy()) return;
        for (BoxCollider* b : o.getComponents<BoxCollider>())
            if (b->isActiveAndEnabled() && !b->isTrigger()) out.push_back(b);
        for (auto& c : o.children()) collect(*c, out);
    }
    // Where the solid is, if any of the near plane's five points is inside a box.
    std::string inside(const Camera& cam) {
        std::vector<BoxCollider*> boxes;
        for (auto& root : game->roots()) collect(*root, boxes);
        boxesSeen = static_cast<int>(boxes.size());
        const Transform& t = cam.transform();
        float h = cam.nearClipPlane * std::tan(glm::radians(cam.fieldOfView) / 2), w = h * cam.aspect();
        Vec3 centre = t.position() + t.forward() * cam.nearClipPlane;
        const Vec3 points[] = {centre, centre + t.right() * w + t.up() * h, centre - t.right() * w + t.up() * h,
                               centre + t.right() * w - t.up() * h, centre - t.right() * w - t.up() * h};
        for (BoxCollider* b : boxes)
            for (const Vec3& p : points) {
                Vec3 local = b->transform().inverseTransformPoint(p) - b->center();
                Vec3 half = b->size() * 0.5f;
                if (std::abs(local.x) < half.x && std::abs(local.y) < half.y && std::abs(local.z) < half.z) {
                    return b->gameObject().path();
                }
            }
        return {};
    }
    // Plays `seconds` checking every frame; notes the first frames that fail, with where.
    void play(const char* phase, double secondsToPlay) {
        for (int i = 0; i < static_cast<int>(secondsToPlay * 60); ++i) {
            frames(1);
            ++framesSeen;
            Camera* cam = Camera::main();
            if (!cam) continue;
            ++framesChecked;
            std::string solid = inside(*cam);
            if (!solid.empty() && faults.size() < 8) {
                std::ostringstream s;
                s << phase << " frame " << i << ": " << cam->gameObject().path() << " inside " << solid;
                faults.push_back(s.str());
            }
        }
    }
};

TEST_F(CameraClearance, TheViewStaysOutOfEverySolidDrivingFlyingAndWalking) {
    ch()->screens().Play();
    play("start", 2.2);
    {
        // The check itself: a post put where the camera is, is found.
        Camera* cam = Camera::main();
        ASSERT_TRUE(cam);
        GameObject* post = game->createObject("Post");
        post->transform().setPosition(cam->transform().position());
        post->addComponent<BoxCollider>()->setSize({2, 3, 2});
        EXPECT_EQ(inside(*cam), "Post");
        game->destroy(post);
        frames(1);
    }
    Input::setAxisOverride("Vertical", 1);
    Input::setAxisOverride("Horizontal", 0.35f);  // a wide circle among the blocks
    play("drive", 8);
    Input::setAxisOverride("Horizontal", 0);
    play("drive on into whatever is ahead", 10);
    ch()->truck().Fly();
    play("flight", 10);
    ch()->truck().Fly();
    Input::setAxisOverride("Vertical", 0);
    play("landing", 6);
    ch()->robot().ExitVehicle();
    play("getting out", 2.5);
    Input::setAxisOverride("VerticalForMan", 1);
    Input::setAxisOverride("HorizontalForMan", 0.4f);  // round the truck
    play("walk", 8);
    Input::setAxisOverride("HorizontalForMan", 0);
    play("walk on into whatever is ahead", 8);
    EXPECT_EQ(framesChecked, framesSeen) << "a frame without a main camera";
    EXPECT_GT(boxesSeen, 100) << "the city's solids are looked at";
    for (const std::string& f : faults) ADD_FAILURE() << f;
}

}  // namespace
