/*
 * Drives the options through canvas_handler's options() on the real gameplay scene, then looks for
 * the result in the value labels, the stored keys and the systems that use them: audio, camera,
 * renderer, particles and the truck's input. Most settings are followed through a restart, which
 * shows that they come back from the store and are applied again. OptionsScene supplies the
 * lookups and the timing, and objects fetched before a restart have to be fetched again after it.
 * The later tests measure behaviour rather than values, such as drawing cost per preset, driving,
 * flight pitch and music fades.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/flow/MusicLoops.h"
#include "game/flow/OptionsScreen.h"
#include "game/flow/canvas_handler.h"
#include "game/hub/StoredKeys.h"
#include "game/vehicle/ControlsSwitcher.h"
#include "game/vehicle/FlightInput.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/settings_store.h"
#include "platform/fx/fx_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "platform/ui/rect_transform.h"
#include "platform/vehicle/car_user_control.h"
#include "scene_fixture.h"

using namespace engine;

namespace {

// The lookups go through canvas_handler::instance on each call, so they also work after restart();
// raw pointers kept from before it do not carry over.
struct OptionsScene : game_test::GameplayScene {
    canvas_handler* ch() const { return canvas_handler::instance.get(); }
    OptionsScreen* screen() const { return ch()->options()._options.get(); }
    GameObject* truck() const { return ch()->scene().Player.get(); }
    std::string shownValue(const Ref<UiText>& label) const { return label->text(); }
    // Returns null when no touch control has that name, so check the result before using it if the
    // name may change.
    GameObject* control(const char* name) const {
        for (const auto& c : screen()->TouchControls)
            if (c->name() == name) return c.get();
        return nullptr;
    }
    // This is the length of the velocity, so rolling backwards also reads as a positive speed; use
    // a dot product with the truck's forward direction where the direction matters.
    float speed() const { return glm::length(truck()->getComponent<Rigidbody>()->velocity()); }
    // The 2.1 seconds of frames let the change from the menu to driving finish, so callers can use
    // the truck at once.
    void play() {
        ch()->screens().Play();
        seconds(2.1);
    }
    // Ends the running game and starts it anew, so a changed option that still holds afterwards
    // was read back from the store.
    void restart() {
        quit();
        launch();
    }
    // Runs frames until the condition holds, for at most s seconds at 60 frames a second. The
    // condition is tested before each frame and once more after the last, so within(4, ...) runs
    // up to 240 frames and tests up to 241 times. It stops early on success, so the game time that
    // passes varies.
    bool within(double s, const std::function<bool()>& condition) {
        for (int i = 0; i < static_cast<int>(s * 60); ++i) {
            if (condition()) return true;
            frames(1);
        }
        return condition();
    }
};

TEST_F(OptionsScene, OpensFromTheMenuAndThePauseCardAndTheBackKeyClosesOnlyIt) {
    ASSERT_TRUE(screen());
    EXPECT_FALSE(screen()->gameObject().activeInHierarchy());
    ch()->options().OpenOptions();
    EXPECT_TRUE(screen()->gameObject().activeInHierarchy());
    // The key press is handled by the frames that follow, so the result is looked at only after
    // they have run.
    Input::injectKeyDown(Key::Escape);
    frames(2);
    EXPECT_FALSE(screen()->gameObject().activeInHierarchy());
    EXPECT_FALSE(ch()->screens().Quit_Panel->activeInHierarchy()) << "the back key closed the options, nothing more";

    play();
    ch()->screens().Pause_Resume();
    ch()->options().OpenOptions();
    // Time stands still here, so this also needs the back key to work at a time scale of 0.
    Input::injectKeyDown(Key::Escape);
    frames(2);
    EXPECT_FALSE(screen()->gameObject().activeInHierarchy());
    EXPECT_TRUE(ch()->screens().Pause_Panel->activeInHierarchy()) << "still paused behind the options";
    EXPECT_EQ(Time::timeScale(), 0);
}

// The percentages differ between most options, so a value stored or shown under the wrong one
// would stand out. With steps of 10%, three down from 100% music gives 70%, five down on effects
// gives 50% and five up on steering gives 150%.
TEST_F(OptionsScene, EveryOptionIsStoredShownAndStillInForceAfterARestart) {
    ch()->options().OpenOptions();
    ch()->options().MusicVolumeStep(-3);
    ch()->options().EffectsVolumeStep(-5);
    ch()->options().SteeringStep(5);
    ch()->options().ToggleInvertPitch();
    ch()->options().ToggleAutoAccelerate();
    ch()->options().ControlsSizeStep(2);  // one past the largest size
    ch()->options().ControlsOpacityStep(-4);
    ch()->options().OptionsSound();
    // Switching the sound off leaves the music volume's own value alone, which is why the label
    // still reads 70%.
    EXPECT_EQ(shownValue(screen()->MusicValue), "70%");
    EXPECT_EQ(shownValue(screen()->SoundValue), "OFF");

    restart();
    OptionsScreen* s = screen();
    EXPECT_EQ(shownValue(s->SoundValue), "OFF");
    EXPECT_EQ(shownValue(s->MusicValue), "70%");
    EXPECT_EQ(shownValue(s->EffectsValue), "50%");
    EXPECT_EQ(shownValue(s->SteeringValue), "150%");
    EXPECT_EQ(shownValue(s->InvertPitchValue), "ON");
    EXPECT_EQ(shownValue(s->AutoAccelerateValue), "ON");
    EXPECT_EQ(shownValue(s->ControlsSizeValue), "110%");
    EXPECT_EQ(shownValue(s->ControlsOpacityValue), "60%");
    // Only the overall volume drops to 0 for the sound switch; the two buses keep their own
    // levels, ready for when it is switched on again.
    EXPECT_EQ(AudioListener::volume(), 0);
    EXPECT_FLOAT_EQ(AudioListener::busVolume(Bus::Music), 0.7f);
    EXPECT_FLOAT_EQ(AudioListener::busVolume(Bus::Effects), 0.5f);

    // The size option scales both the control and its distance from the corner: an x of 190
    // becomes 209 at 110%.
    GameObject* steer = control("SteerRight");
    ASSERT_TRUE(steer);
    EXPECT_FLOAT_EQ(steer->transform().localScale().x, 1.1f);
    EXPECT_FLOAT_EQ(steer->getComponent<RectTransform>()->anchoredPosition.x, 190 * 1.1f)
        << "moved out from its corner as much as it grew, so it does not cover the left arrow";
    EXPECT_FLOAT_EQ(steer->getComponent<CanvasGroup>()->alpha, 0.6f);

    // The driving and flight settings are read from the truck's own components, which shows that
    // the options reach the code that uses them and not just the labels.
    play();
    auto* driving = truck()->getComponentInChildren<CarUserControl>(true);
    EXPECT_FLOAT_EQ(driving->steerSensitivity, 1.5f);
    EXPECT_TRUE(driving->autoAccelerate);
    EXPECT_TRUE(truck()->getComponentInChildren<FlightInput>(true)->invertPitch);
}

TEST_F(OptionsScene, StepsStopAtEachEnd) {
    // Music volume is stored in tenths, so 10 is 100% and a step up from there must change
    // nothing.
    ch()->options().MusicVolumeStep(1);
    EXPECT_EQ(StoredKeys::MusicVolume.read(), 10);
    // Twenty steps are more than the range holds: opacity, stored as a percentage, goes from 100
    // to its floor of 20 in eight steps of 10, and the remaining twelve must leave it there.
    for (int i = 0; i < 20; ++i) ch()->options().ControlsOpacityStep(-1);
    EXPECT_EQ(StoredKeys::TouchControlsOpacity.read(), 20) << "never faded out of sight";
    for (int i = 0; i < 20; ++i) ch()->options().SteeringStep(-1);
    EXPECT_EQ(shownValue(screen()->SteeringValue), "50%");
    // Two toggles bring the switch back to the stored 0 it started from.
    ch()->options().ToggleInvertPitch();
    ch()->options().ToggleInvertPitch();
    EXPECT_EQ(StoredKeys::InvertPitch.read(), 0);
}

TEST_F(OptionsScene, AGarbageStoredValueFallsBackToItsDefaultWithALogLine) {
    struct Case {
        const StoredKey& key;
        int32_t garbage;
        // A pointer to member rather than a label, so that each row can be read from the
        // OptionsScreen that exists after the restart.
        Ref<UiText> OptionsScreen::*label;
        const char* shown;
    };
    // Each row holds a value its key does not accept. Some lie just past an end, such as 11 for a
    // music volume that stops at 10, and an opacity of 0 is below the floor of 20. The smallest
    // int32_t is written as a subtraction because 2147483648 does not fit an int, so it cannot
    // simply be negated.
    const Case cases[] = {
        {StoredKeys::MusicVolume, 11, &OptionsScreen::MusicValue, "100%"},
        {StoredKeys::EffectsVolume, -1, &OptionsScreen::EffectsValue, "100%"},
        {StoredKeys::SteeringSensitivity, 0, &OptionsScreen::SteeringValue, "100%"},
        {StoredKeys::InvertPitch, 7, &OptionsScreen::InvertPitchValue, "OFF"},
        {StoredKeys::AutoAccelerate, -2147483647 - 1, &OptionsScreen::AutoAccelerateValue, "OFF"},
        {StoredKeys::TouchControlsSize, 1000, &OptionsScreen::ControlsSizeValue, "100%"},
        {StoredKeys::TouchControlsOpacity, 0, &OptionsScreen::ControlsOpacityValue, "100%"},
        {StoredKeys::GraphicsQuality, 3, &OptionsScreen::QualityValue, "HIGH"},
        {StoredKeys::ShowFrameRate, 2, &OptionsScreen::FrameRateValue, "OFF"},
    };
    // Writing through Prefs skips the limits that the step methods keep. All the values go in
    // before a single restart, because the fallback is checked on what a fresh start reads.
    for (const Case& c : cases) Prefs::setInt(c.key.name(), c.garbage);
    restart();
    for (const Case& c : cases) {
        EXPECT_EQ(shownValue(screen()->*c.label), c.shown) << c.key.name();
        // The log line must name both the key and the rejected number, so each row is matched to
        // its own message.
        EXPECT_TRUE(Log::contains("Stored '" + c.key.name() + "' = " + std::to_string(c.garbage)))
            << c.key.name();
    }
    EXPECT_FLOAT_EQ(AudioListener::busVolume(Bus::Music), 1);
    EXPECT_FLOAT_EQ(control("Accelerate")->getComponent<CanvasGroup>()->alpha, 1);
    // One step down from the default 10 gives 9, whereas a step from the stored 11 would have
    // given 10.
    ch()->options().MusicVolumeStep(-1);
    EXPECT_EQ(StoredKeys::MusicVolume.read(), 9) << "a step starts from the default, not the garbage";
}

TEST_F(OptionsScene, TheQualityPresetShortensTheViewLowersItsResolutionThinsParticlesAndComesBackAtHigh) {
    Camera* camera = screen()->DrivingCamera.get();
    ASSERT_TRUE(camera);
    // The values at HIGH are copied before any step, since the presets change the camera in place
    // and the last checks compare against these.
    const float far = camera->farClipPlane;
    const std::vector<float> layers = camera->layerCullDistances;
    auto* renderer = game->system<RenderSystem>();
    auto* fx = game->system<FxSystem>();
    EXPECT_EQ(shownValue(screen()->QualityValue), "HIGH") << "the game as it always looked";
    EXPECT_FLOAT_EQ(renderer->sceneScale(), 1);
    EXPECT_FLOAT_EQ(fx->emissionShare(), 1);
    ch()->options().QualityStep(-1);
    // The medium figures are kept so that the order low < medium < high can be checked strictly,
    // with high being 1.
    const float mediumScale = renderer->sceneScale(), mediumShare = fx->emissionShare();
    ch()->options().QualityStep(-1);
    EXPECT_EQ(shownValue(screen()->QualityValue), "LOW");
    EXPECT_LT(camera->farClipPlane, far * 0.5f);
    EXPECT_LT(renderer->sceneScale(), mediumScale);
    EXPECT_LT(mediumScale, 1);
    EXPECT_LT(fx->emissionShare(), mediumShare);
    EXPECT_LT(mediumShare, 1);
    for (size_t i = 0; i < layers.size(); ++i) {
        EXPECT_LE(camera->layerCullDistances[i], layers[i]) << "layer " << i;
        // A layer distance of 0 means that the layer uses the far plane. A preset must therefore
        // leave zeros at 0 and must not shrink any other distance to 0, which would lengthen that
        // layer's view.
        EXPECT_EQ(camera->layerCullDistances[i] == 0, layers[i] == 0)
            << "layer " << i << " keeps the far plane";
    }
    const float lowScale = renderer->sceneScale(), lowShare = fx->emissionShare();
    restart();
    EXPECT_EQ(shownValue(screen()->QualityValue), "LOW");
    // The camera is fetched again through screen(), because the pointer taken at the top belongs
    // to the run before the restart.
    EXPECT_LT(screen()->DrivingCamera->farClipPlane, far * 0.5f);
    EXPECT_FLOAT_EQ(game->system<RenderSystem>()->sceneScale(), lowScale);
    EXPECT_FLOAT_EQ(game->system<FxSystem>()->emissionShare(), lowShare);
    // Two steps up lead from LOW through medium to HIGH, where the exact starting values must
    // return without any rounding left over from scaling down and up.
    ch()->options().QualityStep(1);
    ch()->options().QualityStep(1);
    EXPECT_FLOAT_EQ(screen()->DrivingCamera->farClipPlane, far);
    EXPECT_EQ(screen()->DrivingCamera->layerCullDistances, layers);
    EXPECT_FLOAT_EQ(game->system<RenderSystem>()->sceneScale(), 1);
    EXPECT_FLOAT_EQ(game->system<FxSystem>()->emissionShare(), 1);
}

// The loading screen already draws at the stored preset, so what the game draws with is made ready
// there rather than in the menu's first frames.
TEST_F(OptionsScene, TheStoredPresetHoldsFromTheStartScenesFirstFrame) {
    // A single step of -2 goes from HIGH straight to LOW.
    ch()->options().QualityStep(-2);
    const float lowScale = game->system<RenderSystem>()->sceneScale();
    quit();
    // The engine and platform are built by hand here, so that the test can stop in the Start scene
    // and look before and after its first frame. The same dataDir is passed on, which is how the
    // stored preset reaches this run.
    game = std::make_unique<Engine>();
    Options o = options;
    o.headless = true;
    o.dataDir = dataDir;
    platform = std::make_unique<PlatformSetup>(*game, o, EMBERLIFT_ASSETS_DIR, nullptr);
    game->loadScene(0);
    ASSERT_EQ(game->activeSceneName(), "Start");
    auto* renderer = game->system<RenderSystem>();
    // Loading the scene alone does not apply the preset; the first frame does.
    EXPECT_FALSE(renderer->plainShading());
    frames(1);
    EXPECT_TRUE(renderer->plainShading());
    EXPECT_FLOAT_EQ(renderer->sceneScale(), lowScale);
    EXPECT_LT(game->system<FxSystem>()->emissionShare(), 1);
}

// What each preset costs, counted on one view with a burning site ahead: the pixels the 3-D scene is
// drawn at, the renderers drawn, the particles alive, the reach of the view, and the shading.
TEST_F(OptionsScene, EachLowerPresetDrawsFewerPixelsRenderersAndParticlesOnTheSameView) {
    play();
    GameObject* player = truck();
    ASSERT_TRUE(player);
    // The mission is placed 70 units in front of the truck, which gets no input, so each preset is
    // measured on the same view.
    const Vec3 ahead = player->transform().position() + player->transform().forward() * 70.0f;
    game->instantiate(*game->findTemplate("Mission1"), ahead, Quat(1, 0, 0, 0));
    seconds(8);  // the fires take hold
    auto* renderer = game->system<RenderSystem>();
    auto* fx = game->system<FxSystem>();
    struct Cost {
        long pixels = 0;
        // Both counts are averages over many frames, hence double.
        double renderers = 0, particles = 0;
        float reach = 0;
        bool plain = false;
    };
    // Averages the drawn renderers and living particles over 180 frames, or 3 seconds, because
    // they vary from frame to frame. Resolution, reach and shading follow from the preset and are
    // read once at the end.
    auto measure = [&] {
        seconds(2);  // the smoke and flames settle at the preset's emission share
        Cost c;
        constexpr int kFrames = 180;
        for (int i = 0; i < kFrames; ++i) {
            frames(1);
            c.renderers += renderer->stats().renderersDrawn;
            c.particles += fx->particleCount();
        }
        c.renderers /= kFrames;
        c.particles /= kFrames;
        c.pixels = long(renderer->stats().sceneWidth) * renderer->stats().sceneHeight;
        c.reach = screen()->DrivingCamera->farClipPlane;
        c.plain = renderer->plainShading();
        return c;
    };
    // Indexed by preset: 0 is low, 1 medium and 2 high. The game starts at high, so that is
    // measured first and the loop steps down from there.
    Cost costs[3];
    costs[2] = measure();
    for (int preset = 1; preset >= 0; --preset) {
        ch()->options().QualityStep(-1);
        costs[preset] = measure();
    }
    const char* names[] = {"low", "medium", "high"};
    EXPECT_EQ(costs[2].pixels, 1280L * 720) << "high draws the scene at the window's resolution";
    // Comparing each preset with the next one up makes medium lie strictly between low and high in
    // every cost.
    for (int cheaper = 0; cheaper < 2; ++cheaper) {
        const Cost &a = costs[cheaper], &b = costs[cheaper + 1];
        EXPECT_LT(a.pixels, b.pixels) << names[cheaper] << " against " << names[cheaper + 1];
        EXPECT_LT(a.renderers, b.renderers) << names[cheaper] << " against " << names[cheaper + 1];
        EXPECT_LT(a.particles, b.particles) << names[cheaper] << " against " << names[cheaper + 1];
        EXPECT_LT(a.reach, b.reach) << names[cheaper] << " against " << names[cheaper + 1];
    }
    EXPECT_GT(costs[0].particles, 0) << "low still shows the fire";
    EXPECT_TRUE(costs[0].plain);
    EXPECT_FALSE(costs[1].plain);
    EXPECT_FALSE(costs[2].plain);
    // Low draws under half of high's pixels, and about half its renderers.
    EXPECT_LT(costs[0].pixels * 2, costs[2].pixels);
    // The bound of three quarters leaves room above the usual half, so small changes in the view
    // do not fail the test.
    EXPECT_LT(costs[0].renderers, costs[2].renderers * 0.75);
}

TEST_F(OptionsScene, TheFrameRateCounterShowsOnEveryScreenClearOfTheButtonsAndStaysOnAfterARestart) {
    GameObject* counter = screen()->FrameRateCounter.get();
    ASSERT_TRUE(counter);
    EXPECT_FALSE(counter->activeInHierarchy()) << "off until the player asks for it";
    EXPECT_EQ(shownValue(screen()->FrameRateValue), "OFF");
    ch()->options().ToggleFrameRate();
    EXPECT_EQ(shownValue(screen()->FrameRateValue), "ON");
    restart();
    // The restart built a new screen, so the counter is looked up again.
    counter = screen()->FrameRateCounter.get();
    EXPECT_TRUE(counter->activeInHierarchy());
    auto* label = counter->getComponentInChildren<UiText>();
    seconds(1);
    EXPECT_EQ(label->text(), "60 FPS") << "headless frames come at 60 a second";
    // No active button anywhere on the screen may sit under the counter.
    auto clearOfButtons = [&](const char* where) {
        const Rect2 c = counter->getComponent<RectTransform>()->screenRect();
        // An empty rectangle would overlap nothing and let the checks below pass without meaning.
        // A failure here leaves only the lambda, and the test carries on with the next screen.
        ASSERT_GT(c.w * c.h, 0) << where << ": laid out";
        std::vector<PointerTarget*> buttons;
        ch()->gameObject().getComponentsInChildren<PointerTarget>(buttons);
        for (PointerTarget* b : buttons) {
            // Buttons of hidden screens may share the counter's place, so only those now active
            // count.
            if (!b->gameObject().activeInHierarchy()) continue;
            const Rect2 r = b->gameObject().getComponent<RectTransform>()->screenRect();
            // The comparisons are strict, so touching edges are no overlap: a counter from x = 0
            // to 100 and a button starting at x = 100 are clear of each other.
            const bool overlap = r.x < c.x + c.w && c.x < r.x + r.w && r.y < c.y + c.h && c.y < r.y + r.h;
            EXPECT_FALSE(overlap) << where << ": " << b->gameObject().name();
        }
    };
    clearOfButtons("main menu");
    ch()->garage().MainMenuToGarage();
    frames(2);
    clearOfButtons("garage");
    ch()->garage().GarageToMainMenu();
    play();
    clearOfButtons("driving");
    ch()->screens().Pause_Resume();
    frames(2);
    EXPECT_TRUE(counter->activeInHierarchy()) << "over the pause card too";
    // The game's time scale is 0 behind the pause card, so the counter must go by the frames
    // themselves and not by scaled time.
    seconds(1);
    EXPECT_EQ(label->text(), "60 FPS") << "counting on while the game stands still";
    ch()->options().ToggleFrameRate();
    EXPECT_FALSE(counter->activeInHierarchy());
}

TEST_F(OptionsScene, AutoAccelerateDrivesOffWithNoInputAndTheBrakeStillStops) {
    play();
    seconds(2);
    // The standing truck is the baseline: without it, the speed reached below could come from
    // something other than the option.
    EXPECT_LT(speed(), 0.5f) << "without the option the truck waits for the pedal";
    ch()->options().ToggleAutoAccelerate();
    EXPECT_TRUE(within(4, [&] { return speed() > 8; }));
    Input::setAxisOverride("Vertical", -1);
    seconds(1.5);
    // Speed along the truck's forward direction is signed, so a truck that has braked and is now
    // reversing passes however fast it goes.
    const Vec3 forward = truck()->transform().forward();
    EXPECT_LT(glm::dot(truck()->getComponent<Rigidbody>()->velocity(), forward), 8.0f) << "braking wins";
}

TEST_F(OptionsScene, InvertedPitchTurnsStickUpIntoNoseDown) {
    // Each round starts from a fresh launch and holds the stick at the same 1, so the inversion
    // option is the only intended difference.
    for (bool inverted : {false, true}) {
        if (inverted) ch()->options().ToggleInvertPitch();
        play();
        // On the ground this same axis is the pedal, so it first brings the truck up to speed for
        // Fly().
        Input::setAxisOverride("Vertical", 1);
        ASSERT_TRUE(within(5, [&] { return speed() > 10; }));
        ch()->truck().Fly();
        ASSERT_TRUE(
            within(2, [&] { return ch()->scene().CS->currentControl == ControlsSwitcher::Control::Aeroplane; }));
        frames(2);
        float pitch = truck()->getComponentInChildren<FlightInput>(true)->Pitch;
        // Positive pitch input turns the nose down.
        if (inverted)
            EXPECT_GT(pitch, 0);
        else
            EXPECT_LT(pitch, 0);
        // A left-over override would hold the stick into the next round.
        Input::clearAxisOverrides();
        restart();
    }
}

TEST_F(OptionsScene, MusicCrossFadesFromTheMenuLoopToTheDrivingLoopAndDucksWhilePaused) {
    auto* music = game->findObjectOfType<MusicLoops>();
    ASSERT_TRUE(music);
    AudioSource* menu = music->MenuLoop.get();
    AudioSource* drive = music->DriveLoop.get();
    // The extra tenth of a second makes sure that a fade at the start is over before exact levels
    // are compared.
    seconds(music->fadeSeconds + 0.1);
    EXPECT_TRUE(menu->isPlaying() && drive->isPlaying()) << "both loops run; only their volumes move";
    EXPECT_TRUE(menu->music && drive->music) << "on the music volume of the options";
    EXPECT_FLOAT_EQ(menu->volume(), music->level);
    EXPECT_EQ(drive->volume(), 0);

    play();
    seconds(music->fadeSeconds / 2);
    EXPECT_GT(menu->volume(), 0);
    EXPECT_GT(drive->volume(), 0) << "half way through the cross-fade";
    // Together with the half before, this makes one and a half fade lengths, enough for the
    // cross-fade to end.
    seconds(music->fadeSeconds);
    EXPECT_EQ(menu->volume(), 0);
    EXPECT_FLOAT_EQ(drive->volume(), music->level);

    // The first Quit() stops time and the second lets it run on. The volume still has to reach its
    // ducked level within one fade length, so the fade cannot depend on scaled time.
    ch()->screens().Quit();
    seconds(music->fadeSeconds);
    EXPECT_FLOAT_EQ(drive->volume(), music->level * music->duckedShare) << "ducked while time stands still";
    ch()->screens().Quit();
    seconds(music->fadeSeconds);
    EXPECT_FLOAT_EQ(drive->volume(), music->level);
}

}  // namespace
