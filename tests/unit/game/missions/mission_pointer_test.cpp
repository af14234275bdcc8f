/*
 * Sweeps a fire around the standing truck and checks that the on-screen pointer never covers the
 * driving display. The test starts a fire mission, takes the arrow's current target, and moves
 * that object through a grid of screen shapes, distances, heights and bearings. After each move it
 * lets frames pass, forces a layout, and compares the screen rectangles of the pointer's parts
 * with those of the display. Positions where the pointer is not at the edge are left out of that
 * comparison but still check the instruction box against the mini-map.
 */
#include <glm/gtc/quaternion.hpp>

#include "game/missions/TargetArrow.h"
#include "screen_walker.h"

using namespace engine;

namespace {

struct MissionPointer : game_test::GameplayScene {
    canvas_handler* ch() const { return canvas_handler::instance.get(); }
    // Gives nothing for an object that is absent or inactive in the hierarchy, which is how
    // callers skip hidden parts. A path must therefore match the scene exactly for its element to
    // be compared.
    std::optional<Rect2> rectOf(const char* path) {
        GameObject* go = game->find(path);
        if (!go || !go->activeInHierarchy()) return std::nullopt;
        return game->system<UiSystem>()->rectOf(*go);
    }
    // The comparisons are strict, so rectangles that merely touch do not overlap: one spanning x 0
    // to 10 and one starting at x 10 give 10 < 10, which is false.
    static bool overlap(const Rect2& a, const Rect2& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    }
};

// Everything the driving display may show next to the pointer during a fire mission.
const char* const kHud[] = {"Canvas/GamePlay/CoinBadge",
                            "Canvas/GamePlay/mobile_controls/Dashboard",
                            "Canvas/GamePlay/FuelPanel1",
                            "Canvas/GamePlay/FuelPanel2",
                            "Canvas/GamePlay/MiniMap",
                            "Canvas/GamePlay/fireBar",
                            "Canvas/GamePlay/HealthBar",
                            "Canvas/GamePlay/DistCounter",
                            "Canvas/GamePlay/PauseButton",
                            "Canvas/GamePlay/fire_man/GarageButton",
                            "Canvas/GamePlay/fire_man/ResetCarButton",
                            "Canvas/GamePlay/fire_man/CameraButton",
                            "Canvas/GamePlay/mobile_controls/robotButton",
                            "Canvas/GamePlay/mobile_controls/FlyButton",
                            "Canvas/GamePlay/mobile_controls/BoosterBtn",
                            "Canvas/GamePlay/mobile_controls/TakeOffHint",
                            "Canvas/GamePlay/Prompts/Box",
                            "Canvas/InstructionText",
                            "Canvas/SoundCaptions/FuelLow"};

// The fire set all round the truck, near and far, low and high: wherever the pointer goes
// round the screen's edge, no part of it (the arrow, the kind badge, the distance) lies over any part of
// the driving display, at every shape and the largest text size; and the instruction box stays off
// the mini-map.
TEST_F(MissionPointer, StaysOffEveryShownHudElementAtEveryShape) {
    ch()->screens().Play();
    seconds(2.2);
    ch()->missions().Mission_Assign_Fn(0);
    frames(2);
    ch()->missions().GO();
    frames(2);
    game->system<UiSystem>()->setTextScale(1.4f);
    auto* host = game->services().get<ApplicationHost>();
    auto* body = ch()->scene().Player->getComponent<Rigidbody>();
    GameObject* caption = game->find("Canvas/SoundCaptions/FuelLow");
    ASSERT_TRUE(caption);
    // The sweep moves the very object the arrow points at, so the mission must already be running
    // when it is fetched.
    GameObject* fire = TargetArrow::currentTarget();
    ASSERT_TRUE(fire);
    // Taken once, so that each fire position is an offset from the same point.
    const Vec3 truck = body->position();
    int pointed = 0;
    for (const game_test::Aspect& a : game_test::kAspects)
        for (float metres : {13.f, 40.f})
            for (float height : {0.f, 15.f})
                for (int bearing = 0; bearing < 360; bearing += 10) {
                    // The shape is set before the frames and the layout below, so the rectangles
                    // read afterwards belong to it.
                    host->screenWidth = a.width;
                    host->screenHeight = a.height;
                    const float angle = glm::radians(float(bearing));
                    // Bearing 0 lies along +z and 90 along +x: at 13 m and bearing 90 the offset
                    // is (13, height, 0).
                    fire->transform().setPosition(
                        truck + Vec3(std::sin(angle) * metres, height, std::cos(angle) * metres));
                    // The caption shows at bearings 0, 20, 40 and so on and is hidden at 10, 30,
                    // 50, so the pointer is tried both with and without it in the way.
                    caption->setActive(bearing % 20 == 0);
                    frames(3);
                    // The rectangles are read right after this, so the layout must already reflect
                    // the moved fire and the toggled caption.
                    game->system<UiSystem>()->layout();
                    auto box = rectOf("Canvas/InstructionText");
                    auto map = rectOf("Canvas/GamePlay/MiniMap");
                    ASSERT_TRUE(map) << "the mission shows the mini-map";
                    if (box) {
                        EXPECT_FALSE(overlap(*box, *map))
                            << a.name << ": the instruction box over the mini-map";
                    }
                    // A marker over a fire in view marks it where it is; the edge pointer must keep clear.
                    if (!game->findObjectOfType<TargetArrow>()->atEdge()) continue;
                    // Counts the positions that reach the comparison, so the final check can tell
                    // a real pass from a sweep that skipped nearly everything.
                    ++pointed;
                    std::vector<std::pair<std::string, Rect2>> parts;
                    for (const char* part : {"Left", "Right", "Up", "Down", "Distance", "Kind"})
                        if (auto r = rectOf((std::string("Canvas/GamePlay/TargetArrow/") + part).c_str()))
                            parts.emplace_back(part, *r);
                    // Of the four arrow directions exactly one may be active; with Distance and
                    // Kind that makes three. Fewer would mean a part went unchecked.
                    ASSERT_EQ(parts.size(), 3u) << "an arrow, the distance and the kind badge are shown";
                    for (const char* panel : kHud)
                        if (auto r = rectOf(panel))
                            for (const auto& [part, rect] : parts) {
                                EXPECT_FALSE(overlap(rect, *r))
                                    << a.name << ", " << metres << " m away, " << height << " m up, bearing "
                                    << bearing << ": the pointer's " << part << " over " << panel;
                            }
                }
    // Each screen shape contributes 2 distances x 2 heights x 36 bearings = 144 positions, so
    // passing 200 takes edge pointers from more than one shape.
    EXPECT_GT(pointed, 200) << "the pointer stood at the edge for most headings";
}

}  // namespace
