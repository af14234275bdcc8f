#pragma once
// The first play's tutorial: seven timed captions, each with a highlight over the driving control it
// names, on the control layout in use as each caption comes. It does not wait for the player, unless
// the accessibility option has captions stay until the player goes on (CaptionHold); the controller
// starts it at the end of the play routine (canvas_handler::StartTutorial) and it runs once per install.
#include "game/hub/CaptionHold.h"
#include "platform/core/component.h"
#include "platform/core/reflection.h"
#include "platform/core/routine.h"

namespace engine {
class AnimatedLabel;
class UiText;
}  // namespace engine

class Tutorial : public engine::Component {
public:
    static void describe(engine::TypeInfo<Tutorial>& t);

    // Highlights over the controls (Boost has no step of its own). Gas, Brake and Steer sit on the
    // button layout; StickGas, StickBrake and StickSteer on the stick layout (ControlStyle 1).
    engine::Ref<engine::GameObject> Gas;
    engine::Ref<engine::GameObject> Brake;
    engine::Ref<engine::GameObject> Steer;
    engine::Ref<engine::GameObject> Fly;
    engine::Ref<engine::GameObject> Boost;
    engine::Ref<engine::GameObject> Cam;
    engine::Ref<engine::GameObject> Garag;
    engine::Ref<engine::GameObject> Reset;
    engine::Ref<engine::GameObject> StickGas;
    engine::Ref<engine::GameObject> StickBrake;
    engine::Ref<engine::GameObject> StickSteer;
    engine::Ref<engine::GameObject> TextObj;  // the caption box
    engine::Ref<engine::AnimatedLabel> text;  // the caption
    engine::Ref<engine::UiText> Hint;         // how to go on, while captions wait for the player
    float waitTime = 3;                       // seconds each caption stays

    void StartTutorial();
    engine::Routine ShowTutorial();
    void GoOn();  // the caption box was tapped

    // Starts the tutorial on the first play of an install and hides it on later ones; true when it
    // started. A scene without a tutorial counts as a later play.
    static bool startOnFirstPlay(Tutorial* tutorial);
    // The tutorial's captions are up (the garage stays shut meanwhile).
    static bool shown(const Tutorial* tutorial) {
        return tutorial && tutorial->gameObject().activeInHierarchy();
    }

private:
    CaptionHold hold_;
};
