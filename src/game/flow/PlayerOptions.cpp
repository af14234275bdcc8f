#include "game/flow/PlayerOptions.h"

#include <algorithm>
#include <string>

#include "game/flow/Language.h"
#include "game/flow/OptionsScreen.h"
#include "game/hub/GameplayScene.h"
#include "platform/audio/audio_listener.h"
#include "game/flow/panels.h"
#include "game/hub/StoredKeys.h"
#include "game/vehicle/FlightInput.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/fx/fx_system.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/localisation.h"
#include "platform/ui/rect_transform.h"
#include "platform/vehicle/car_user_control.h"

using namespace engine;

void PlayerOptions::describe(TypeInfo<PlayerOptions>& t) {
    t.field("_options", &PlayerOptions::_options)
        .field("SoundOnPng", &PlayerOptions::SoundOnPng)
        .field("LeftControls", &PlayerOptions::LeftControls)
        .field("RightControls", &PlayerOptions::RightControls)
        .op("Sound", &PlayerOptions::Sound)
        .op("SetSound", &PlayerOptions::SetSound)
        .op("ControlsSetting", &PlayerOptions::ControlsSetting)
        .op("OpenOptions", &PlayerOptions::OpenOptions)
        .op("CloseOptions", &PlayerOptions::CloseOptions)
        .op("OptionsSound", &PlayerOptions::OptionsSound)
        .op("MusicVolumeStep", &PlayerOptions::MusicVolumeStep)
        .op("EffectsVolumeStep", &PlayerOptions::EffectsVolumeStep)
        .op("SteeringStep", &PlayerOptions::SteeringStep)
        .op("ToggleInvertPitch", &PlayerOptions::ToggleInvertPitch)
        .op("ToggleAutoAccelerate", &PlayerOptions::ToggleAutoAccelerate)
        .op("ControlsSizeStep", &PlayerOptions::ControlsSizeStep)
        .op("ControlsOpacityStep", &PlayerOptions::ControlsOpacityStep)
        .op("QualityStep", &PlayerOptions::QualityStep)
        .op("LanguageStep", &PlayerOptions::LanguageStep)
        .op("ToggleFrameRate", &PlayerOptions::ToggleFrameRate)
        .op("ToggleControlStyle", &PlayerOptions::ToggleControlStyle)
        .op("ChooseControlStyle", &PlayerOptions::ChooseControlStyle);
}

namespace {

constexpr int kPercentStep = 10;  // the size and opacity buttons move by this many per cent
// At each preset, low to high: the share of the full draw distance, of the window's resolution the
// 3-D scene is drawn at, and of the decorative particles emitted; low also shades plainly.
constexpr float kReach[] = {0.45f, 0.7f, 1.0f};
constexpr float kRenderScale[] = {0.6f, 0.7f, 1.0f};
constexpr float kParticleShare[] = {0.35f, 0.65f, 1.0f};
// The stored quality indexes these names and the three tables above without a check, so its key's
// range must stay within 0 to 2.
const char* const kQualityNames[] = {"LOW", "MEDIUM", "HIGH"};
const char* const kStyleNames[] = {"BUTTONS", "STICK"};

std::string onOff(int value) {
    return value != 0 ? "ON" : "OFF";
}

std::string percent(int value) {
    return std::to_string(value) + "%";
}

// Turns a stored whole number into a factor: 7 becomes 0.7.
float tenths(const StoredKey& key) {
    return static_cast<float>(key.read()) / 10.0f;
}

}  // namespace

OptionsScreen* PlayerOptions::screen() const {
    return _options.get();
}

void PlayerOptions::start() {
    applyChosenLanguage();
    if (OptionsScreen* s = screen())
        for (const auto& control : s->TouchControls) {
            auto* rt = control ? control->getComponent<RectTransform>() : nullptr;
            basePositions_.push_back(rt ? rt->anchoredPosition : Vec2(0));
        }
    if (Camera* camera = screen() ? screen()->DrivingCamera.get() : nullptr) {
        baseFarPlane_ = camera->farClipPlane;
        baseLayerDistances_ = camera->layerCullDistances;
    }
    applyGraphics();
    applySound();
    applyTouchControls();
    // Unstored, the layout stays the scene's (the buttons), as the pause card's switch leaves it.
    if (StoredKeys::ControlStyle.stored()) applyControlStyle();
    styleToAsk_ = Screen::touchScreen() && !StoredKeys::ControlStyle.stored();
    showValues();
}

bool PlayerOptions::backKey() {
    OptionsScreen* s = screen();
    // Backing out of the question keeps the buttons, and it is not asked again.
    if (s && panels::shown(s->StyleQuestion)) {
        // This stores the fallback style, and start() asks only while no style is stored.
        ChooseControlStyle(StoredKeys::ControlStyle.fallback());
        return true;
    }
    if (!s || !s->gameObject().activeInHierarchy()) return false;
    CloseOptions();
    return true;
}

void PlayerOptions::OpenOptions() {
    scene_.clickSound();
    showValues();
    if (OptionsScreen* s = screen()) s->gameObject().setActive(true);
}

void PlayerOptions::CloseOptions() {
    scene_.clickSound();
    if (OptionsScreen* s = screen()) s->gameObject().setActive(false);
}

void PlayerOptions::OptionsSound() {
    SetSound();
    scene_.clickSound();
    showValues();
}

void PlayerOptions::step(const StoredKey& key, int delta) {
    key.write(std::clamp(key.read() + delta, key.lowest(), key.highest()));
    scene_.clickSound();
    applySound();
    applyTouchControls();
    applyGraphics();
    applyToTruck();
    showValues();
}

// Meant for keys holding 0 or 1: 0 steps up to 1, and 1 steps down to 0.
void PlayerOptions::toggle(const StoredKey& key) {
    step(key, key.read() == 0 ? 1 : -1);
}

void PlayerOptions::MusicVolumeStep(int steps) {
    step(StoredKeys::MusicVolume, steps);
}

void PlayerOptions::EffectsVolumeStep(int steps) {
    step(StoredKeys::EffectsVolume, steps);
}

void PlayerOptions::SteeringStep(int steps) {
    step(StoredKeys::SteeringSensitivity, steps);
}

void PlayerOptions::ToggleInvertPitch() {
    toggle(StoredKeys::InvertPitch);
}

void PlayerOptions::ToggleAutoAccelerate() {
    toggle(StoredKeys::AutoAccelerate);
}

void PlayerOptions::ControlsSizeStep(int steps) {
    step(StoredKeys::TouchControlsSize, steps * kPercentStep);
}

void PlayerOptions::ControlsOpacityStep(int steps) {
    step(StoredKeys::TouchControlsOpacity, steps * kPercentStep);
}

void PlayerOptions::QualityStep(int steps) {
    step(StoredKeys::GraphicsQuality, steps);
}

void PlayerOptions::LanguageStep(int steps) {
    stepLanguage(steps);
    scene_.clickSound();
    showValues();
}

void PlayerOptions::ToggleFrameRate() {
    toggle(StoredKeys::ShowFrameRate);
}

void PlayerOptions::applyGraphics() {
    if (OptionsScreen* s = screen())
        panels::setActive(s->FrameRateCounter, StoredKeys::ShowFrameRate.read() != 0);
    const int quality = StoredKeys::GraphicsQuality.read();
    applyRenderQuality(scene_.controller->gameObject().engine());
    Camera* camera = screen() ? screen()->DrivingCamera.get() : nullptr;
    if (!camera || baseLayerDistances_.empty()) return;
    const float reach = kReach[quality];
    camera->farClipPlane = baseFarPlane_ * reach;
    std::vector<float> distances = baseLayerDistances_;
    for (float& d : distances) d *= reach;
    camera->setLayerCullDistances(distances);
}

// The master switch stays on the listener (pause and the sound button own it); the two volumes sit
// under it.
void PlayerOptions::applySound() {
    AudioListener::setBusVolume(Bus::Music, tenths(StoredKeys::MusicVolume));
    AudioListener::setBusVolume(Bus::Effects, tenths(StoredKeys::EffectsVolume));
}

void PlayerOptions::applyTouchControls() {
    OptionsScreen* s = screen();
    if (!s) return;
    // The bottom row fills a 4:3 screen at full size: a narrower screen caps a larger setting, so the
    // two sides never meet.
    constexpr float kWidthAtFullSize = 960;  // reference pixels
    screenShape_ = Screen::height() > 0 ? static_cast<float>(Screen::width()) / Screen::height() : 16.0f / 9;
    const float size = std::min(static_cast<float>(StoredKeys::TouchControlsSize.read()) / 100.0f,
                                std::max(1.0f, Canvas::kReferenceHeight * screenShape_ / kWidthAtFullSize));
    // Hidden ones still take a touch: the first touch brings them back and works the control it met.
    const float opacity =
        touchControlsShown_ ? static_cast<float>(StoredKeys::TouchControlsOpacity.read()) / 100.0f : 0.0f;
    for (size_t i = 0; i < s->TouchControls.size() && i < basePositions_.size(); ++i) {
        GameObject* control = s->TouchControls[i].get();
        if (!control) continue;
        // Scaling about its own pivot and moving a larger set out from its corner as much keeps the
        // gaps in proportion, so it does not overlap. A smaller set stays where it is: its touch areas
        // keep their full size and must stay as far apart, and it must not sink into the ad banner.
        control->transform().setLocalScale(Vec3(size, size, 1));
        if (auto* rt = control->getComponent<RectTransform>())
            rt->anchoredPosition = basePositions_[i] * std::max(size, 1.0f);
        if (auto* group = control->getComponent<CanvasGroup>()) group->alpha = opacity;
    }
}

void PlayerOptions::update() {
    askControlStyle();
    if (Screen::height() > 0 && static_cast<float>(Screen::width()) / Screen::height() != screenShape_)
        applyTouchControls();
    if (Input::touchInUse() == touchControlsShown_) return;
    touchControlsShown_ = !touchControlsShown_;
    applyTouchControls();
}

void PlayerOptions::askControlStyle() {
    // After the consent form and the ads question: the consent screen is done once PolicyCheck is set.
    if (!styleToAsk_ || StoredKeys::PolicyCheck.read() == 0) return;
    // Cleared before showing, so the question appears at most once a run. Nothing is stored until
    // a style is chosen, so quitting with it open leaves it to be asked at the next start.
    styleToAsk_ = false;
    if (OptionsScreen* s = screen()) panels::setActive(s->StyleQuestion, true);
}

void PlayerOptions::ToggleControlStyle() {
    toggle(StoredKeys::ControlStyle);
    // Needed after toggle(), which stores the new style and updates its label but does not switch
    // the layout.
    applyControlStyle();
}

void PlayerOptions::ChooseControlStyle(int style) {
    StoredKeys::ControlStyle.write(
        std::clamp(style, StoredKeys::ControlStyle.lowest(), StoredKeys::ControlStyle.highest()));
    scene_.clickSound();
    applyControlStyle();
    showValues();
    if (OptionsScreen* s = screen()) panels::setActive(s->StyleQuestion, false);
}

// The same switch as the pause card's layout buttons.
void PlayerOptions::applyControlStyle() {
    ControlsSetting(StoredKeys::ControlStyle.read() == 1);
}

void PlayerOptions::applyToTruck() {
    GameObject* truck = scene_.Player.get();
    if (!truck) return;
    if (auto* driving = truck->getComponentInChildren<CarUserControl>(true)) {
        driving->steerSensitivity = tenths(StoredKeys::SteeringSensitivity);
        driving->autoAccelerate = StoredKeys::AutoAccelerate.read() != 0;
    }
    if (auto* flight = truck->getComponentInChildren<FlightInput>(true))
        flight->invertPitch = StoredKeys::InvertPitch.read() != 0;
}

void PlayerOptions::showValues() {
    OptionsScreen* s = screen();
    if (!s) return;
    panels::setText(s->SoundValue, onOff(StoredKeys::AudioVolume.read()));
    panels::setText(s->MusicValue, percent(StoredKeys::MusicVolume.read() * 10));
    panels::setText(s->EffectsValue, percent(StoredKeys::EffectsVolume.read() * 10));
    panels::setText(s->SteeringValue, percent(StoredKeys::SteeringSensitivity.read() * 10));
    panels::setText(s->InvertPitchValue, onOff(StoredKeys::InvertPitch.read()));
    panels::setText(s->AutoAccelerateValue, onOff(StoredKeys::AutoAccelerate.read()));
    panels::setText(s->ControlsSizeValue, percent(StoredKeys::TouchControlsSize.read()));
    panels::setText(s->ControlsOpacityValue, percent(StoredKeys::TouchControlsOpacity.read()));
    panels::setText(s->QualityValue, kQualityNames[StoredKeys::GraphicsQuality.read()]);
    panels::setText(s->FrameRateValue, onOff(StoredKeys::ShowFrameRate.read()));
    panels::setText(s->ControlStyleValue, kStyleNames[StoredKeys::ControlStyle.read()]);
    panels::setText(s->LanguageValue, languages()[chosenLanguage()].name);
}

void PlayerOptions::Sound() {
    bool on = StoredKeys::AudioVolume.read() != 0;
    AudioListener::setVolume(on ? 1.0f : 0.0f);
    panels::setActive(SoundOnPng, on);
}

void PlayerOptions::SetSound() {
    StoredKeys::AudioVolume.write(StoredKeys::AudioVolume.read() == 0 ? 1 : 0);
    Sound();
    scene_.clickSound();  // after the switch: heard when the sound comes on, silent when it goes off
}

void PlayerOptions::ControlsSetting(bool Left) {
    panels::setActive(LeftControls, Left);
    panels::setActive(RightControls, !Left);
}

void applyRenderQuality(Engine& engine) {
    const int quality = StoredKeys::GraphicsQuality.read();
    if (auto* renderer = engine.system<RenderSystem>()) {
        renderer->setSceneScale(kRenderScale[quality]);
        renderer->setPlainShading(quality == 0);
    }
    if (auto* fx = engine.system<FxSystem>()) fx->setEmissionShare(kParticleShare[quality]);
}
