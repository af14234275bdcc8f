/*
 * Pins the mission rules and the map marker's projection to worked values, calling them directly
 * without a scene. The cases cover the number of missions on offer, text formats, fire and bar
 * arithmetic, the release lists, and the geometry of boarding, walking and the map. Several
 * expectations tie constants together, such as the hits a fire takes and the bar step per hit, so
 * changing one constant alone makes a test fail. Mission numbers start at 1 and fire slots at 0
 * throughout.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/missions/MapTargetMarker.h"
#include "game/missions/mission_rules.h"

using namespace missions;
using engine::Vec2;
using engine::Vec3;

// The limit is a step, not a count that grows: 4 ended missions still give 5, the fifth opens 13,
// and 300 stays at 13.
TEST(MissionRules, TheFirstFiveEndedMissionsOfferOnlyTheFirstFiveIndices) {
    for (auto [played, limit] :
         std::vector<std::pair<int, int>>{{0, 5}, {4, 5}, {5, 13}, {6, 13}, {300, 13}}) {
        SCOPED_TRACE(played);
        EXPECT_EQ(missionIndexLimit(played), limit);
    }
}

// Minutes are neither padded nor carried into hours, so 3600 s reads 60:00; seconds are padded, so
// 5 reads 0:05.
TEST(MissionRules, TimesReadAsMinutesAndTwoDigitSeconds) {
    for (auto [seconds, text] : std::vector<std::pair<int, const char*>>{{0, "0:00"},
                                                                         {5, "0:05"},
                                                                         {9, "0:09"},
                                                                         {59, "0:59"},
                                                                         {60, "1:00"},
                                                                         {75, "1:15"},
                                                                         {3600, "60:00"}}) {
        EXPECT_EQ(missionTime(seconds), text) << seconds;
    }
}

// Halves go up: 2.5 gives 3, where rounding halves to even would give 2.
TEST(MissionRules, DistancesRoundToWholeMetresWithoutLeadingZeros) {
    for (auto [metres, text] : std::vector<std::pair<float, const char*>>{{0, "0"},
                                                                          {0.49f, "0"},
                                                                          {0.5f, "1"},
                                                                          {7.4f, "7"},
                                                                          {9.5f, "10"},
                                                                          {123.6f, "124"},
                                                                          {2.5f, "3"}}) {
        EXPECT_EQ(distanceText(metres), text) << metres;
    }
}

// A fire lowered in single precision, as the jet's handler lowers it.
TEST(MissionRules, AFullFireTakesSixtySevenHits) {
    // Repeated float subtraction gathers rounding error, so the count is found by running it.
    // After 66 hits about 0.1 is left, far more than the 0.001 tolerance, which keeps the 67th hit
    // clearly the last.
    float level = kFullFire;
    int hits = 0;
    while (level > 0) {
        level -= kHitDrop;
        ++hits;
        if (hits == 66) {
            EXPECT_NEAR(level, 0.1f, 1e-3f);
        }
    }
    EXPECT_EQ(hits, 67);
    EXPECT_EQ(hits, kHitsPerFire) << "the bar steps are derived from it";
}

TEST(MissionRules, EachMissionsBarStepsDrainTheBarOverItsRequiredFires) {
    struct Case {
        int mission;
        int fires;
    };
    std::vector<Case> cases = {{1, 4}, {2, 4}, {3, 3},  {4, 4},  {5, 4},  {6, 3}, {7, 4},
                               {8, 3}, {9, 2}, {10, 4}, {11, 3}, {12, 2}, {13, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission);
        auto goal = fireGoal(c.mission);
        ASSERT_TRUE(goal);
        EXPECT_EQ(goal->firesRequired, c.fires);
        // Every hit of every required fire takes its step and the last one empties the bar, whatever
        // a mission's count of fires.
        float bar = 1;
        // Four fires make 4 x 67 = 268 hits, so each step is about 1/268 = 0.0037; three fires
        // make 201 hits and two make 134. A step that ignored the number of fires would leave the
        // bar partly full or drive it below zero.
        for (int hit = 0; hit < c.fires * kHitsPerFire; ++hit) bar -= goal->barStepPerHit;
        EXPECT_NEAR(bar, 0, 1e-4f);
        EXPECT_EQ(rulesFor(c.mission).reward, kReward);
    }
    // Numbers outside 1 to 13 yield an empty optional, which callers must test before reading the
    // goal.
    for (int none : {0, 14, 15, -1}) EXPECT_FALSE(fireGoal(none)) << none;
}

TEST(MissionRules, ReleasesListTheirPartsInOrderAndTheGroupRootsFollowLater) {
    using Paths = std::vector<std::string_view>;
    // Copies the parts into a vector so that == compares both the paths and their order.
    auto parts = [](int mission, int slot) {
        auto r = releaseFor(mission, slot);
        return Paths(r.parts.begin(), r.parts.end());
    };
    // The two pieces under group 0 fall with the fire, and their root 0 follows 2 s later from the
    // mission's delayed list.
    EXPECT_EQ(parts(1, 2), (Paths{"0/0", "0/1"}));
    EXPECT_FLOAT_EQ(releaseFor(1, 2).delayedReleaseAfter, 2);
    EXPECT_EQ(Paths(delayedRelease(1).begin(), delayedRelease(1).end()), Paths{"0"});
    // Piece 7 falls whole, while group 8 gives up 8/0 and 8/1 first and its root 8 comes from the
    // delayed list.
    EXPECT_EQ(parts(2, 3), (Paths{"7", "8/0", "8/1"}));
    EXPECT_EQ(Paths(delayedRelease(2).begin(), delayedRelease(2).end()), (Paths{"8", "0"}));
    EXPECT_FLOAT_EQ(releaseFor(3, 1).delayedReleaseAfter, 1);
    EXPECT_FLOAT_EQ(releaseFor(5, 1).delayedReleaseAfter, 1);
    // A delay of 0 means that nothing follows later, which agrees with the empty delayed list of
    // mission 4 below.
    EXPECT_FLOAT_EQ(releaseFor(4, 2).delayedReleaseAfter, 0);
    // Here root 9 stands in the same list, after its own parts 9/0 and 9/1, so the order within
    // the list matters.
    EXPECT_EQ(parts(8, 1), (Paths{"9/0", "9/1", "9", "7", "12", "8", "11", "10"}));
    EXPECT_TRUE(parts(3, 3).empty());  // a fourth fire in a three-fire mission releases nothing
    // An unknown mission gives an empty list and not an error, so loops over the result simply do
    // nothing.
    EXPECT_TRUE(parts(14, 0).empty());
    EXPECT_TRUE(delayedRelease(4).empty());
    // "DOWN" is logged for these four only.
    for (int mission = 1; mission <= kMissionCount; ++mission)
        for (int slot = 0; slot < kFireSlots; ++slot) {
            bool down = (slot == 0 && (mission == 1 || mission == 3)) ||
                        (slot == 1 && (mission == 3 || mission == 5));
            EXPECT_EQ(releaseFor(mission, slot).logsDown, down) << mission << "/" << slot;
        }
}

// fireTag and fireSlot must undo each other for each slot. Parsing is case-sensitive and refuses a
// number past the last slot.
TEST(MissionRules, FireTagsNameTheFourSlots) {
    for (int slot = 0; slot < kFireSlots; ++slot) EXPECT_EQ(fireSlot(fireTag(slot)), slot);
    EXPECT_FALSE(fireSlot("fire_5"));
    EXPECT_FALSE(fireSlot("Fire_1"));
}

TEST(MissionRules, ThePassengerBoardsAtTheNearestOfFourWorldPointsAndGetsOutOnlyAtTheSides) {
    // The offsets are fixed along the world axes: 1.6 m to each side in x, 3 m towards +z and 4 m
    // towards -z. The sides come first so that a count of 2 selects just them.
    auto points = playerPoints(Vec3(10, 0, 20));
    EXPECT_EQ(points[0], Vec3(11.6f, 0, 20));
    EXPECT_EQ(points[1], Vec3(8.4f, 0, 20));
    EXPECT_EQ(points[2], Vec3(10, 0, 23));
    EXPECT_EQ(points[3], Vec3(10, 0, 16));
    // Point 2 is 7 m away, against about 10.1 m for the sides and 14 m for point 3.
    EXPECT_EQ(nearestPoint(Vec3(10, 0, 30), points, 4), 2);  // in front
    EXPECT_EQ(nearestPoint(Vec3(10, 0, 10), points, 4), 3);  // behind
    // Both sides are about 10.1 m away, and a tie keeps the lower index.
    EXPECT_EQ(nearestPoint(Vec3(10, 0, 10), points, 2), 0);  // behind, but only the doors count: a tie
    EXPECT_EQ(nearestPoint(Vec3(0, 0, 20), points, 4), 1);
}

TEST(MissionRules, AWalkStepsAFixedLengthAndLandsOnANearTarget) {
    EXPECT_EQ(walkStep(Vec3(0), Vec3(1, 0, 0), 0.025f), Vec3(0.025f, 0, 0));
    // The target is nearer than one step, so the walk lands on it exactly; a full step would
    // overshoot and make the walker swing back and forth.
    EXPECT_EQ(walkStep(Vec3(0), Vec3(0.02f, 0, 0), 0.025f), Vec3(0.02f, 0, 0));
    // With no distance left there is no direction to normalise, so the point must come back
    // unchanged and not as NaN.
    EXPECT_EQ(walkStep(Vec3(3), Vec3(3), 0.025f), Vec3(3));
}

TEST(MapTarget, LiesWhereTheMapShowsItAndStaysWithinTheRim) {
    struct Case {
        Vec3 at;
        float heading;
        Vec2 want;
    };
    // A map 100 m across centred on (10, 0, 20).
    const Case cases[] = {
        {{10, 0, 45}, 0, {0, 0.5f}},                    // ahead, heading north: up the map
        {{35, 0, 20}, 0, {0.5f, 0}},                    // east: right
        {{35, 0, 20}, 90, {0, 0.5f}},                   // heading east, east is up
        {{10, 0, -5}, 90, {0.5f, 0}},                   // heading east, south is right
        {{10, 0, 520}, 0, {0, MapTargetMarker::kRim}},  // far ahead: at the rim
        {{510, 0, 520}, 0, {MapTargetMarker::kRim, MapTargetMarker::kRim}},  // off the corner
    };
    for (const Case& c : cases) {
        // The last argument is half the map's width: a target 25 m ahead lies at 25 / 50 = 0.5. At
        // 500 m the ratio is 10, which is cut to kRim. The corner case expects kRim on both axes,
        // so the limit is a square and not a circle.
        Vec2 p = MapTargetMarker::mapPoint(c.at, {10, 0, 20}, c.heading, 50);
        EXPECT_NEAR(p.x, c.want.x, 1e-4f) << c.at.x << "," << c.at.z << " heading " << c.heading;
        EXPECT_NEAR(p.y, c.want.y, 1e-4f) << c.at.x << "," << c.at.z << " heading " << c.heading;
    }
}
