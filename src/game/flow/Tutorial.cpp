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
        .field("StickGas", &Tutorial::StickGas)
        .field("StickBrake", &Tutorial::StickBrake)
        .field("StickSteer", &Tutorial::StickSteer)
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

bool Tutorial::startOnFirstPlay(Tutorial* tutorial) {
    if (StoredKeys::Tutorial.read() != 0 || !tutorial) {
        if (tutorial) tutorial->gameObject().setActive(false);
        return false;
    }
    tutorial->gameObject().setActive(true);
    tutorial->StartTutorial();
    StoredKeys::Tutorial.write(1);
    return true;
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
        {&Gas, &StickGas, false, "Press to speed up the truck.", nullptr},
        {&Brake, &StickBrake, true, "Press to speed down the truck.", nullptr},
        {&Steer, &StickSteer, false, "Press left, right to steer the truck.",
         "Push the stick left, right to steer the truck."},
        {&Fly, nullptr, false, "Press to fly the truck.", nullptr},
        {&Cam, nullptr, false, "Press to change to robot.", nullptr},
        {&Reset, nullptr, true, "Press to reset the truck.", nullptr},
        {&Garag, nullptr, false, "Press to change the truck.", nullptr},
    };
    co_await WaitSeconds{1};
    Ref<GameObject> previous;
    for (const Step& step : steps) {
        // Read at each step: the pause card can switch the layout while the tutorial runs.
        const bool stick = StoredKeys::ControlStyle.read() == 1;
        Ref<GameObject> next = stick && step.onStick ? *step.onStick : *step.show;
        if (step.hideFirst) setActive(previous, false);
        setActive(next, true);
        if (!step.hideFirst) setActive(previous, false);
        if (AnimatedLabel* caption = text.get())
            caption->setText(stick && step.stickCaption ? step.stickCaption : step.caption);
        previous = next;
        co_await WaitSeconds{waitTime};
    }
    setActive(Garag, false);
    setActive(TextObj, false);
    StoredKeys::Tutorial.write(1);
    gameObject().setActive(false);
}
