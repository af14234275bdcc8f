#pragma once
// The interface's palette and sizes, for controls built in code; scene files write the same
// colours as "#RRGGBB(AA)".
#include "platform/core/math.h"

namespace engine::ui_style {

inline const Color kPanel{0x14 / 255.0f, 0x21 / 255.0f, 0x3D / 255.0f, 0.85f};  // "#14213DD9"
inline const Color kPrimary{1, 0x7A / 255.0f, 0, 1};                            // "#FF7A00"
inline const Color kSecondary{0x2A / 255.0f, 0x9D / 255.0f, 0x8F / 255.0f, 1};  // "#2A9D8F"
inline const Color kDanger{0xE6 / 255.0f, 0x39 / 255.0f, 0x46 / 255.0f, 1};     // "#E63946"
inline const Color kText{1, 1, 1, 1};                                           // "#FFFFFF"

// Text sizes in reference pixels (of the 720-pixel height): titles, buttons, the driving display.
inline constexpr float kTitleSize = 58;
inline constexpr float kButtonTextSize = 32;
inline constexpr float kHudTextSize = 25;

}  // namespace engine::ui_style
