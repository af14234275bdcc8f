#pragma once
// What the automation driver's `key`, `axis` and `touch` commands do, by name. Each returns an empty
// text on success, or what was wrong with the command.
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace engine {

// A tap of the named key (see key.h): down in the next frame, up in the one after; `how` "down"
// holds it instead, "up" lets it go.
std::string automationKey(std::string_view name, std::string_view how = {});
// Holds the axis at `value` until changed; 0 lets go, so the player's own inputs count again.
std::string automationAxis(std::string_view name, float value);
// A one-finger drag in window pixels over `frames` frames.
std::string automationTouch(Vec2 from, Vec2 to, int frames);

}  // namespace engine
