#pragma once
// Keys the game can ask about. Gamepad buttons are keys too, so a scene can give an on-screen button
// a keyboard and a gamepad shortcut in one list. The back key (Android's back button) is Escape.
#include <optional>
#include <string_view>

namespace engine {

// New keys go at the end: stored bindings keep a key by its number.
enum class Key : int {
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Space,
    Escape,
    Return,
    Tab,
    Backspace,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    Up,
    Down,
    Left,
    Right,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    PadA,
    PadB,
    PadX,
    PadY,
    PadLeftShoulder,
    PadRightShoulder,
    PadBack,
    PadStart,
    PadLeftStick,
    PadRightStick,
    PadUp,
    PadDown,
    PadLeft,
    PadRight,
    // The triggers as buttons: pulled past half way.
    PadLeftTrigger,
    PadRightTrigger,
    Count
};

// "A", "Space", "Escape", "LeftShift", "PadY", ...: the enumerator's own name.
std::optional<Key> keyFromName(std::string_view name);
std::string_view keyName(Key key);

}  // namespace engine
