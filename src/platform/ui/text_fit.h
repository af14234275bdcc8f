#pragma once
// How big a label is drawn: its size, snapped to a short ladder of sizes, and shrunk where the text
// would not fit its rectangle at a given window shape.
#include <string_view>

namespace engine {

class Renderer2D;

// Sizes in steps of 1 pixel up to 24, 2 up to 48, 4 above, rounded down: the renderer keeps a glyph
// atlas per pixel size, and a pop-in or a window resize would otherwise bake one for every size.
float snapFontPx(float px);

// The largest snapped size up to px at which no word is wider than width and the wrapped text is no
// taller than height (never below 8 pixels): a label that fits at 16:9 still fits at 4:3.
// Whether no word is wider than width and the text wrapped at width is no taller than height.
bool textFits(Renderer2D& renderer, std::string_view text, float px, bool bold, float width, float height);

float fitFontPx(Renderer2D& renderer, std::string_view text, float px, bool bold, float width, float height);

}  // namespace engine
