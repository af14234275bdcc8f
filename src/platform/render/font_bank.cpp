/*
 * Turns tagged UTF-8 text into coloured glyph quads and bakes the glyphs they sample from a
 * regular and a bold font. Text is decoded into codepoints with colours, broken into lines by
 * advances alone, then placed against the atlas for its weight and rounded pixel size. Metrics and
 * atlases are cached separately and filled on demand, so measuring needs no bitmap. An atlas holds
 * just the character blocks its text has needed; a new block repacks it and raises its revision,
 * which makes earlier texture coordinates stale. Preparing every command of a list before laying
 * out the first avoids that.
 */
#include "platform/render/font_bank.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "platform/core/asset_reader.h"

namespace engine {

namespace {

// A half-open block of codepoints: {32, 95} covers 32 to 126. The first block in the table must
// start at 32 and contain '?', because glyphSlot and rangesOf both fall back on it.
struct CodeRange {
    int first;
    int count;
};
// Latin text, dashes and quotes, the bullet and ellipsis, arrows, the multiplication sign's block;
// Latin Extended-A and the Russian alphabet for the translations (Polish, Turkish, Russian). The
// shipped fonts hold these characters only: after changing them, run tools/fonts/subset.sh.
constexpr CodeRange codeRanges[] = {{32, 95}, {160, 96}, {0x100, 128}, {0x400, 96}, {0x2013, 20}, {0x2190, 4}};

// Tells a real slot from the '?' fallback, which glyphSlot returns without any sign that the
// character was unknown.
bool baked(int codepoint) {
    for (const auto& range : codeRanges)
        if (codepoint >= range.first && codepoint < range.first + range.count) return true;
    return false;
}

// Slots number the blocks end to end in table order. Codepoint 160 opens the second block, so it
// gets slot 95, right after the 95 Latin ones; 0x2013 gets 95 + 96 + 128 + 96 = 415. Metrics and
// atlases index by the same slots.
int glyphSlot(int codepoint) {
    int offset = 0;
    for (const auto& range : codeRanges) {
        if (codepoint >= range.first && codepoint < range.first + range.count)
            return offset + codepoint - range.first;
        offset += range.count;
    }
    return '?' - 32;
}

// The bit of the block of characters that holds the codepoint (none for one outside them all).
unsigned rangeBit(int codepoint) {
    for (size_t r = 0; r < std::size(codeRanges); ++r)
        if (codepoint >= codeRanges[r].first && codepoint < codeRanges[r].first + codeRanges[r].count)
            return 1u << r;
    return 0;
}

constexpr int glyphCount() {
    int n = 0;
    for (const auto& range : codeRanges) n += range.count;
    return n;
}

std::vector<unsigned char> readFile(const std::string& path) {
    auto bytes = readAsset(path);
    if (!bytes) throw std::runtime_error("cannot read the font " + path);
    return {bytes->begin(), bytes->end()};
}

// One decoded character with its final tint. Line breaking and layout index these, not the bytes
// of the source text.
struct Styled {
    int codepoint;
    Rgba color;
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts a lower-case name from the table, #RRGGBB or #RRGGBBAA, optionally in double quotes. On
// failure it returns false and leaves out untouched.
bool parseColor(std::string_view value, Rgba& out) {
    struct Named {
        std::string_view name;
        Rgba color;
    };
    static const Named names[] = {
        {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},
        {"lime", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"white", {1, 1, 1, 1}},
        {"black", {0, 0, 0, 1}},
        {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.65f, 0, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},
    };
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    for (const auto& named : names)
        if (named.name == value) {
            out = named.color;
            return true;
        }
    if (value.empty() || value[0] != '#' || (value.size() != 7 && value.size() != 9)) return false;
    // Alpha stays 1 when only six digits are given. For #ff8000 the pairs give 255/255 = 1,
    // 128/255 = about 0.502 and 0.
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 1, c = 0; i + 1 < value.size(); i += 2, ++c) {
        int hi = hexDigit(value[i]), lo = hexDigit(value[i + 1]);
        if (hi < 0 || lo < 0) return false;
        channels[c] = float(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// A tag at `pos` ('<'): returns its length and updates the colour stack, or 0 when it is literal text.
size_t parseTag(std::string_view text, size_t pos, std::vector<Rgba>& colors, Rgba base) {
    size_t end = text.find('>', pos);
    if (end == std::string_view::npos) return 0;
    std::string_view tag = text.substr(pos + 1, end - pos - 1);
    if (tag.starts_with("color=")) {
        Rgba c;
        // An unreadable colour makes the whole tag literal text, so the mistake shows on screen.
        if (!parseColor(tag.substr(6), c)) return 0;
        // The command's own alpha still fades coloured text: a base alpha of 0.5 with a tag alpha
        // of 1 gives 0.5. Nested tags multiply with the base, not with each other.
        c.a *= base.a;
        colors.push_back(c);
    } else if (tag == "/color") {
        // The base colour at the bottom is never popped, so a stray closing tag does nothing and
        // decode can always read colors.back().
        if (colors.size() > 1) colors.pop_back();
    } else if (!(tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag.starts_with("size=") ||
                 tag == "/size")) {
        return 0;
    }
    return end - pos + 1;
}

// Removes the recognised tags and turns the UTF-8 bytes into codepoints. A byte that starts no
// sequence, or a sequence cut off by the end of the text, becomes '?' and advances by one byte, so
// the loop always moves on.
std::vector<Styled> decode(std::string_view text, Rgba base) {
    std::vector<Styled> out;
    std::vector<Rgba> colors{base};
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            if (size_t n = parseTag(text, i, colors, base)) {
                i += n;
                continue;
            }
        }
        auto c = static_cast<unsigned char>(text[i]);
        int cp = '?', len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 6 && i + 1 < text.size()) {
            // The lead byte gives five bits and the next one six: C3 A9 becomes (3 << 6) | 0x29 =
            // 0xE9. The longer forms below work the same way.
            cp = ((c & 0x1F) << 6) | (text[i + 1] & 0x3F);
            len = 2;
        } else if ((c >> 4) == 14 && i + 2 < text.size()) {
            cp = ((c & 0x0F) << 12) | ((text[i + 1] & 0x3F) << 6) | (text[i + 2] & 0x3F);
            len = 3;
        } else if ((c >> 3) == 30 && i + 3 < text.size()) {
            cp = ((c & 0x07) << 18) | ((text[i + 1] & 0x3F) << 12) | ((text[i + 2] & 0x3F) << 6) | (text[i + 3] & 0x3F);
            len = 4;
        }
        out.push_back({cp, colors.back()});
        i += len;
    }
    return out;
}

}  // namespace

// stb_truetype's info keeps a pointer into data, so data must be filled before the font is
// initialised and must neither change nor be freed while info is in use.
struct FontBank::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info;
};

// What measuring and line breaking need at one pixel size: no bitmap, so a run that never draws text
// never rasterises a glyph.
struct FontBank::SizedMetrics {
    bool bold;
    int px;
    float ascent, lineHeight;
    std::vector<float> advances;  // by glyph slot, as the atlas packs them

    float advance(int codepoint) const { return advances[size_t(glyphSlot(codepoint))]; }
};

struct FontBank::SizedAtlas {
    bool bold;
    int px;
    // The entry's position in atlases_, handed out by layout and used to look the atlas up again;
    // removing or reordering entries would break keys already given out.
    int key;
    std::vector<stbtt_packedchar> glyphs;  // where the packed ones are in the atlas
    unsigned packedRanges = 0;             // bit r: codeRanges[r] is in the atlas
    FontAtlas atlas;
};

FontBank::FontBank(const std::string& directory) {
    const char* files[2] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};
    // Index 0 is the regular face and 1 the bold one, which the bold ? 1 : 0 lookups rely on.
    // Either font failing to load aborts construction.
    for (int i = 0; i < 2; ++i) {
        faces_[i] = std::make_unique<Face>();
        faces_[i]->data = readFile(directory + "/" + files[i]);
        if (!stbtt_InitFont(&faces_[i]->info, faces_[i]->data.data(), 0))
            throw std::runtime_error("the font " + directory + "/" + files[i] + " is not a TrueType font");
    }
}

FontBank::~FontBank() = default;

std::string FontBank::defaultDirectory() {
    if (const char* dir = std::getenv("EMBERLIFT_FONT_DIR")) return dir;
    return assetPath("fonts");
}

namespace {
// Metrics and atlases both key on this rounded size, so 15.6 and 16.2 share the entry for 16, and
// anything below 4 uses 4.
int pixelSize(float px) {
    return std::clamp(int(std::lround(px)), 4, 200);
}
}  // namespace

const FontBank::SizedMetrics& FontBank::metrics(bool bold, float px) const {
    const int size = pixelSize(px);
    for (const auto& m : metrics_)
        if (m->bold == bold && m->px == size) return *m;

    const Face& face = *faces_[bold ? 1 : 0];
    auto m = std::make_unique<SizedMetrics>();
    m->bold = bold;
    m->px = size;
    // The scale and advances stb_truetype's packer gives a range at STBTT_POINT_SIZE(size).
    const float scale = stbtt_ScaleForMappingEmToPixels(&face.info, float(size));
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&face.info, &ascent, &descent, &gap);
    m->ascent = float(ascent) * scale;
    // TrueType descent is negative below the baseline, so subtracting it adds to the height.
    m->lineHeight = float(ascent - descent + gap) * scale;
    m->advances.reserve(glyphCount());
    // Advances are appended in the order glyphSlot counts, which is what lets a slot index this
    // vector directly.
    for (const auto& range : codeRanges)
        for (int cp = range.first; cp < range.first + range.count; ++cp) {
            int advance, lsb;
            stbtt_GetGlyphHMetrics(&face.info, stbtt_FindGlyphIndex(&face.info, cp), &advance, &lsb);
            m->advances.push_back(scale * float(advance));
        }
    metrics_.push_back(std::move(m));
    return *metrics_.back();
}

// Only finds or creates the entry. A new one has no packed ranges and no bitmap until packedFor or
// atlas rasterises it.
FontBank::SizedAtlas& FontBank::sized(bool bold, float px) const {
    const int size = pixelSize(px);
    for (const auto& a : atlases_)
        if (a->bold == bold && a->px == size) return *a;

    auto a = std::make_unique<SizedAtlas>();
    a->bold = bold;
    a->px = size;
    a->key = int(atlases_.size());
    atlases_.push_back(std::move(a));
    return *atlases_.back();
}

// Rebuilds the whole atlas from packedRanges, replacing every glyph rectangle. The same ranges
// pack the same way again, so a rebuild after releasePixels matches coordinates already handed
// out.
void FontBank::rasterise(SizedAtlas& a) const {
    const Face& face = *faces_[a.bold ? 1 : 0];
    const int size = a.px;
    a.glyphs.assign(glyphCount(), {});
    std::vector<stbtt_pack_range> ranges;
    int offset = 0;
    for (size_t i = 0; i < std::size(codeRanges); ++i) {
        const CodeRange& range = codeRanges[i];
        if (a.packedRanges & (1u << i)) {
            stbtt_pack_range r{};
            r.font_size = STBTT_POINT_SIZE(float(size));
            r.first_unicode_codepoint_in_range = range.first;
            r.num_chars = range.count;
            r.chardata_for_range = a.glyphs.data() + offset;
            ranges.push_back(r);
        }
        // Skipped blocks still advance the offset, so a glyph keeps its slot whichever blocks are
        // packed.
        offset += range.count;
    }
    // Small text gets horizontal oversampling so it stays crisp at fractional positions.
    int oversample = size < 28 ? 2 : 1;
    int side = 256;
    // Tries squares of 256, 512, 1024, 2048 and 4096 pixels until everything fits; 4096 is the
    // last attempt whatever its result.
    for (;; side *= 2) {
        a.atlas.coverage.assign(size_t(side) * side, 0);
        stbtt_pack_context pack;
        stbtt_PackBegin(&pack, a.atlas.coverage.data(), side, side, 0, 1, nullptr);
        stbtt_PackSetOversampling(&pack, oversample, 1);
        int ok = stbtt_PackFontRanges(&pack, face.data.data(), 0, ranges.data(), int(ranges.size()));
        stbtt_PackEnd(&pack);
        if (ok || side >= 4096) break;
    }
    // The rows below the lowest glyph hold nothing: cut them, keeping one blank row so that filtering
    // at the glyphs' bottom edge reads what it read before.
    int used = 0;
    for (const auto& g : a.glyphs) used = std::max(used, int(g.y1));
    a.atlas.width = side;
    a.atlas.height = std::min(side, used + 1);
    a.atlas.coverage.resize(size_t(side) * size_t(a.atlas.height));
    a.atlas.coverage.shrink_to_fit();
}

// Returns the first codepoint that lies outside the baked blocks or is absent from either face, or
// 0 when there is none. Both weights are checked because the caller does not say which will draw
// the text.
int FontBank::missingGlyph(std::string_view text) const {
    for (const Styled& c : decode(text, {})) {
        if (c.codepoint == '\n') continue;
        if (!baked(c.codepoint)) return c.codepoint;
        for (const auto& face : faces_)
            if (stbtt_FindGlyphIndex(&face->info, c.codepoint) == 0) return c.codepoint;
    }
    return 0;
}

const FontAtlas& FontBank::atlas(int key) const {
    SizedAtlas& a = *atlases_[size_t(key)];
    if (a.atlas.coverage.empty()) rasterise(a);
    return a.atlas;
}

void FontBank::releasePixels(int key) const {
    // Swapping with a temporary gives the memory back, where clear() would keep the capacity.
    // Empty coverage also tells atlas() to rebuild, while the glyph rectangles and atlas size
    // stay, so layout works without the pixels.
    std::vector<uint8_t>().swap(atlases_[size_t(key)]->atlas.coverage);
}

int FontBank::atlasRevision(int key) const {
    return atlases_[size_t(key)]->atlas.revision;
}

int FontBank::atlasCount() const {
    return int(atlases_.size());
}

namespace {

struct Line {
    size_t begin, end;  // into the decoded text, end exclusive
    float width;
};

// Greedy breaking; a maxWidth of 0 or less breaks at newlines only. With 10-pixel characters and a
// width of 50, "ab cde" overflows at 'e', goes back to the space, and yields "ab" (20) and "cde"
// (30). Empty text gives one empty line, and a final newline adds one.
template <class Advance>
std::vector<Line> breakLines(const std::vector<Styled>& chars, float maxWidth, Advance advance) {
    std::vector<Line> lines;
    size_t begin = 0;
    for (;;) {
        enum class Stop { End, Newline, Wrap } stop = Stop::End;
        float width = 0, widthAtSpace = 0;
        size_t i = begin, lastSpace = std::string::npos;
        for (; i < chars.size(); ++i) {
            int cp = chars[i].codepoint;
            if (cp == '\n') {
                stop = Stop::Newline;
                break;
            }
            float w = advance(cp);
            // Requiring i > begin puts at least one character on each line, without which a glyph
            // wider than maxWidth would loop forever. Spaces may hang over the edge, since they
            // are trimmed below.
            if (maxWidth > 0 && width + w > maxWidth && i > begin && cp != ' ') {
                stop = Stop::Wrap;
                break;
            }
            if (cp == ' ') {
                lastSpace = i;
                widthAtSpace = width;
            }
            width += w;
        }
        if (stop == Stop::Wrap && lastSpace != std::string::npos) {
            lines.push_back({begin, lastSpace, widthAtSpace});
            begin = lastSpace + 1;
            continue;
        }
        lines.push_back({begin, i, width});
        if (stop == Stop::End) break;
        // A wrap without a space splits the word and starts again at the character that did not
        // fit; a newline is skipped.
        begin = stop == Stop::Wrap ? i : i + 1;
    }
    // Trailing spaces do not count towards alignment.
    for (auto& line : lines)
        while (line.end > line.begin && chars[line.end - 1].codepoint == ' ') {
            --line.end;
            line.width -= advance(' ');
        }
    return lines;
}

}  // namespace

TextSize FontBank::measure(std::string_view text, float px, bool bold, float maxWidth) const {
    const SizedMetrics& a = metrics(bold, px);
    auto chars = decode(text, {});
    auto lines = breakLines(chars, maxWidth, [&](int cp) { return a.advance(cp); });
    TextSize size;
    for (const auto& line : lines) size.width = std::max(size.width, line.width);
    size.height = a.lineHeight * float(lines.size());
    return size;
}

namespace {
unsigned rangesOf(const std::vector<Styled>& chars) {
    unsigned ranges = 1;  // Latin text always: a character the atlas cannot draw is drawn as '?'
    for (const Styled& c : chars) ranges |= rangeBit(c.codepoint);
    return ranges;
}
}  // namespace

FontBank::SizedAtlas& FontBank::packedFor(const Draw2D& command, unsigned ranges) const {
    SizedAtlas& a = sized(command.bold, command.fontPx);
    // Repacks only when the text brings a block the atlas lacks. Blocks accumulate, so text
    // already seen never causes another repack.
    if ((a.packedRanges | ranges) != a.packedRanges) {
        a.packedRanges |= ranges;
        rasterise(a);
        ++a.atlas.revision;
    }
    return a;
}

void FontBank::prepare(const Draw2D& command) const {
    packedFor(command, rangesOf(decode(command.text, command.color)));
}

int FontBank::layout(const Draw2D& command, std::vector<GlyphQuad>& out) const {
    const SizedMetrics& m = metrics(command.bold, command.fontPx);
    auto chars = decode(command.text, command.color);
    const SizedAtlas& a = packedFor(command, rangesOf(chars));
    auto advance = [&](int cp) { return m.advance(cp); };
    auto lines = breakLines(chars, command.rect.w, advance);
    // Two or three wrapped lines break where they come out even, at the narrowest width that keeps
    // their count (and every word whole), rather than leaving a word alone on the last line.
    if (command.rect.w > 0 && (lines.size() == 2 || lines.size() == 3)) {
        float word = 0, widestWord = 0;
        for (const Styled& c : chars) {
            word = c.codepoint == ' ' || c.codepoint == '\n' ? 0 : word + advance(c.codepoint);
            widestWord = std::max(widestWord, word);
        }
        // Bisection: fits always keeps the line count, while tooNarrow starts at the widest word
        // so that no word is split. Twelve halvings shrink a 400-pixel gap to about 0.1. A word
        // wider than the rectangle makes both bounds equal and leaves the breaks alone.
        float fits = command.rect.w, tooNarrow = std::min(widestWord, fits);
        for (int step = 0; step < 12; ++step) {
            float width = (fits + tooNarrow) * 0.5f;
            (breakLines(chars, width, advance).size() == lines.size() ? fits : tooNarrow) = width;
        }
        lines = breakLines(chars, fits, advance);
    }
    // Centres the block vertically; text taller than the rectangle sticks out equally above and
    // below.
    float top = command.rect.y + (command.rect.h - m.lineHeight * float(lines.size())) * 0.5f;
    for (size_t n = 0; n < lines.size(); ++n) {
        const Line& line = lines[n];
        float x = command.rect.x;
        if (command.align == TextAlign::Center) x += (command.rect.w - line.width) * 0.5f;
        if (command.align == TextAlign::Right) x += command.rect.w - line.width;
        // Each line starts on a whole pixel, but the glyphs after it advance by fractions.
        x = std::round(x);
        float y = std::round(top + m.ascent + m.lineHeight * float(n));
        for (size_t i = line.begin; i < line.end; ++i) {
            stbtt_aligned_quad q;
            // Moves x on by the glyph's advance even when the quad has no width and is left out.
            stbtt_GetPackedQuad(a.glyphs.data(), a.atlas.width, a.atlas.height, glyphSlot(chars[i].codepoint),
                                &x, &y, &q, 0);
            if (q.x1 > q.x0) out.push_back({q.x0, q.y0, q.x1, q.y1, q.s0, q.t0, q.s1, q.t1, chars[i].color});
        }
    }
    return a.key;
}

}  // namespace engine
