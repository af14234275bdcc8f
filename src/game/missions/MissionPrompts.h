#pragma once
// Prompts that teach a mission: a line naming the next action, shown until the player does it, with
// the tutorial's highlight over the control it names. On the way to a fire "Follow the arrow to the
// fire"; stopped within 25 m of it "Tap ROBOT to get out"; on foot "Walk up to the fire", then "Tap AIM"; aiming "Hold FIRE on the
// flames" (the target marker stands over the flames); after a fire "Next fire: follow the arrow". A
// rescue: "Stop in the green ring", "Wait for the passenger", "Drive to the blue ring". Every prompt
// shows on the player's first fire mission and first rescue (until one of each is won, a stored
// fact); later only when the player seems stuck: near the target for 15 s without the next action.
// A player on the keyboard or a gamepad reads the keys bound to the action instead of the button.
//
// Scene fields:
//   Box, Text   the prompt's box and its line
//   RobotHighlight, AimHighlight, FireHighlight, StopHighlight  the highlights over those controls
#include <string>

#include "platform/core/component.h"
#include "platform/core/reflection.h"
#include "platform/ui/localisation.h"

namespace engine {
class UiText;
}

class MissionPrompts : public engine::Component {
public:
    static constexpr float kNearMetres = 25;
    static constexpr float kStoppedSpeed = 1.5f;  // metres a second
    static constexpr float kStuckSeconds = 15;
    static constexpr float kSprayMetres = 12;  // near enough on foot for the jet to reach

    enum class Step {
        None,
        FollowArrow,
        NextFire,
        StopNearFire,
        GetOut,
        WalkUp,
        Aim,
        Spray,
        StopInRing,
        WaitPassenger,
        ToDrop
    };

    engine::Ref<engine::GameObject> Box;
    engine::Ref<engine::UiText> Text;
    engine::Ref<engine::GameObject> RobotHighlight;
    engine::Ref<engine::GameObject> AimHighlight;
    engine::Ref<engine::GameObject> FireHighlight;
    engine::Ref<engine::GameObject> StopHighlight;

    static void describe(engine::TypeInfo<MissionPrompts>& t);

    void update() override;
    void onDisable() override;

    Step step() const { return step_; }
    // The highlight shown now, if any.
    engine::GameObject* highlighted() const;
    // A mission has been won: its kind (fire or rescue) no longer prompts unasked.
    static void missionWon(const engine::GameObject* mission);

private:
    Step currentStep(bool& nearTarget) const;
    engine::Message textFor(Step step) const;
    engine::GameObject* highlightFor(Step step) const;
    void show(Step step);

    Step step_ = Step::None;
    Step shown_ = Step::None;
    double stepSince_ = 0;
    bool touch_ = true;
};
