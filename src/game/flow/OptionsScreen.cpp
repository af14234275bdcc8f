/*
 * Binds the options screen's labels, camera and touch controls to field names for reflection;
 * PlayerOptions reads and changes them through its reference to this component.
 */
#include "game/flow/OptionsScreen.h"

#include "platform/render/camera.h"
#include "platform/ui/graphics.h"

// The order of TouchControls matters once PlayerOptions::start has run: it records one base
// position per entry, empty entries included, and later pairs control and position by index, so
// entries must not be reordered at run time.
void OptionsScreen::describe(engine::TypeInfo<OptionsScreen>& t) {
    t.field("SoundValue", &OptionsScreen::SoundValue)
        .field("MusicValue", &OptionsScreen::MusicValue)
        .field("EffectsValue", &OptionsScreen::EffectsValue)
        .field("SteeringValue", &OptionsScreen::SteeringValue)
        .field("InvertPitchValue", &OptionsScreen::InvertPitchValue)
        .field("AutoAccelerateValue", &OptionsScreen::AutoAccelerateValue)
        .field("ControlsSizeValue", &OptionsScreen::ControlsSizeValue)
        .field("ControlsOpacityValue", &OptionsScreen::ControlsOpacityValue)
        .field("QualityValue", &OptionsScreen::QualityValue)
        .field("LanguageValue", &OptionsScreen::LanguageValue)
        .field("FrameRateValue", &OptionsScreen::FrameRateValue)
        .field("FrameRateCounter", &OptionsScreen::FrameRateCounter)
        .field("ControlStyleValue", &OptionsScreen::ControlStyleValue)
        .field("StyleQuestion", &OptionsScreen::StyleQuestion)
        .field("DrivingCamera", &OptionsScreen::DrivingCamera)
        .field("TouchControls", &OptionsScreen::TouchControls);
}
