#pragma once
// What the player is looking at, as the run's frame figures group frames: the worst frame of each
// phase is what a player notices as a hitch there.
#include <array>
#include <cstddef>

enum class PlayPhase { Loading, Menu, Garage, Driving, Mission, EndWindow };

inline constexpr std::array<const char*, 6> kPlayPhaseNames = {"loading", "menu",    "garage",
                                                               "driving", "mission", "endWindow"};

inline const char* playPhaseName(PlayPhase phase) {
    return kPlayPhaseNames[static_cast<size_t>(phase)];
}
