#include "game/missions/MissionPrompts.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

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

using namespace engine;

namespace {

using Step = MissionPrompts::Step;

const StoredKey& promptsDoneKey(const GameObject* mission) {
    const bool rescue = mission && mission->getComponent<MissionHandler>();
    return rescue ? StoredKeys::RescuePromptsDone : StoredKeys::FirePromptsDone;
}

// How the player works an action: "Tap ROBOT" on a touch screen, "Press R" (and the gamepad
// button) on a keyboard; "Click AIM" when the action has no key.
std::string workIt(const char* action, const char* button, bool touch, const char* touchVerb = "Tap",
                   const char* keyVerb = "Press") {
    if (touch) return fmt::format("{} {}", touchVerb, button);
    std::vector<std::string> names;
    if (auto b = Input::binding(action)) {
        for (Key k : b->keys) names.push_back(keyLabel(k));
        if (b->pad) names.push_back(keyLabel(*b->pad));
    }
    if (names.empty()) return fmt::format("Click {}", button);
    return fmt::format("{} {}", keyVerb, fmt::join(names, " or "));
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
    const Vec3 from = (onFoot ? robot : truck)->transform().position();
    const float metres = target ? glm::length(target->transform().position() - from) : 0;
    nearTarget = target && metres <= kNearMetres;

    if (auto* rescue = mission->getComponent<MissionHandler>()) {
        if (rescue->CalculateDistance) {
            nearTarget = true;
            return Step::WaitPassenger;
        }
        if (!target) return Step::None;
        if (rescue->PickPoint && target == &rescue->PickPoint->gameObject()) return Step::StopInRing;
        return Step::ToDrop;
    }
    if (!target) return Step::None;
    if (onFoot) {
        if (game->robotAimed()) return Step::Spray;
        if (metres <= kSprayMetres) return Step::Aim;
        if (nearTarget) return Step::WalkUp;
    } else if (nearTarget) {
        auto* body = truck->getComponent<Rigidbody>();
        const bool stopped = !body || glm::length(body->velocity()) < kStoppedSpeed;
        return stopped ? Step::GetOut : Step::StopNearFire;
    }
    return hub->mission().fire_value > 0 ? Step::NextFire : Step::FollowArrow;
}

std::string MissionPrompts::textFor(Step step) const {
    switch (step) {
        case Step::None:
            return "";
        case Step::FollowArrow:
            return "Follow the arrow to the fire";
        case Step::NextFire:
            return "Next fire: follow the arrow";
        case Step::StopNearFire:
            return workIt(actions::kHandBrake, "STOP", touch_, "Hold", "Hold") + " to stop near the fire";
        case Step::GetOut:
            return workIt(actions::kRobot, "ROBOT", touch_) + " to get out";
        case Step::WalkUp:
            return "Walk up to the fire";
        case Step::Aim:
            return workIt(actions::kAim, "AIM", touch_);
        case Step::Spray:
        {
            // With the toggle option one press starts the water: "hold" would mislead.
            const bool toggles = StoredKeys::FireToggle.read() != 0;
            return workIt(actions::kFire, "FIRE", touch_, toggles ? "Tap" : "Hold", toggles ? "Press" : "Hold") +
                   " on the flames";
        }
        case Step::StopInRing:
            return "Stop in the green ring";
        case Step::WaitPassenger:
            return "Wait for the passenger";
        case Step::ToDrop:
            return "Drive to the blue ring";
    }
    return "";
}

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
        step_ = now;
        stepSince_ = t;
    }
    MissionHub* hub = MissionHub::current();
    const bool newcomer = hub && promptsDoneKey(hub->mission().CurrentMission.get()).read() == 0;
    const bool stuck = nearTarget && t - stepSince_ >= kStuckSeconds;
    const bool touch = Input::touchInUse();
    const Step wanted = newcomer || stuck ? now : Step::None;
    if (wanted != shown_ || touch != touch_) {
        touch_ = touch;
        show(wanted);
    }
}

void MissionPrompts::onDisable() {
    show(Step::None);
}

void MissionPrompts::show(Step step) {
    if (GameObject* old = highlightFor(shown_)) old->setActive(false);
    shown_ = step;
    if (GameObject* box = Box.get()) box->setActive(step != Step::None);
    if (UiText* label = Text.get()) label->setText(textFor(step));
    if (GameObject* h = highlightFor(step)) h->setActive(true);
}
