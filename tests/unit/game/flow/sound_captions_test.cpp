#include <glm/gtc/quaternion.hpp>

#include "game/flow/AccessibilityScreen.h"
#include "game/flow/SoundCaptions.h"
#include "game/flow/canvas_handler.h"
#include "game/hub/StoredKeys.h"
#include "game/world/policeSirens.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/ui_system.h"
#include "scene_fixture.h"

using namespace engine;
using Cue = SoundCaptions::Cue;

namespace {

struct SoundCaptionsScene : game_test::GameplayScene {
    canvas_handler* ch() const { return canvas_handler::instance.get(); }
    SoundCaptions* captions() const { return SoundCaptions::instance.get(); }
    bool showing(Cue cue) const { return captions()->showing(cue); }
    int oneShotsSounding() const { return ch()->scene().Source->stats().oneShots; }
    policeSirens* police(int i) const {
        return game->find("PoliceCars/Police" + std::to_string(i))->getComponent<policeSirens>();
    }
    void play() {
        ch()->screens().Play();
        seconds(2.2);
        ASSERT_TRUE(shown("Canvas/GamePlay"));
    }
    // The truck put down at rest there, facing `heading` degrees; the chase camera follows it.
    void putTruck(Vec3 at, float heading) {
        auto* body = ch()->scene().Player->getComponent<Rigidbody>();
        body->setPosition(at);
        body->setRotation(glm::angleAxis(glm::radians(heading), Vec3(0, 1, 0)));
        body->setVelocity(Vec3(0));
        seconds(2);
    }
    std::optional<Rect2> rectOf(const char* path) {
        GameObject* go = game->find(path);
        if (!go || !go->activeInHierarchy()) return std::nullopt;
        game->system<UiSystem>()->layout();
        return game->system<UiSystem>()->rectOf(*go);
    }
};

// A police car's siren fades out with the distance from the camera, and its caption shows while one
// is heard, with an arrow to the side it comes from, and goes once none has been heard for a while.
TEST_F(SoundCaptionsScene, ASirenIsHeardNearAPoliceCarAndItsCaptionPointsToIt) {
    seconds(1.5);
    EXPECT_FALSE(showing(Cue::Siren)) << "not over the main menu";
    play();
    policeSirens* car = police(0);  // on the fire station's apron
    const Vec3 at = car->gameObject().transform().position();
    putTruck(at + Vec3(-25, 0.5f, 0), 0);  // facing +Z: the car is on the right
    EXPECT_GT(car->audibility(), SoundCaptions::kAudible);
    EXPECT_TRUE(showing(Cue::Siren));
    EXPECT_TRUE(captions()->SirenRight->activeSelf());
    EXPECT_FALSE(captions()->SirenLeft->activeSelf());
    putTruck(at + Vec3(-25, 0.5f, 0), 180);
    EXPECT_TRUE(captions()->SirenLeft->activeSelf());
    EXPECT_FALSE(captions()->SirenRight->activeSelf());

    putTruck(Vec3(-230, 0.5f, -160), 0);  // far from every police car
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(police(i)->sirenAudio->isPlaying()) << "the siren goes on, out of hearing";
        EXPECT_EQ(police(i)->sirenAudio->volume(), 0) << i;
        EXPECT_EQ(police(i)->audibility(), 0) << i;
    }
    seconds(SoundCaptions::kHoldSeconds);
    EXPECT_FALSE(showing(Cue::Siren));
    putTruck(at + Vec3(-25, 0.5f, 0), 0);
    EXPECT_TRUE(showing(Cue::Siren)) << "heard again";
}

// Once the tank is down to its last 15 % a warning sounds once with its caption, and a sign blinks on
// the gauge for as long as the tank stays low.
TEST_F(SoundCaptionsScene, TheFuelWarningSoundsOnceWithItsCaptionAndASignBlinksWhileTheTankIsLow) {
    play();
    Fuel& fuel = ch()->fuel();
    auto signLitAndDark = [&] {
        bool lit = false, dark = false;
        for (int i = 0; i < 60; ++i, frames(1)) (fuel.LowFuelSign->activeSelf() ? lit : dark) = true;
        return lit && dark;
    };
    auto nextTick = [&] {
        const int before = fuel.CountForFuel;
        for (int i = 0; i < 70 && fuel.CountForFuel == before; ++i) frames(1);
    };
    fuel.CountForFuel = Fuel::kLowTicks + 2;
    nextTick();
    EXPECT_EQ(fuel.CountForFuel, Fuel::kLowTicks + 1);
    frames(1);
    EXPECT_FALSE(fuel.LowFuelSign->activeSelf());
    EXPECT_FALSE(showing(Cue::FuelLow));
    nextTick();
    ASSERT_EQ(fuel.CountForFuel, Fuel::kLowTicks);
    frames(1);
    EXPECT_TRUE(showing(Cue::FuelLow));
    EXPECT_GT(oneShotsSounding(), 0) << "the warning plays";
    EXPECT_TRUE(signLitAndDark());
    seconds(SoundCaptions::kHoldSeconds);
    EXPECT_FALSE(showing(Cue::FuelLow)) << "the caption goes; the tank is as low";
    EXPECT_TRUE(signLitAndDark());
    seconds(5);
    EXPECT_FALSE(showing(Cue::FuelLow)) << "the warning sounds once";

    fuel.RewardedFuel();  // a full tank
    frames(2);
    EXPECT_FALSE(fuel.LowFuelSign->activeSelf());
}

// The offer's chime shows its caption above the offer card, and the caption goes while the offer is
// still up. A siren heard meanwhile has no room between that caption and the card: its caption waits
// for the room.
TEST_F(SoundCaptionsScene, TheOfferChimeShowsItsCaptionAboveTheOfferCard) {
    play();
    putTruck(police(0)->gameObject().transform().position() + Vec3(-25, 0.5f, 0), 0);
    ASSERT_TRUE(showing(Cue::Siren));
    ch()->missions().Mission_Assign_Fn(0);
    frames(2);
    EXPECT_GT(oneShotsSounding(), 0) << "the chime plays";
    EXPECT_TRUE(showing(Cue::MissionOffer));
    EXPECT_FALSE(showing(Cue::Siren)) << "no room between the offer's caption and the card";
    auto caption = rectOf("Canvas/SoundCaptions/MissionOffer");
    auto card = rectOf("Canvas/mission_Assign_panel/Card");
    ASSERT_TRUE(caption && card);
    EXPECT_LE(caption->y + caption->h, card->y + 0.5f) << "above the card";
    seconds(SoundCaptions::kHoldSeconds);
    EXPECT_FALSE(showing(Cue::MissionOffer));
    EXPECT_TRUE(shown("Canvas/mission_Assign_panel"));
    EXPECT_TRUE(showing(Cue::Siren)) << "heard all along, it takes the room the offer's caption left";
    caption = rectOf("Canvas/SoundCaptions/Siren");
    ASSERT_TRUE(caption);
    EXPECT_LE(caption->y + caption->h, card->y + 0.5f) << "above the card";
}

// The accessibility card's switch turns the captions off, and on again.
TEST_F(SoundCaptionsScene, TheAccessibilityCardSwitchesTheCaptionsOff) {
    const std::vector<std::string>& rows = ch()->accessibility()._accessibility->Keys;
    const auto row = std::find(rows.begin(), rows.end(), StoredKeys::ShowSoundCaptions.name());
    ASSERT_NE(row, rows.end()) << "a row on the card";
    play();
    ch()->accessibility().AccessibilityMore(static_cast<int>(row - rows.begin()));
    EXPECT_EQ(StoredKeys::ShowSoundCaptions.read(), 0);
    SoundCaptions::heard(Cue::MissionOffer);
    frames(2);
    EXPECT_FALSE(showing(Cue::MissionOffer));
    ch()->accessibility().AccessibilityMore(static_cast<int>(row - rows.begin()));
    frames(2);
    EXPECT_TRUE(showing(Cue::MissionOffer)) << "a sound heard just now";
}

}  // namespace
