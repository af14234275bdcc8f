#pragma once
// The mission flow of the gameplay controller: an offer every so often (declined, accepted or left
// to close by itself), the mission object created from its template, the mission clock, the
// instruction box, and the end report that pays the reward and opens the end window. The scene's
// buttons and delayed calls reach it through the controller's operations of the same names; its
// state lives in the controller's mission fields (MissionHub), where scenes and scripts read it.
#include <optional>
#include <string>
#include <vector>

#include "game/hub/CaptionHold.h"
#include "game/missions/MissionState.h"
#include "platform/core/ref.h"
#include "platform/core/reflection.h"
#include "platform/core/routine.h"

namespace engine {
class AnimatedLabel;
class GameObject;
class UiImage;
class UiText;
}  // namespace engine
class EndWindowRewards;
class MissionHub;

class MissionFlow : public MissionState {
public:
    static constexpr float kFirstOfferDelay = 10;
    static constexpr float kFirstOfferDuringTutorial = 45;
    static constexpr float kOfferShownFor = 7;
    static constexpr float kRetryAfter = 20;  // after an unanswered offer, or while a panel blocks it
    static constexpr float kNextAfter = 25;   // after a declined offer or a finished mission

    explicit MissionFlow(MissionHub& hub) : hub_(hub) {}
    static void describe(engine::TypeInfo<MissionFlow>& t);

    // Scene fields: one template and one offer text per mission index, and the mission screens.
    std::vector<engine::Ref<engine::GameObject>> mission_Templates;
    std::vector<std::string> Mission_description_string;
    engine::Ref<engine::GameObject> mission_Assign_panel;
    engine::Ref<engine::AnimatedLabel> Mission_des_text;
    engine::Ref<engine::GameObject> MissionEndWindow;
    engine::Ref<engine::UiText> MissionEndStatus;
    engine::Ref<engine::UiText> DriveTimeText;
    engine::Ref<engine::UiText> RewardText;
    engine::Ref<engine::UiText> CoinsMC;
    engine::Ref<engine::GameObject> InstructionText;  // child 0: the animated label; child 1: its badge
    engine::Ref<engine::UiText> InstructionHint;      // how to go on, while messages wait for the player
    engine::Ref<engine::GameObject> GarageBtn;
    engine::Ref<engine::GameObject> fireBar;

    // The mission under way.
    int CurrentMissionNo = 0;   // index of the mission last offered
    int RandomNumber = 0;       // the chooser's last draw
    int CounterForMission = 0;  // whole seconds on the mission clock
    float minutes = 0;
    float seconds = 0;
    std::string niceTime;

    bool running() const;  // a mission runs and has not reported its end

    // The offer cycle's one pending call: the next offer, the shown offer's closing, or none while a
    // mission runs. Arming one replaces whatever was pending; it is cleared as its call begins.
    enum class OfferStep { None, Offer, CloseOffer };
    OfferStep NextOfferStep = OfferStep::None;

    // Every offer is mission `index` from now on (the --mission option, for trying one mission).
    static void pinOffers(std::optional<int> index) { pinned_ = index; }

    void scheduleFirstOffer(float delay);
    void RandomMission();
    void Again();
    int PlayerClosestMissionNO();
    void Mission_Assign_Fn(int i);
    void CloseMAssignPanel();
    void GO();
    void Abort();
    void StartTimerForM();
    void Timer_StartForM();
    void StopTimerForM();
    void ShowMessage(const std::string& Message);
    engine::Routine SetInstructionText(std::string message);
    void InstructionGoOn();  // the instruction box was tapped
    void MissionEnd(bool Complete, float WaitForSecond, const std::string& Title);
    engine::Routine MissionEndStep(bool Status, float WaitForSecond, std::string Title);
    void Continue();
    // Rescue zones: the passenger walks to the truck, or away from it.
    void PickThings();
    void GoAway();
    // The end window's video offers, paid by its EndWindowRewards; the reward of a watched video
    // comes back through RewardedCoins.
    void DoubleCoins();
    void GetCoins();
    void RewardedCoins();

private:
    void arm(OfferStep step, float after);
    EndWindowRewards* endWindowRewards() const;

    MissionHub& hub_;
    CaptionHold instructionHold_;
    static inline std::optional<int> pinned_;
};
