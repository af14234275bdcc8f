#pragma once
// How keys and gamepad buttons read in the game's messages, in the player's language.
#include <vector>

#include "platform/input/key.h"
#include "platform/ui/localisation.h"

namespace engine {

// A key named by a word reads in the player's language ("SPACE", "LEERTASTE", "ESPACE"); letters,
// digits, F-keys and the gamepad's printed button names ("A", "LB", "START") read the same in all.
Message keyMessage(Key key);

// The pieces in a row, two at a time through the pattern: "{0} or {1}" makes "R or LB or X".
Message joined(std::vector<Message> pieces, const char* pattern);

}  // namespace engine
