/*
 * Runs the tutorial as one coroutine over a table of steps. startOnFirstPlay checks the stored
 * flag and turns the object on, then StartTutorial opens the caption box and starts ShowTutorial.
 * Each step swaps the highlight, sets the caption and waits on a timer or on hold_, which GoOn
 * feeds with taps.
 */
#include "game/flow/Tutorial.h"

#include "game/flow/panels.h"
#include "game/hub/StoredKeys.h"
#include "platform/ui/animated_label.h"
#include "platform/ui/graphics.h"

using namespace engine;
using panels::setActive;

void Tutorial::describe(TypeInfo<Tutorial>& t) {
    t.field("Gas", &Tutorial::Gas)
        .field("Brake", &Tutorial::Brake)
        .field("Steer", &Tutorial::Steer)
        .field("Fly", &Tutorial::Fly)
        .field("Boost", &Tutorial::Boost)
        .field("Cam", &Tutorial::Cam)
        .field("Garag", &Tutorial::Garag)
        .field("Reset", &Tutorial::Reset)
        .field("StickGas", &Tutorial::StickGas)
        .field("StickBrake", &Tutorial::StickBrake)
        .field("StickSteer", &Tutorial::StickSteer)
        .field("TextObj", &Tutorial::TextObj)
        .field("text", &Tutorial::text)
        .field("Hint", &Tutorial::Hint)
        .field("waitTime", &Tutorial::waitTime)
        .op("StartTutorial", &Tutorial::StartTutorial)
        .op("ShowTutorial", &Tutorial::ShowTutorial)
        .op("GoOn", &Tutorial::GoOn);
}

void Tutorial::StartTutorial() {
    setActive(TextObj, true);
    startRoutine(ShowTutorial());
}

bool Tutorial::startOnFirstPlay(Tutorial* tutorial) {
    if (StoredKeys::Tutorial.read() != 0 || !tutorial) {
        if (tutorial) tutorial->gameObject().setActive(false);
        return false;
    }
    tutorial->gameObject().setActive(true);
    tutorial->StartTutorial();
    // Stored at the start as well as the end, so a tutorial cut short does not come back on the
    // next play.
    StoredKeys::Tutorial.write(1);
    return true;
}

void Tutorial::GoOn() {
    hold_.tapped();
}

Routine Tutorial::ShowTutorial() {
    struct Step {
        Ref<GameObject>* show;
        Ref<GameObject>* onStick;  // the stick layout's own control, where it has one
        bool hideFirst;            // the previous highlight goes before the next one comes
        const char* caption;
        const char* stickCaption;  // where the buttons' caption names what the stick layout lacks
    };
    const Step steps[] = {
        {&Gas, &StickGas, false, "Hold the green arrow to drive.", nullptr},
        {&Brake, &StickBrake, true, "Hold the down arrow to slow down or reverse.", nullptr},
        {&Steer, &StickSteer, false, "Tap the left and right arrows to steer.",
         "Push the stick left, right to steer the truck."},
        {&Fly, nullptr, false, "Tap FLY to spread the wings and take off.", nullptr},
        {&Cam, nullptr, false, "Tap ROBOT to get out and walk.", nullptr},
        {&Reset, nullptr, true, "On its side? Tap FLIP to put the truck back on its wheels.", nullptr},
        {&Garag, nullptr, false, "Tap GARAGE to pick another truck.", nullptr},
    };
    co_await WaitSeconds{1};
    Ref<GameObject> previous;
    for (const Step& step : steps) {
        // Read at each step: the pause card can switch the layout while the tutorial runs.
        const bool stick = StoredKeys::ControlStyle.read() == 1;
        Ref<GameObject> next = stick && step.onStick ? *step.onStick : *step.show;
        // hideFirst only orders the swap; the old highlight goes either way. Where it is false the
        // hide comes last, so such a step must not reuse the previous step's object, or it would
        // end up hidden.
        if (step.hideFirst) setActive(previous, false);
        setActive(next, true);
        if (!step.hideFirst) setActive(previous, false);
        AnimatedLabel* caption = text.get();
        if (caption) caption->setText(stick && step.stickCaption ? step.stickCaption : step.caption);
        // Keeps the object really shown, so the right one is hidden even if the layout changes
        // before the next step.
        previous = next;
        // Clears the last caption's tap, so one tap cannot skip two captions.
        hold_.show(TextObj.get(), caption ? caption->gameObject().getComponent<UiText>() : nullptr, Hint.get());
        // The kind of wait is settled as the caption comes; changing the option midway counts from
        // the next one.
        if (CaptionHold::on()) {
            auto wentOn = [this] { return hold_.wentOn(); };
            co_await WaitUntil{wentOn};
        } else {
            co_await WaitSeconds{waitTime};
        }
    }
    // The loop hides a highlight only when the next one comes, so the last step's is still up
    // here. A different last step needs this line changed.
    setActive(Garag, false);
    setActive(TextObj, false);
    StoredKeys::Tutorial.write(1);
    gameObject().setActive(false);
}
