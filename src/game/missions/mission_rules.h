#pragma once
// The missions' fixed rules, free of any scene: which indices the chooser draws from, how times and
// distances read, what each mission number needs to be won, what falls when a fire goes out, and the
// points around the truck where a passenger gets in or out.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace missions {

inline constexpr int kMissionCount = 13;
inline constexpr int kFireSlots = 4;      // fires a mission object can hold (tags fire_1..fire_4)
inline constexpr float kFullFire = 10;    // a fire's level (flame particles a second) before a hit
inline constexpr float kHitDrop = 0.15f;  // level a water-jet hit takes off a fire
inline constexpr int kHitsPerFire = 67;   // hits that put a fire out (kFullFire to 0 or below)
static_assert((kHitsPerFire - 1) * kHitDrop < kFullFire && kHitsPerFire * kHitDrop >= kFullFire);
inline constexpr int kReward = 30;     // coins a won mission pays at its end
inline constexpr float kWinDelay = 4;  // s from the last fire out to the end report

// The chooser draws from 0 up to (not including) this: the first five missions until five have ended.
int missionIndexLimit(int missionsPlayed);

// Whole seconds as minutes:seconds, minutes without leading zeros (75 -> "1:15", 3600 -> "60:00").
std::string missionTime(int seconds);

// A distance as the counter shows it: nearest whole metre, halves away from zero ("7", not "07").
std::string distanceText(float metres);

// The tag of fire slot 0..3 ("fire_1" ... "fire_4"); the slot of a tag, if it is one.
std::string_view fireTag(int slot);
std::optional<int> fireSlot(std::string_view tag);

struct FireGoal {
    int firesRequired;
    float barStepPerHit;  // fire bar fraction a hit takes: the bar empties with the last hit of the last fire
};
// What winning mission number `mission` (1..13) takes; none for numbers without a fire goal.
std::optional<FireGoal> fireGoal(int mission);

struct Release {
    std::span<const std::string_view> parts;  // child paths from the mission root, in release order
    float delayedReleaseAfter = 0;            // seconds until calother, or 0 for none
    bool logsDown = false;
};

// One mission number's rules, in one place.
struct MissionRules {
    int firesRequired = 0;                             // 0: won otherwise (a rescue)
    Release releases[kFireSlots] = {};                 // what each fire lets fall when it goes out
    std::span<const std::string_view> delayedRelease;  // what calother lets fall
    int reward = kReward;                              // coins
};
// The rules of mission number `mission`; an empty record for numbers that name no mission.
const MissionRules& rulesFor(int mission);
// What the fire in `slot` of mission number `mission` lets fall when it goes out.
Release releaseFor(int mission, int slot);
// What calother lets fall for mission number `mission`.
std::span<const std::string_view> delayedRelease(int mission);

// The four points around a truck at `p` where a passenger may board, in world axes.
std::array<engine::Vec3, 4> playerPoints(const engine::Vec3& p);
// The nearest of the first `count` points to `from`; on equal distances the lower index.
int nearestPoint(const engine::Vec3& from, std::span<const engine::Vec3> points, int count);

// One frame of a walk: a fixed step towards the target, landing on it when nearer than the step.
engine::Vec3 walkStep(const engine::Vec3& from, const engine::Vec3& to, float step);

}  // namespace missions
