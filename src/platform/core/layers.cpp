/*
 * Turns a layer name into its number by searching a small fixed table from the top.
 */
#include "platform/core/layers.h"

#include <array>
#include <utility>

namespace engine::layers {

int fromName(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, int>, 8> kNames{{
        {"Default", kDefault},
        {"TransparentFX", 1},
        {"Ignore Raycast", 2},
        {"Water", 4},
        {"UI", 5},
        {"City", kCity},
        {"Truck", kTruck},
        {"Props", kProps},
    }};
    // The match is exact and case-sensitive, so "ui" gives -1 where "UI" gives 5.
    for (const auto& [n, layer] : kNames)
        if (n == name) return layer;
    return -1;
}

}  // namespace engine::layers
