#pragma once
// The options screen's scene side: the labels that show each option's value and the on-screen
// driving controls that the size and opacity options act on. The logic is the controller's Options.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace engine {
class Camera;
class UiText;
}  // namespace engine

class OptionsScreen : public engine::Component {
public:
    static void describe(engine::TypeInfo<OptionsScreen>& t);

    engine::Ref<engine::UiText> SoundValue;            // "ON" / "OFF"
    engine::Ref<engine::UiText> MusicValue;            // per cent
    engine::Ref<engine::UiText> EffectsValue;          // per cent
    engine::Ref<engine::UiText> SteeringValue;         // per cent
    engine::Ref<engine::UiText> InvertPitchValue;      // "ON" / "OFF"
    engine::Ref<engine::UiText> AutoAccelerateValue;   // "ON" / "OFF"
    engine::Ref<engine::UiText> ControlsSizeValue;     // per cent
    engine::Ref<engine::UiText> ControlsOpacityValue;  // per cent
    engine::Ref<engine::UiText> QualityValue;          // "LOW" / "MEDIUM" / "HIGH"
    engine::Ref<engine::UiText> FrameRateValue;        // "ON" / "OFF"
    // The frame-rate counter, shown on every screen while its option is on.
    engine::Ref<engine::GameObject> FrameRateCounter;
    engine::Ref<engine::UiText> ControlStyleValue;  // "BUTTONS" / "STICK"
    engine::Ref<engine::UiText> LanguageValue;      // the language's name in itself
    // The first run's question on a touch screen: steer with buttons or with a stick.
    engine::Ref<engine::GameObject> StyleQuestion;
    // The driving view, whose far plane and layer distances the quality preset shortens (the fog
    // follows the far plane).
    engine::Ref<engine::Camera> DrivingCamera;
    // Each is scaled about the screen corner it is anchored to, and faded through its CanvasGroup.
    std::vector<engine::Ref<engine::GameObject>> TouchControls;
};
