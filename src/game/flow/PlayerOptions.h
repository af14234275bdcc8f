#pragma once
// The options screen: sound (the master switch, music and effects volumes) and controls (steering
// sensitivity, inverted flight pitch, auto-accelerate, the on-screen controls' size and opacity).
// Each option lives under its own stored key and takes effect at once; the truck gets the driving
// options when it is created. The graphics preset shortens how far the driving view draws, lowers the
// resolution the 3-D scene is drawn at and thins the decorative particles; the frame-rate counter
// shows in a corner while its option is on.
#include <vector>
#include "platform/core/ref.h"
#include "platform/core/reflection.h"

#include "platform/core/math.h"

namespace engine {
class Engine;
class GameObject;
}
struct GameplayScene;
class OptionsScreen;
class StoredKey;

class PlayerOptions {
public:
    explicit PlayerOptions(GameplayScene& scene) : scene_(scene) {}
    static void describe(engine::TypeInfo<PlayerOptions>& t);

    engine::Ref<OptionsScreen> _options;  // the options screen, shown over the menu or the pause card
    engine::Ref<engine::GameObject> SoundOnPng;
    engine::Ref<engine::GameObject> LeftControls;
    engine::Ref<engine::GameObject> RightControls;

    void start();
    // Hides the on-screen controls while the keyboard or a gamepad drives, shows them at a touch; on
    // a touch screen's first run, asks for the control style once the consent questions are answered.
    void update();
    // Closes the screen when it is open; false when the back key is someone else's.
    bool backKey();
    void applyToTruck();

    void OpenOptions();
    void CloseOptions();
    void OptionsSound();
    void MusicVolumeStep(int steps);
    void EffectsVolumeStep(int steps);
    void SteeringStep(int steps);
    void ToggleInvertPitch();
    void ToggleAutoAccelerate();
    void ControlsSizeStep(int steps);
    void ControlsOpacityStep(int steps);
    void QualityStep(int steps);
    void LanguageStep(int steps);
    void ToggleFrameRate();
    void ToggleControlStyle();
    void ChooseControlStyle(int style);
    // The sound switch of the menu and the pause card, and the controls layout of the pause card.
    void Sound();
    void SetSound();
    void ControlsSetting(bool Left);  // the first run's question: 0 buttons, 1 stick

private:
    OptionsScreen* screen() const;
    void step(const StoredKey& key, int delta);
    void toggle(const StoredKey& key);
    void applySound();
    void applyTouchControls();
    void applyGraphics();
    void showValues();
    void applyControlStyle();
    void askControlStyle();

    GameplayScene& scene_;
    bool touchControlsShown_ = true;
    float screenShape_ = 0;  // width over height when the touch controls were last laid out
    bool styleToAsk_ = false;  // a touch screen's first run, until the question is shown
    // Where each touch control sits at full size, taken before the first resize.
    std::vector<engine::Vec2> basePositions_;
    // The driving view's reach at the high preset.
    float baseFarPlane_ = 0;
    std::vector<float> baseLayerDistances_;
};

// The stored graphics preset's share of the renderer and the particles: the scene's resolution, the
// mesh shading and the particles' emission. The start scene applies it before its first views, so the
// loading frames already draw (and make ready) what the game will draw with.
void applyRenderQuality(engine::Engine& engine);

