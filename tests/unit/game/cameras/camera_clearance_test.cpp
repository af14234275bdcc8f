// The player's view is never inside a solid: through a drive round the city, an orbit drag, a respawn
// and a walk round the truck there, a flight over the city and a walk with the robot, every frame, the
// main camera's near plane (its centre and corners) lies outside every box collider that blocks, and
// while the truck is followed a ray from each of those points to the truck meets the truck first: no
// wall, post, hull or mesh between.
#include <glm/trigonometric.hpp>

#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/flow/canvas_handler.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "scene_fixture.h"

using namespace engine;

namespace {

struct CameraClearance : game_test::GameplayScene {
    canvas_handler* ch() const { return canvas_handler::instance.get(); }
    std::vector<std::string> faults;
    std::map<std::string, int> faultsIn;  // a few a phase, so one fault hides none after it
    int framesSeen = 0, framesChecked = 0, boxesSeen = 0;

    static void collect(GameObject& o, std::vector<BoxCollider*>& out) {
        if (!o.activeInHierarchy()) return;
        for (BoxCollider* b : o.getComponents<BoxCollider>())
            if (b->isActiveAndEnabled() && !b->isTrigger()) out.push_back(b);
        for (auto& c : o.children()) collect(*c, out);
    }
    static std::vector<Vec3> nearPlane(const Camera& cam) {
        const Transform& t = cam.transform();
        float h = cam.nearClipPlane * std::tan(glm::radians(cam.fieldOfView) / 2), w = h * cam.aspect();
        Vec3 centre = t.position() + t.forward() * cam.nearClipPlane;
        return {centre, centre + t.right() * w + t.up() * h, centre - t.right() * w + t.up() * h,
                centre + t.right() * w - t.up() * h, centre - t.right() * w - t.up() * h};
    }
    // Where the solid is, if any of the near plane's five points is inside a box.
    std::string inside(const Camera& cam) {
        std::vector<BoxCollider*> boxes;
        for (auto& root : game->roots()) collect(*root, boxes);
        boxesSeen = static_cast<int>(boxes.size());
        const std::vector<Vec3> points = nearPlane(cam);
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
    // What stands between the near plane and the truck's middle, if anything but the truck does. Any
    // collider shape counts, a mesh or a sphere as much as a box; a view inside one meets its far side.
    std::string between(const Camera& cam) {
        GameObject* truck = ch()->scene().Player.get();
        if (!truck || !truck->activeInHierarchy()) return {};
        const Vec3 middle = truck->transform().position() + Vec3(0, 1, 0);
        for (const Vec3& p : nearPlane(cam)) {
            const Vec3 path = middle - p;
            RaycastHit hit;
            if (!Physics::raycast(p, glm::normalize(path), hit, glm::length(path))) continue;
            GameObject* solid = hit.gameObject();
            if (solid && solid->root() != truck->root()) return solid->path();
        }
        return {};
    }
    // Plays `seconds` checking every frame; notes the first frames that fail, with where. `followed`:
    // the chase camera is on the truck, which must be in plain view. `input` acts before each frame.
    void play(const char* phase, double secondsToPlay, bool followed = true, const std::function<void()>& input = {}) {
        for (int i = 0; i < static_cast<int>(secondsToPlay * 60); ++i) {
            if (input) input();
            frames(1);
            ++framesSeen;
            Camera* cam = Camera::main();
            if (!cam) continue;
            ++framesChecked;
            std::string fault = inside(*cam);
            if (!fault.empty()) {
                fault = "inside " + fault;
            } else if (followed) {
                fault = between(*cam);
                if (!fault.empty()) fault = "sight of the truck blocked by " + fault;
            }
            if (!fault.empty() && faultsIn[phase]++ < 3) {
                std::ostringstream s;
                s << phase << " frame " << i << ": " << cam->gameObject().path() << " " << fault;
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
        // And a round post halfway to the truck hides it (looked at before the camera moves for it).
        GameObject* pole = game->createObject("Pole");
        pole->transform().setPosition((cam->transform().position() + ch()->scene().Player->transform().position()) * 0.5f +
                                      Vec3(0, 1, 0));
        pole->addComponent<CapsuleCollider>()->setRadius(0.3f);
        EXPECT_EQ(between(*cam), "Pole");
        game->destroy(pole);
        frames(1);
    }
    Input::setAxisOverride("Vertical", 1);
    Input::setAxisOverride("Horizontal", 0.35f);  // a wide circle among the blocks
    play("drive", 8);
    Input::setAxisOverride("Horizontal", 0);
    play("drive on into whatever is ahead", 10);
    {
        // One finger dragged across the middle of the screen swings the view right round the truck,
        // through whatever stands beside it.
        const float y = Screen::height() * 0.5f;
        float x = Screen::width() * 0.3f;
        Input::injectTouch(1, PointerAction::Down, x, y);
        frames(1);
        play("orbit drag", 3.3, true, [&] {
            x += 2;
            Input::injectTouch(1, PointerAction::Move, x, y);
        });
        Input::injectTouch(1, PointerAction::Up, x, y);
        play("orbit let go", 2);
    }
    ch()->respawn().DroppedIntoWater();
    play("respawn", 4);
    // Out at the respawn point and a tight circle round the truck's nose: the view passes the
    // truck's side close by.
    ch()->robot().ExitVehicle();
    play("out after respawn", 2.5, false);
    Input::setAxisOverride("VerticalForMan", 1);
    Input::setAxisOverride("HorizontalForMan", 0.6f);
    play("walk round the truck after respawn", 10, false);
    Input::setAxisOverride("VerticalForMan", 0);
    Input::setAxisOverride("HorizontalForMan", 0);
    ch()->robot().ExitVehicle();
    play("back in", 2.5);
    ch()->truck().Fly();
    play("flight", 10);
    ch()->truck().Fly();
    Input::setAxisOverride("Vertical", 0);
    play("landing", 6);
    ch()->robot().ExitVehicle();
    play("getting out", 2.5, false);
    Input::setAxisOverride("VerticalForMan", 1);
    Input::setAxisOverride("HorizontalForMan", 0.4f);  // round the truck
    play("walk", 8, false);
    Input::setAxisOverride("HorizontalForMan", 0);
    play("walk on into whatever is ahead", 8, false);
    EXPECT_EQ(framesChecked, framesSeen) << "a frame without a main camera";
    EXPECT_GT(boxesSeen, 100) << "the city's solids are looked at";
    for (const std::string& f : faults) ADD_FAILURE() << f;
}

}  // namespace
