/*
 * Each frame update() turns the running mission, the arrow's target and the player's place, speed
 * and aim into one Step, and the step into a line of text and perhaps a highlight. step_ is what
 * the player should do now, shown or not; shown_ is what the prompt displays. No progress through
 * the steps is kept, so a player who drives away falls back to the step that fits. Only a win is
 * stored, separately for fires and rescues.
 */
#include "game/missions/MissionPrompts.h"

#include "game/hub/GameplayHub.h"
#include "game/hub/StoredKeys.h"
#include "game/missions/ActivateTrigger.h"
#include "game/missions/MissionHandler.h"
#include "game/missions/MissionHub.h"
#include "game/missions/MissionState.h"
#include "game/missions/TargetArrow.h"
#include "platform/core/time.h"
#include "platform/input/bindings.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/graphics.h"
#include "platform/ui/key_names.h"

using namespace engine;

namespace {

using Step = MissionPrompts::Step;

// A MissionHandler component makes a mission a rescue; anything else, null included, counts as a
// fire mission.
const StoredKey& promptsDoneKey(const GameObject* mission) {
    const bool rescue = mission && mission->getComponent<MissionHandler>();
    return rescue ? StoredKeys::RescuePromptsDone : StoredKeys::FirePromptsDone;
}

// How the player works an action: "Tap ROBOT to get out" on a touch screen, "Press R or LB to get
// out" with keys and buttons (each named in the player's language), "Click AIM" when the action has
// no key. Each way is a whole sentence in the catalogues, the button or keys its piece.
struct WorkIt {
    const char* action;
    const char* button;  // the on-screen button's label
    const char* touch;
    const char* keys;
    const char* click;
};

// On touch the button's label fills the sentence. Otherwise the bound keys come first and the pad
// button last, as in "R or LB". An action with no binding, or an empty one, leaves no names and
// falls back to clicking the on-screen button.
Message workIt(const WorkIt& w, bool touch) {
    if (touch) return Message::of(w.touch, {Message::text(w.button)});
    std::vector<Message> names;
    if (auto b = Input::binding(w.action)) {
        for (Key k : b->keys) names.push_back(keyMessage(k));
        if (b->pad) names.push_back(keyMessage(*b->pad));
    }
    if (names.empty()) return Message::of(w.click, {Message::text(w.button)});
    return Message::of(w.keys, {joined(std::move(names), "{0} or {1}")});
}

}  // namespace

void MissionPrompts::describe(TypeInfo<MissionPrompts>& t) {
    t.field("Box", &MissionPrompts::Box)
        .field("Text", &MissionPrompts::Text)
        .field("RobotHighlight", &MissionPrompts::RobotHighlight)
        .field("AimHighlight", &MissionPrompts::AimHighlight)
        .field("FireHighlight", &MissionPrompts::FireHighlight)
        .field("StopHighlight", &MissionPrompts::StopHighlight);
}

void MissionPrompts::missionWon(const GameObject* mission) {
    promptsDoneKey(mission).write(1);
}

// The first matching case wins, so the order of the tests matters. nearTarget goes back to
// update(), which lets the stuck clock run only while it is true.
Step MissionPrompts::currentStep(bool& nearTarget) const {
    nearTarget = false;
    MissionHub* hub = MissionHub::current();
    GameplayHub* game = GameplayHub::current();
    if (!hub || !game || !hub->mission().mission_continue) return Step::None;
    GameObject* mission = hub->mission().CurrentMission.get();
    GameObject* truck = hub->missionTruck();
    if (!mission || !truck) return Step::None;
    GameObject* target = TargetArrow::currentTarget();
    GameObject* robot = game->robotSwap().robot;
    const bool onFoot = robot && robot->activeInHierarchy();
    // On foot the distance counts from the robot, since the truck stays behind where it was
    // parked.
    const Vec3 from = (onFoot ? robot : truck)->transform().position();
    const float metres = target ? glm::length(target->transform().position() - from) : 0;
    nearTarget = target && metres <= kNearMetres;

    if (auto* rescue = mission->getComponent<MissionHandler>()) {
        // Tested before the target: TargetArrow::current() gives none while CalculateDistance is
        // set, so the wait would otherwise end as None. Waiting counts as near, which lets the
        // stuck clock run without a target.
        if (rescue->CalculateDistance) {
            nearTarget = true;
            return Step::WaitPassenger;
        }
        if (!target) return Step::None;
        if (rescue->PickPoint && target == &rescue->PickPoint->gameObject()) return Step::StopInRing;
        return Step::ToDrop;
    }
    if (!target) return Step::None;
    // On foot and not aiming, 10 m from the fire gives Aim, 20 m gives WalkUp, and 30 m falls
    // through to the arrow steps at the end. Aiming gives Spray at any distance.
    if (onFoot) {
        if (game->robotAimed()) return Step::Spray;
        if (metres <= kSprayMetres) return Step::Aim;
        if (nearTarget) return Step::WalkUp;
    } else if (nearTarget) {
        auto* body = truck->getComponent<Rigidbody>();
        // A truck without a Rigidbody counts as stopped. Within 25 m, 1 m/s gives GetOut and 2 m/s
        // StopNearFire, so a slight roll does not hold the prompt back.
        const bool stopped = !body || glm::length(body->velocity()) < kStoppedSpeed;
        return stopped ? Step::GetOut : Step::StopNearFire;
    }
    return hub->mission().fire_value > 0 ? Step::NextFire : Step::FollowArrow;
}

Message MissionPrompts::textFor(Step step) const {
    switch (step) {
        case Step::None:
            return Message::text("");
        case Step::FollowArrow:
            return Message::text("Follow the arrow to the fire");
        case Step::NextFire:
            return Message::text("Next fire: follow the arrow");
        case Step::StopNearFire:
            return workIt({actions::kHandBrake, "STOP", "Hold {0} to stop near the fire",
                           "Hold {0} to stop near the fire", "Click {0} to stop near the fire"},
                          touch_);
        case Step::GetOut:
            return workIt({actions::kRobot, "ROBOT", "Tap {0} to get out", "Press {0} to get out",
                           "Click {0} to get out"},
                          touch_);
        case Step::WalkUp:
            return Message::text("Walk up to the fire");
        case Step::Aim:
            return workIt({actions::kAim, "AIM", "Tap {0}", "Press {0}", "Click {0}"}, touch_);
        case Step::Spray:
            // With the toggle option one press starts the water: "hold" would mislead.
            if (StoredKeys::FireToggle.read() != 0)
                return workIt({actions::kFire, "FIRE", "Tap {0} on the flames", "Press {0} on the flames",
                               "Click {0} on the flames"},
                              touch_);
            return workIt({actions::kFire, "FIRE", "Hold {0} on the flames", "Hold {0} on the flames",
                           "Click {0} on the flames"},
                          touch_);
        case Step::StopInRing:
            return Message::text("Stop in the green ring");
        case Step::WaitPassenger:
            return Message::text("Wait for the passenger");
        case Step::ToDrop:
            return Message::text("Drive to the blue ring");
    }
    return Message::text("");
}

// Steps that name no control to press have no highlight, and callers must also expect null for a
// scene field left unset.
GameObject* MissionPrompts::highlightFor(Step step) const {
    switch (step) {
        case Step::StopNearFire:
            return StopHighlight.get();
        case Step::GetOut:
            return RobotHighlight.get();
        case Step::Aim:
            return AimHighlight.get();
        case Step::Spray:
            return FireHighlight.get();
        default:
            return nullptr;
    }
}

GameObject* MissionPrompts::highlighted() const {
    GameObject* h = highlightFor(shown_);
    return h && h->activeSelf() ? h : nullptr;
}

void MissionPrompts::update() {
    bool nearTarget = false;
    const Step now = currentStep(nearTarget);
    const double t = Time::time();
    // Stuck means near the target for a while without the next action: the clock runs only there.
    if (now != step_ || !nearTarget) {
        // Away from the target this restarts the clock every frame. Near it only a change of step
        // does: the same step held from t = 100 makes the player stuck at t = 115.
        step_ = now;
        stepSince_ = t;
    }
    MissionHub* hub = MissionHub::current();
    const bool newcomer = hub && promptsDoneKey(hub->mission().CurrentMission.get()).read() == 0;
    const bool stuck = nearTarget && t - stepSince_ >= kStuckSeconds;
    const bool touch = Input::touchInUse();
    // A stuck player's prompt goes as soon as the step changes, because the clock has just
    // restarted; a newcomer moves straight on to the next prompt.
    const Step wanted = newcomer || stuck ? now : Step::None;
    if (wanted != shown_ || touch != touch_) {
        // Set before show(), because textFor() picks its wording from touch_. A change of input
        // device alone also redraws the prompt.
        touch_ = touch;
        show(wanted);
    }
}

// Clears shown_ but leaves step_ and its clock, so the first update() after enabling sees a
// difference and shows any prompt still wanted.
void MissionPrompts::onDisable() {
    show(Step::None);
}

void MissionPrompts::show(Step step) {
    // The old highlight is found through shown_, so it must go off before shown_ is overwritten,
    // or it would stay lit.
    if (GameObject* old = highlightFor(shown_)) old->setActive(false);
    shown_ = step;
    if (GameObject* box = Box.get()) box->setActive(step != Step::None);
    if (UiText* label = Text.get()) label->setMessage(textFor(step));
    if (GameObject* h = highlightFor(step)) h->setActive(true);
}
