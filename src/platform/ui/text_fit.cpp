/*
 * Picks a font size for a label by measuring its text with the renderer and stepping down a ladder
 * of sizes until both the widest word and the wrapped block fit.
 */
#include "platform/ui/text_fit.h"

#include <algorithm>
#include <cmath>

#include "platform/render/renderer2d.h"

namespace engine {

float snapFontPx(float px) {
    float step = px <= 24 ? 1.0f : px <= 48 ? 2.0f : 4.0f;
    // The small addition keeps a size that rounding left just under a step, such as 29.9999, from
    // dropping to the one below.
    return std::max(1.0f, std::floor(px / step + 1e-3f) * step);
}

namespace {
float widestWord(Renderer2D& r, std::string_view text, float px, bool bold) {
    float widest = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of(" \n", start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start)
            widest = std::max(widest, r.measureText(text.substr(start, end - start), px, bold).width);
        start = end + 1;
    }
    return widest;
}
}  // namespace

bool textFits(Renderer2D& r, std::string_view text, float px, bool bold, float width, float height) {
    return widestWord(r, text, px, bold) <= width && r.measureText(text, px, bold, width).height <= height;
}

float fitFontPx(Renderer2D& r, std::string_view text, float px, bool bold, float width, float height) {
    constexpr float kSmallest = 8;
    px = snapFontPx(px);
    if (width <= 0 || height <= 0) return px;
    for (int tries = 0; tries < 8 && px > kSmallest; ++tries) {
        float word = widestWord(r, text, px, bold);
        float block = r.measureText(text, px, bold, width).height;
        if (word <= width && block <= height) break;
        float shrink =
            std::min(word > width ? width / word : 1.0f, block > height ? std::sqrt(height / block) : 1.0f);
        // A word's width grows with the size but a wrapped block's height roughly with its square,
        // hence the root: 40 in a block 80 tall for a height of 45 becomes 30. Taking at least one
        // pixel off makes each try go down a step.
        px = snapFontPx(std::max(kSmallest, std::min(px * shrink, px - 1)));
    }
    return px;
}

}  // namespace engine
