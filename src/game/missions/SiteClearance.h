#pragma once
// Before a mission's template is created where the player may be standing: the truck parked on the
// site's lot, or the robot walking it, would end up inside the new buildings or on their roofs with
// no way off. Whatever of the player's stands in the template's footprint is moved clear first: the
// truck to the nearest free spot on a road (an object tagged "Road" with nothing standing on it), along
// that road, and the robot beside the truck.
#include <optional>

#include "platform/core/math.h"

namespace engine {
class GameObject;
}

namespace missions {

// The ground plan of everything solid a template would create, in world coordinates; y is its height.
struct Footprint {
    engine::Vec3 min{0}, max{0};
    // Within `margin` metres of the plan, below its top.
    bool covers(const engine::Vec3& point, float margin) const;
};

// None when the template creates nothing solid (a rescue's zones and passenger).
std::optional<Footprint> footprintOf(const engine::GameObject& missionTemplate);

// Moves the truck and the robot on foot (either may be none) out of the footprint.
void clearSite(const Footprint& site, engine::GameObject* truck, engine::GameObject* robot);

}  // namespace missions
