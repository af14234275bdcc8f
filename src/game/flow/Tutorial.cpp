/*
 * Plays a fixed table of captions and highlights as one timed routine. startOnFirstPlay checks the
 * stored flag, switches the object on and starts the routine, which walks the table and finally
 * switches its own object off.
 */
#include "game/flow/Tutorial.h"

#include "game/flow/panels.h"
#include "game/hub/StoredKeys.h"
#include "platform/ui/animated_label.h"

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
        .field("TextObj", &Tutorial::TextObj)
        .field("text", &Tutorial::text)
        .field("waitTime", &Tutorial::waitTime)
        .op("StartTutorial", &Tutorial::StartTutorial)
        .op("ShowTutorial", &Tutorial::ShowTutorial);
}

void Tutorial::StartTutorial() {
    setActive(TextObj, true);
    startRoutine(ShowTutorial());
}

// Static and given a pointer, so the caller need not check that the scene has a tutorial.
bool Tutorial::startOnFirstPlay(Tutorial* tutorial) {
    if (StoredKeys::Tutorial.read() != 0 || !tutorial) {
        if (tutorial) tutorial->gameObject().setActive(false);
        return false;
    }
    tutorial->gameObject().setActive(true);
    tutorial->StartTutorial();
    // Written at the start as well as at the end, so a player who quits halfway does not see it
    // again.
    StoredKeys::Tutorial.write(1);
    return true;
}

Routine Tutorial::ShowTutorial() {
    struct Step {
        Ref<GameObject>* show;
        Ref<GameObject>* hide;
        bool hideFirst;  // the previous highlight goes before the next one comes
        const char* caption;
    };
    // The first step has nothing to hide. With the default waitTime of 3 the run lasts about 1 + 7
    // * 3 = 22 seconds.
    const Step steps[] = {
        {&Gas, nullptr, false, "Press to speed up the truck."},
        {&Brake, &Gas, true, "Press to speed down the truck."},
        {&Steer, &Brake, false, "Press left, right to steer the truck."},
        {&Fly, &Steer, false, "Press to fly the truck."},
        {&Cam, &Fly, false, "Press to change to robot."},
        {&Reset, &Cam, true, "Press to reset the truck."},
        {&Garag, &Reset, false, "Press to change the truck."},
    };
    co_await WaitSeconds{1};
    for (const Step& step : steps) {
        if (step.hide && step.hideFirst) setActive(*step.hide, false);
        setActive(*step.show, true);
        // Here the new highlight is already on, so the two overlap instead of leaving a gap.
        if (step.hide && !step.hideFirst) setActive(*step.hide, false);
        if (AnimatedLabel* caption = text.get()) caption->setText(step.caption);
        co_await WaitSeconds{waitTime};
    }
    // No later step hides the last highlight, so it is done here.
    setActive(Garag, false);
    setActive(TextObj, false);
    StoredKeys::Tutorial.write(1);
    gameObject().setActive(false);
}
