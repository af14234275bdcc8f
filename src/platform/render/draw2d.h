#pragma once
// The contract between the user interface and the renderer: the UI lays out its controls each frame
// into a list of 2-D commands in window pixels (origin top-left, y down); the renderer draws the list
// over the 3-D view in order. Nothing here knows about GL.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Color;

struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
};

struct Rect2 {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

enum class FillMethod : uint8_t { None, Horizontal, Vertical, Radial360 };
enum class TextAlign : uint8_t { Left, Center, Right };

// A texture the renderer owns; 0 is none. Created from RGBA8 pixels by the renderer.
using TextureId = uint32_t;

struct Draw2D {
    enum class Kind : uint8_t { Rect, Text, Image } kind = Kind::Rect;
    Rect2 rect;
    Rgba color;
    float cornerRadius = 0;  // pixels; rounded rectangle when > 0
    FillMethod fill = FillMethod::None;
    float fillAmount = 1;   // 0..1, already clamped by the UI
    TextureId texture = 0;  // Image: the texture drawn over rect, tinted by color
    std::string text;       // Text: UTF-8, drawn inside rect
    float fontPx = 16;
    bool bold = false;
    TextAlign align = TextAlign::Center;
    Rect2 clip{0, 0, 1e9f, 1e9f};
};

using DrawList2D = std::vector<Draw2D>;

}  // namespace engine
