#pragma once
// The rendering and physics layers by name, as scenes and components name them. Layer numbers are
// what objects carry; this table is the one place that gives them names.
#include <string_view>

namespace engine::layers {

inline constexpr int kDefault = 0;
inline constexpr int kCity = 8;    // buildings and the ground
inline constexpr int kTruck = 9;   // the player's truck
inline constexpr int kProps = 10;  // trees, lamps, benches, markings, coins

// The layer a name stands for, or -1 for a name that is not a layer (an empty one included).
int fromName(std::string_view name);

}  // namespace engine::layers
