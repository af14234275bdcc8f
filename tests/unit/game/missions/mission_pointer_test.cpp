#include <glm/gtc/quaternion.hpp>

#include "game/missions/TargetArrow.h"
#include "screen_walker.h"

using namespace engine;

namespace {

struct MissionPointer : game_test::GameplayScene {
    canvas_handler* ch() const { return canvas_handler::instance.get(); }
    std::optional<Rect2> rectOf(const char* path) {
        GameObject* go = game->find(path);
        if (!go || !go->activeInHierarchy()) return std::nullopt;
        return game->system<UiSystem>()->rectOf(*go);
    }
    static bool overlap(const Rect2& a, const Rect2& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    }
};

// The truck turned round on the spot puts the fire in every direction: wherever the pointer goes
// round the screen's edge, it stays off the mini-map, the pills at the top and the instruction box, and the
// instruction box stays off the mini-map.
TEST_F(MissionPointer, StaysOffTheMiniMapThePillsAndTheInstructionBoxAtEveryShape) {
    ch()->screens().Play();
    seconds(2.2);
    ch()->missions().Mission_Assign_Fn(0);
    frames(2);
    ch()->missions().GO();
    frames(2);
    auto* host = game->services().get<ApplicationHost>();
    auto* body = ch()->scene().Player->getComponent<Rigidbody>();
    const char* panels[] = {"Canvas/GamePlay/MiniMap", "Canvas/GamePlay/CoinBadge",
                            "Canvas/GamePlay/mobile_controls/Dashboard", "Canvas/GamePlay/fireBar",
                            "Canvas/GamePlay/Prompts/Box", "Canvas/InstructionText"};
    int pointed = 0;
    for (const game_test::Aspect& a : game_test::kAspects) {
        host->screenWidth = a.width;
        host->screenHeight = a.height;
        for (int heading = 0; heading < 360; heading += 20) {
            body->setRotation(glm::angleAxis(glm::radians(float(heading)), Vec3(0, 1, 0)));
            frames(3);
            game->system<UiSystem>()->layout();
            auto box = rectOf("Canvas/InstructionText");
            auto map = rectOf("Canvas/GamePlay/MiniMap");
            ASSERT_TRUE(map) << "the mission shows the mini-map";
            if (box) {
                EXPECT_FALSE(overlap(*box, *map)) << a.name << ": the instruction box over the mini-map";
            }
            std::optional<Rect2> pointer;
            for (const char* arrow : {"Left", "Right", "Up", "Down"})
                if (auto r = rectOf((std::string("Canvas/GamePlay/TargetArrow/") + arrow).c_str())) pointer = r;
            // A marker over a fire in view marks it where it is; the edge pointer must keep clear.
            if (!pointer || !game->findObjectOfType<TargetArrow>()->atEdge()) continue;
            ++pointed;
            for (const char* panel : panels)
                if (auto r = rectOf(panel)) {
                    EXPECT_FALSE(overlap(*pointer, *r))
                        << a.name << ", heading " << heading << ": the pointer over " << panel;
                }
        }
    }
    EXPECT_GT(pointed, 20) << "the pointer stood at the edge for most headings";
}

}  // namespace
