#pragma once
// The actions the keyboard and a gamepad work, each with its keys and gamepad button. The input
// system owns the table; the game replaces entries (the player's own bindings) through Input.
//
// The driving actions feed the axes ("Accelerate" and "Brake" "Vertical", the steering pair
// "Horizontal", both also the robot's walking axes; "HandBrake" "Fire1"; the look actions "Mouse X" and
// "Mouse Y", turning the view as fast as the right stick does); the others are read as keys
// or given to on-screen buttons as shortcuts (their scene field "action"). The sticks and triggers
// always work the axes besides. Escape stays the back key (Android's back button arrives as Escape),
// so "Back" binds only its gamepad button, which then presses Escape too.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/key.h"

namespace engine {

struct ActionBinding {
    std::string action;
    std::vector<Key> keys;   // any of them works the action
    std::optional<Key> pad;  // a gamepad button
};

namespace actions {
inline constexpr const char* kAccelerate = "Accelerate";
inline constexpr const char* kBrake = "Brake";
inline constexpr const char* kSteerLeft = "SteerLeft";
inline constexpr const char* kSteerRight = "SteerRight";
inline constexpr const char* kHandBrake = "HandBrake";
inline constexpr const char* kBooster = "Booster";
inline constexpr const char* kFly = "Fly";
inline constexpr const char* kCamera = "Camera";
inline constexpr const char* kRobot = "Robot";
inline constexpr const char* kFire = "Fire";
inline constexpr const char* kAim = "Aim";
inline constexpr const char* kGarage = "Garage";
inline constexpr const char* kReset = "Reset";  // the truck back on its wheels, the robot lifted out
inline constexpr const char* kBack = "Back";
inline constexpr const char* kLookLeft = "LookLeft";
inline constexpr const char* kLookRight = "LookRight";
inline constexpr const char* kLookUp = "LookUp";
inline constexpr const char* kLookDown = "LookDown";
}  // namespace actions

// Every action in the order the options screen lists them, with the keys it has out of the box.
const std::vector<ActionBinding>& defaultBindings();
const ActionBinding* defaultBinding(std::string_view action);

bool isPadKey(Key key);
// How a key or pad button reads on screen: "LeftShift" -> "LEFT SHIFT", "Num1" -> "1", "PadA" -> "A",
// "PadLeftShoulder" -> "LB", "PadUp" -> "D-PAD UP".
std::string keyLabel(Key key);
// A key the player may bind on the keyboard side: not a gamepad button, not Escape (the back key and
// the way out of waiting for a key), not F11 (the window's fullscreen switch), and not Return or Tab,
// which walk the menus' focus ring.
bool isBindableKey(Key key);

}  // namespace engine
