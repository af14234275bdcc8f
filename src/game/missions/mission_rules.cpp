/*
 * Holds the table of what each mission needs and lets fall, and the small calculations the mission
 * code shares. Every lookup by mission number goes through rulesFor, which sends unknown numbers
 * to the empty row 0, so fireGoal, releaseFor and delayedRelease need no range check of their own
 * for the mission. The spans handed out point into the constant arrays here and stay valid for the
 * whole run.
 */
#include "game/missions/mission_rules.h"

#include <fmt/format.h>

#include <cmath>

namespace missions {

namespace {

using Parts = std::span<const std::string_view>;

// Parts released per mission number (row 0 unused) and fire slot.
constexpr std::string_view m1f1[] = {"1"}, m1f2[] = {"2"}, m1f3[] = {"0/0", "0/1"}, m1f4[] = {"3", "4", "5"};
// Sub-parts 0/0 and 0/1 fall here without their root 0, which is left to d2. Where a root is
// listed in the same array, as in m4f1, it comes after its sub-parts, because parts are released
// in list order.
constexpr std::string_view m2f1[] = {"0/0", "0/1", "1"}, m2f2[] = {"2", "3"}, m2f3[] = {"4", "5", "6"},
                           m2f4[] = {"7", "8/0", "8/1"};
constexpr std::string_view m3f1[] = {"0", "1", "2"}, m3f2[] = {"3/0", "3/1"}, m3f3[] = {"4", "5"};
constexpr std::string_view m4f1[] = {"0/0", "0/1", "0"}, m4f2[] = {"1", "2", "3"},
                           m4f3[] = {"4", "5", "6/0", "6/1", "6"}, m4f4[] = {"7", "8", "9"};
constexpr std::string_view m5f1[] = {"0", "7"}, m5f2[] = {"0", "1/0", "1/1", "2"}, m5f3[] = {"3", "4"},
                           m5f4[] = {"5", "6"};
constexpr std::string_view m6f1[] = {"0", "1", "2", "3", "4", "5", "6"}, m6f2[] = {"7", "8", "9"},
                           m6f3[] = {"10", "11/0", "11/1", "11"};
constexpr std::string_view m7f1[] = {"0/0", "0/1", "0", "1", "2", "3", "4"}, m7f2[] = {"5", "6", "7", "8"},
                           m7f3[] = {"9", "10", "11", "12"}, m7f4[] = {"13", "14", "15"};
constexpr std::string_view m8f1[] = {"0/0", "0/1", "0", "1", "2", "3", "4", "5", "6"},
                           m8f2[] = {"9/0", "9/1", "9", "7", "12", "8", "11", "10"},
                           m8f3[] = {"13", "14", "15", "16"};
constexpr std::string_view m9f1[] = {"0", "1", "2", "3", "4", "5", "6"},
                           m9f2[] = {"7/0", "7/1", "7", "8", "9", "10", "11"};
constexpr std::string_view m10f1[] = {"0/0", "0/1", "0", "1", "2", "3"}, m10f2[] = {"4", "5", "6"},
                           m10f3[] = {"11/0", "11/1", "11", "7", "8", "9", "10", "12"},
                           m10f4[] = {"13", "14", "15", "16", "17"};
constexpr std::string_view m11f1[] = {"3/0", "3/1", "3", "0", "1", "2"},
                           m11f2[] = {"8/0", "8/1", "8", "4", "5", "6", "7"},
                           m11f3[] = {"10/0", "10/1", "10", "9"};
constexpr std::string_view m12f1[] = {"0/0", "0/1", "0", "1", "2", "3", "4", "5", "6"},
                           m12f2[] = {"7/0", "7/1", "7", "8", "9", "10", "11", "12", "13", "14", "15"};
constexpr std::string_view m13f1[] = {"0/0", "0/1", "0", "1", "2", "3", "4"}, m13f2[] = {"5", "6", "7", "8"},
                           m13f3[] = {"9", "10", "11", "12"},
                           m13f4[] = {"13", "14", "15", "16", "17/0", "17/1", "17"};

// The group roots that follow their sub-parts after the delay.
constexpr std::string_view d1[] = {"0"}, d2[] = {"8", "0"}, d3[] = {"3"}, d5[] = {"1"};

// A fire's release: its parts, then optionally the delay to calother and the "DOWN" line.
constexpr Release parts(Parts p, float delayedAfter = 0, bool logsDown = false) {
    // The default delay of 0 means that calother is not scheduled for this fire.
    return Release{p, delayedAfter, logsDown};
}
constexpr bool kDown = true;

// Row 0 stands for every number that names no mission.
const MissionRules kRules[kMissionCount + 1] = {
    {},
    {4, {parts(m1f1, 0, kDown), parts(m1f2), parts(m1f3, 2), parts(m1f4)}, d1},
    {4, {parts(m2f1), parts(m2f2), parts(m2f3), parts(m2f4, 2)}, d2},
    {3, {parts(m3f1, 0, kDown), parts(m3f2, 1, kDown), parts(m3f3), {}}, d3},
    {4, {parts(m4f1), parts(m4f2), parts(m4f3), parts(m4f4)}, {}},
    {4, {parts(m5f1), parts(m5f2, 1, kDown), parts(m5f3), parts(m5f4)}, d5},
    {3, {parts(m6f1), parts(m6f2), parts(m6f3), {}}, {}},
    {4, {parts(m7f1), parts(m7f2), parts(m7f3), parts(m7f4)}, {}},
    {3, {parts(m8f1), parts(m8f2), parts(m8f3), {}}, {}},
    {2, {parts(m9f1), parts(m9f2), {}, {}}, {}},
    {4, {parts(m10f1), parts(m10f2), parts(m10f3), parts(m10f4)}, {}},
    {3, {parts(m11f1), parts(m11f2), parts(m11f3), {}}, {}},
    {2, {parts(m12f1), parts(m12f2), {}, {}}, {}},
    {4, {parts(m13f1), parts(m13f2), parts(m13f3), parts(m13f4)}, {}},
};

// Mission numbers count from 1, so 0 is unknown and can serve as the empty row.
bool known(int mission) {
    return mission >= 1 && mission <= kMissionCount;
}

}  // namespace

// With 4 missions played the limit is 5, so indices 0 to 4 can be drawn; with 5 played it is 13,
// giving 0 to 12.
int missionIndexLimit(int missionsPlayed) {
    return missionsPlayed <= 4 ? 5 : kMissionCount;
}

// 125 seconds give 2 whole minutes and a rest of 5, which is padded to read "2:05". Expects 0 or
// more.
std::string missionTime(int seconds) {
    int minutes = static_cast<int>(std::floor(seconds / 60.0));
    int rest = static_cast<int>(std::floor(seconds - 60.0 * minutes));
    return fmt::format("{}:{:02}", minutes, rest);
}

// lround takes 6.5 to 7, where formatting with no decimals would round the half to the even 6.
std::string distanceText(float metres) {
    return fmt::format("{}", static_cast<long>(std::lround(metres)));
}

// The slot is not checked here, so callers must keep it within 0 to 3.
std::string_view fireTag(int slot) {
    static constexpr std::string_view tags[kFireSlots] = {"fire_1", "fire_2", "fire_3", "fire_4"};
    return tags[slot];
}

// Only an exact match counts: a tag such as "fire_5" yields no slot.
std::optional<int> fireSlot(std::string_view tag) {
    for (int i = 0; i < kFireSlots; ++i)
        if (fireTag(i) == tag) return i;
    return std::nullopt;
}

const MissionRules& rulesFor(int mission) {
    return kRules[known(mission) ? mission : 0];
}

// The step is one hit's share of all the hits needed: mission 1 has 4 fires of 67 hits, so each
// hit takes 1/268 of the bar, and mission 9 with 2 fires takes 1/134. Returning early on 0 fires
// also avoids a division by zero.
std::optional<FireGoal> fireGoal(int mission) {
    const int fires = rulesFor(mission).firesRequired;
    if (fires == 0) return std::nullopt;
    return FireGoal{fires, 1.0f / static_cast<float>(fires * kHitsPerFire)};
}

// Slots a mission does not use, such as the fourth of mission 3, hold an empty release, the same
// answer as for a slot out of range.
Release releaseFor(int mission, int slot) {
    if (slot < 0 || slot >= kFireSlots) return {};
    return rulesFor(mission).releases[slot];
}

std::span<const std::string_view> delayedRelease(int mission) {
    return rulesFor(mission).delayedRelease;
}

// The offsets do not turn with the truck. Their order matters to nearestPoint, which prefers the
// earlier point on a tie.
std::array<engine::Vec3, 4> playerPoints(const engine::Vec3& p) {
    return {p + engine::Vec3(1.6f, 0, 0), p + engine::Vec3(-1.6f, 0, 0), p + engine::Vec3(0, 0, 3),
            p + engine::Vec3(0, 0, -4)};
}

// Needs at least one point and a count no larger than the span, since neither is checked. The
// strict comparison below keeps the lower index on equal distances.
int nearestPoint(const engine::Vec3& from, std::span<const engine::Vec3> points, int count) {
    int best = 0;
    float bestDistance = glm::length(points[0] - from);
    for (int i = 1; i < count; ++i) {
        float d = glm::length(points[i] - from);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// Walking from (0, 0, 0) to (3, 0, 4) with a step of 1, the gap is 5 long and the result is (0.6,
// 0, 0.8). Returning the target itself for the last stretch prevents overshooting it and walking
// back and forth around it.
engine::Vec3 walkStep(const engine::Vec3& from, const engine::Vec3& to, float step) {
    engine::Vec3 gap = to - from;
    float length = glm::length(gap);
    if (length <= step || length == 0) return to;
    return from + gap / length * step;
}

}  // namespace missions
