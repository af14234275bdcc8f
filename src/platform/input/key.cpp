/*
 * Translates between Key values and their text names in both directions, from a single table
 * indexed by the key's number. keyName reads the table directly, while keyFromName searches it and
 * turns the position it finds back into a Key. The names are all different, so a key turned into
 * text and back comes out as the same key. There is no state to set up and no order of calls to
 * respect: the table is a compile-time constant and both functions only read it.
 */
#include "platform/input/key.h"

#include <array>

namespace engine {

namespace {
// The position in this list is the key's number, so the order has to match the Key enumeration
// entry for entry: "A" is 0, "Z" is 25, "Num0" is 26 and "Space" is 36. A new key needs its name
// here at the same place as its enumerator. The array's size comes from Key::Count, so one name
// too many does not compile, but one too few does: the last entries are then empty strings. A name
// left out in the middle also moves the later names down by one, and those keys would answer to
// their neighbour's name.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kNames = {"A",
                                                                                  "B",
                                                                                  "C",
                                                                                  "D",
                                                                                  "E",
                                                                                  "F",
                                                                                  "G",
                                                                                  "H",
                                                                                  "I",
                                                                                  "J",
                                                                                  "K",
                                                                                  "L",
                                                                                  "M",
                                                                                  "N",
                                                                                  "O",
                                                                                  "P",
                                                                                  "Q",
                                                                                  "R",
                                                                                  "S",
                                                                                  "T",
                                                                                  "U",
                                                                                  "V",
                                                                                  "W",
                                                                                  "X",
                                                                                  "Y",
                                                                                  "Z",
                                                                                  "Num0",
                                                                                  "Num1",
                                                                                  "Num2",
                                                                                  "Num3",
                                                                                  "Num4",
                                                                                  "Num5",
                                                                                  "Num6",
                                                                                  "Num7",
                                                                                  "Num8",
                                                                                  "Num9",
                                                                                  "Space",
                                                                                  "Escape",
                                                                                  "Return",
                                                                                  "Tab",
                                                                                  "Backspace",
                                                                                  "LeftShift",
                                                                                  "RightShift",
                                                                                  "LeftCtrl",
                                                                                  "RightCtrl",
                                                                                  "LeftAlt",
                                                                                  "RightAlt",
                                                                                  "Up",
                                                                                  "Down",
                                                                                  "Left",
                                                                                  "Right",
                                                                                  "F1",
                                                                                  "F2",
                                                                                  "F3",
                                                                                  "F4",
                                                                                  "F5",
                                                                                  "F6",
                                                                                  "F7",
                                                                                  "F8",
                                                                                  "F9",
                                                                                  "F10",
                                                                                  "F11",
                                                                                  "F12",
                                                                                  "PadA",
                                                                                  "PadB",
                                                                                  "PadX",
                                                                                  "PadY",
                                                                                  "PadLeftShoulder",
                                                                                  "PadRightShoulder",
                                                                                  "PadBack",
                                                                                  "PadStart",
                                                                                  "PadLeftStick",
                                                                                  "PadRightStick",
                                                                                  "PadUp",
                                                                                  "PadDown",
                                                                                  "PadLeft",
                                                                                  "PadRight",
                                                                                  "PadLeftTrigger",
                                                                                  "PadRightTrigger"};
}  // namespace

// Compares the whole text and minds upper and lower case: "Space" gives a key, while "space", "
// Space" and "Spa" give none. Gamepad names carry their prefix, so "Up" is the arrow key (47) and
// "PadUp" is the gamepad's (73). automationPadButton relies on this when it puts "Pad" in front of
// the name it was given.
std::optional<Key> keyFromName(std::string_view name) {
    // A linear search from the front, at most Key::Count comparisons. That suits looking up a name
    // now and then; code that needs the same key in each frame does better to keep the Key it got.
    // The index converts straight to a Key because the enumeration starts at 0 and has no gaps.
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Key>(i);
    // An unknown name is an ordinary result and not an error: nothing is logged or thrown here, so
    // the caller decides what to tell the user.
    return std::nullopt;
}

// The view points at a string literal, so it stays valid for the whole run and the caller need not
// copy it. Changing a name changes what keyFromName accepts too, so text written with the old name
// would no longer be found.
std::string_view keyName(Key key) {
    // The index is not checked, so key has to be a real key: Key::Count is one past the end of the
    // table, and a number read from stored data needs a range check before it is cast to Key and
    // passed here.
    return kNames[static_cast<size_t>(key)];
}

}  // namespace engine
