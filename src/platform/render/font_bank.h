#pragma once
// Text for the 2-D layer: DejaVu Sans and DejaVu Sans Bold (shipped cut to the characters of codeRanges
// by tools/fonts/subset.sh, so they take little memory), rasterised with stb_truetype into one atlas
// per pixel size when text of that size is first drawn (measuring reads the font's metrics alone). An
// atlas holds only the blocks of characters drawn at its size so far (Latin text first; accented Latin
// or Cyrillic join when a text needs them), so a new size costs its frame little. Layout and measuring
// need no GL, so headless runs measure text the same way the window does. Rich-text colour tags are
// honoured: "<color=red>Show: </color> 0", "<color=#FF7A00>" (also #RRGGBBAA); <b>, <i> and
// <size=..> tags are accepted and dropped.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/draw2d.h"

namespace engine {

struct TextSize {
    float width = 0;
    float height = 0;
};

struct GlyphQuad {
    float x0, y0, x1, y1;  // window pixels
    float s0, t0, s1, t1;  // atlas coordinates, 0..1
    Rgba color;
};

struct FontAtlas {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;  // one byte a pixel
    int revision = 0;               // bumped each time glyphs join it, so the GL side uploads it again
};

class FontBank {
public:
    // Reads DejaVuSans.ttf and DejaVuSans-Bold.ttf from `directory`; throws std::runtime_error naming
    // the missing file.
    explicit FontBank(const std::string& directory = defaultDirectory());
    ~FontBank();
    FontBank(const FontBank&) = delete;
    FontBank& operator=(const FontBank&) = delete;

    // $EMBERLIFT_FONT_DIR when set, else the fonts shipped in the game's assets.
    static std::string defaultDirectory();

    // Size of the text's block: widest line and line count times the line height. With a maxWidth
    // above 0 lines wrap at spaces the way they are drawn.
    TextSize measure(std::string_view text, float px, bool bold, float maxWidth = 0) const;

    // Glyph quads of a text command laid out in its rect (wrapped at its width, block centred
    // vertically, lines aligned as asked; two or three wrapped lines break evenly). Returns the atlas
    // key the quads refer to.
    int layout(const Draw2D& command, std::vector<GlyphQuad>& out) const;

    // The first character of the text that draws as a '?' box (the atlas or the font has no glyph for
    // it), 0 when every one has its glyph.
    int missingGlyph(std::string_view text) const;

    // Packs the letters the command's text needs into its size's atlas ahead of layout: packing more
    // moves the glyphs, so the GL side prepares a frame's texts before it lays out any.
    void prepare(const Draw2D& command) const;

    // The atlas's pixels, rasterised again when they were released.
    const FontAtlas& atlas(int key) const;
    // Frees an atlas's pixels once the GL holds its own copy; its glyph layout stays.
    void releasePixels(int key) const;
    // The atlas's revision, without rasterising released pixels again.
    int atlasRevision(int key) const;
    int atlasCount() const;

private:
    struct Face;
    struct SizedMetrics;
    struct SizedAtlas;
    const SizedMetrics& metrics(bool bold, float px) const;
    SizedAtlas& sized(bool bold, float px) const;
    // The command's size's atlas, packed again first when it lacks one of the ranges (bits).
    SizedAtlas& packedFor(const Draw2D& command, unsigned ranges) const;
    void rasterise(SizedAtlas& atlas) const;  // its packed blocks of characters

    std::unique_ptr<Face> faces_[2];
    mutable std::vector<std::unique_ptr<SizedMetrics>> metrics_;
    mutable std::vector<std::unique_ptr<SizedAtlas>> atlases_;
};

}  // namespace engine
