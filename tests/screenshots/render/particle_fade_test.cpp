// Particles through a real window: a smoke puff right in front of the camera fades away instead of
// covering the view as a flat grey disc, while the same puff farther off draws at full strength.
#include <gtest/gtest.h>

#include "../ui_screen.h"
#include "app/platform_setup.h"
#include "platform/core/game_object.h"
#include "platform/render/billboard.h"
#include "platform/render/camera.h"

namespace engine {
namespace {

struct Puff : BillboardSource {
    float depth = 10;
    void collectBillboards(std::vector<Billboard>& out) const override {
        out.push_back({0, 0, depth, 4, {0.35f, 0.35f, 0.35f, 0.9f}, false});
    }
};

TEST(ParticleFade, APuffAtTheEyeFadesOutAndOneFartherOffShows) {
    UiScreen screen;
    ASSERT_TRUE(screen.window) << screen.error;
    auto* renderer = installEngineSystems(screen.engine, screen.window.get());
    GameObject* cam = screen.engine.createObject("Camera");
    cam->transform().setPosition({0, 0, 0});
    cam->addComponent<Camera>()->fog = false;
    Puff puff;
    renderer->addBillboardSource(&puff);
    auto centre = [&](float depth) {
        puff.depth = depth;
        screen.engine.frame(1.0 / 60);
        Image img = renderer->captureFrame();
        screen.window->swap();
        return at(img, img.width / 2.0f, img.height / 2.0f);
    };
    Pixel far = centre(12), near = centre(0.5f);
    renderer->removeBillboardSource(&puff);
    Pixel sky = centre(12);
    EXPECT_GT(difference(far, sky), 120) << "the puff shows at 12 m";
    EXPECT_LT(difference(near, sky), 40) << "half a metre from the eye it has faded out";
}

}  // namespace
}  // namespace engine
