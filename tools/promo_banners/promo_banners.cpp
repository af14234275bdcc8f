// Draws the bundled cross-promotion banners of the invented sister games and writes the catalogue
// that names them:  promo_banners OUTPUT_FOLDER FONT_BOLD FONT_REGULAR
// The output is committed under assets/promo; run make_banners.sh after changing a game below.
#include <stb_image_write.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 120;

struct Rgb {
    float r, g, b;
};

// Splits 0xRRGGBB into channels from 0 to 1: 0xFF7B00 becomes 1, 0.482 and 0.
Rgb hex(unsigned v) {
    return {((v >> 16) & 255) / 255.f, ((v >> 8) & 255) / 255.f, (v & 255) / 255.f};
}

// One banner and its catalogue entry. The strings go into the JSON unescaped, so they must not
// contain quotes or backslashes.
struct Game {
    const char* slotid;  // screen digit, then the entry letter
    const char* package;
    const char* file;
    const char* title;
    const char* tagline;
    unsigned skyTop, skyBottom, ground, accent;
    // Appended to the image address as "?2", so raising it gives the changed picture a new
    // address. It also shifts the hills in drawBanner.
    int version;
};

// Listed highest screen first, as the catalogue server serves them.
const Game kGames[] = {
    {"em31", "com.quillmoor.lavalift", "lava_lift", "LAVA LIFT", "Ride the glowing cable cars", 0x3D1E6D,
     0xFF7B00, 0x2B1B17, 0xFFD23F, 2},
    {"em32", "com.Zandolo.tinytractor", "tiny_tractor", "TINY TRACTOR", "Plough, plant, harvest!", 0x4FA3E3,
     0xCFE8FF, 0x6DBE45, 0xE63946, 1},
    {"em21", "com.Zandolo.railrush", "rail_rush", "RAIL RUSH", "Switch tracks at full speed", 0x14213D,
     0x2A9D8F, 0x3B3F46, 0xF4C430, 3},
    {"em22", "com.Zandolo.snowplow", "snow_plow", "SNOW PLOW HERO", "Clear the mountain pass", 0x8EC5FF,
     0xF1F1F1, 0xFFFFFF, 0x2A9DF4, 1},
    {"em11", "com.quillmoor.skyferry", "sky_ferry", "SKY FERRY", "Fly passengers between islands", 0x2A9DF4,
     0xA8DADC, 0x57CC99, 0xFF7A00, 4},
    {"em12", "com.quillmoor.harbortug", "harbor_tug", "HARBOR TUG", "Push the giants into port", 0x1D3557,
     0x7CC6FE, 0x2A9DF4, 0xF4A6A6, 2},
};

// An RGBA image of 8 bits a channel, rows from the top down, fully transparent at first. The
// shapes and glyphs are painted through blend, so later calls cover earlier ones.
class Canvas {
public:
    Canvas() : px_(size_t(kWidth) * kHeight * 4, 0) {}

    void blend(int x, int y, Rgb c, float a) {
        // Clipping here lets shapes and text run over the edges without checks of their own.
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight || a <= 0) return;
        uint8_t* p = &px_[(size_t(y) * kWidth + x) * 4];
        a = std::min(a, 1.f);
        // Mixes by opacity: white at 0.25 over a channel of 100 gives 75 + 63.75, stored as 138.
        // Alpha is added up and capped at 255 instead.
        const float keep = 1 - a;
        p[0] = uint8_t(p[0] * keep + c.r * 255 * a);
        p[1] = uint8_t(p[1] * keep + c.g * 255 * a);
        p[2] = uint8_t(p[2] * keep + c.b * 255 * a);
        p[3] = uint8_t(std::min(255.f, p[3] + 255 * a));
    }
    void gradient(Rgb top, Rgb bottom) {
        for (int y = 0; y < kHeight; ++y) {
            // Dividing by the height less one makes t reach exactly 1 on the last row, so both end
            // colours appear unmixed.
            const float t = float(y) / (kHeight - 1);
            const Rgb c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                        top.b + (bottom.b - top.b) * t};
            for (int x = 0; x < kWidth; ++x) blend(x, y, c, 1);
        }
    }
    void circle(float cx, float cy, float r, Rgb c, float alpha) {
        for (int y = int(cy - r - 1); y <= int(cy + r + 1); ++y)
            for (int x = int(cx - r - 1); x <= int(cx + r + 1); ++x) {
                const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                // Coverage falls from 1 to 0 across one pixel at the rim, which smooths the edge:
                // with a radius of 20, a pixel centre at 19.5 is full, at 20 half and at 20.5
                // empty.
                blend(x, y, c, alpha * std::clamp(r - d + 0.5f, 0.f, 1.f));
            }
    }
    void hills(Rgb c, float base, float amplitude, float phase) {
        for (int x = 0; x < kWidth; ++x) {
            // The weights add up to 1, so the crest stays within the amplitude of the base: 104
            // and 10 give rows 94 to 114. Subtracting raises the hill, because y grows downwards.
            const float top = base - amplitude * (0.6f * std::sin(x * 0.018f + phase) +
                                                  0.4f * std::sin(x * 0.047f + 2 * phase));
            // The topmost pixel is covered in part: a top of 97.25 paints row 97 at 0.75. A column
            // whose top lies below the image paints nothing.
            for (int y = int(top); y < kHeight; ++y) blend(x, y, c, y == int(top) ? 1 - (top - int(top)) : 1);
        }
    }
    void roundedRect(float x0, float y0, float w, float h, float r, Rgb c, float alpha) {
        for (int y = int(y0); y < int(y0 + h) + 1; ++y)
            for (int x = int(x0); x < int(x0 + w) + 1; ++x) {
                // Distance beyond an inner box that is smaller by r on each side, zero inside it.
                // With both distances the corner becomes a quarter circle, and when r is half the
                // height, as for the button, the ends are half circles.
                const float qx = std::max(std::abs(x + 0.5f - (x0 + w / 2)) - (w / 2 - r), 0.f);
                const float qy = std::max(std::abs(y + 0.5f - (y0 + h / 2)) - (h / 2 - r), 0.f);
                blend(x, y, c, alpha * std::clamp(r - std::hypot(qx, qy) + 0.5f, 0.f, 1.f));
            }
    }
    // Cuts the banner's own rounded corners out of its alpha.
    void roundCorners(float r) {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const float qx = std::max(std::abs(x + 0.5f - kWidth / 2.f) - (kWidth / 2.f - r), 0.f);
                const float qy = std::max(std::abs(y + 0.5f - kHeight / 2.f) - (kHeight / 2.f - r), 0.f);
                const float a = std::clamp(r - std::hypot(qx, qy) + 0.5f, 0.f, 1.f);
                // Scales the existing alpha down and leaves the colour alone. It has to come after
                // the drawing, since a later blend would add alpha back in the corners.
                px_[(size_t(y) * kWidth + x) * 4 + 3] = uint8_t(px_[(size_t(y) * kWidth + x) * 4 + 3] * a);
            }
    }
    bool save(const std::string& path) const {
        return stbi_write_png(path.c_str(), kWidth, kHeight, 4, px_.data(), kWidth * 4) != 0;
    }

private:
    std::vector<uint8_t> px_;
};

// Measures and draws text with stb_truetype. info_ points into data_ instead of copying it, so the
// bytes must stay in place as long as the font is used.
class Font {
public:
    explicit Font(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // The empty check comes first, so a file that could not be read is not passed to the
        // parser.
        ok_ = !data_.empty() &&
              stbtt_InitFont(&info_, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0));
    }
    bool ok() const { return ok_; }

    // Adds up advances and the kerning between neighbours, with no kerning after the last letter.
    // draw moves its pen by the same sums, so text centred by this width lands where expected.
    // Each byte is taken as a code point, which suits plain ASCII text.
    float width(const std::string& text, float px) const {
        const float scale = stbtt_ScaleForPixelHeight(&info_, px);
        float w = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            int advance, bearing;
            stbtt_GetCodepointHMetrics(&info_, text[i], &advance, &bearing);
            w += advance * scale;
            if (i + 1 < text.size()) w += scale * stbtt_GetCodepointKernAdvance(&info_, text[i], text[i + 1]);
        }
        return w;
    }
    // Draws `text` with its baseline at y.
    void draw(Canvas& canvas, const std::string& text, float x, float baseline, float px, Rgb c,
              float alpha = 1) const {
        const float scale = stbtt_ScaleForPixelHeight(&info_, px);
        for (size_t i = 0; i < text.size(); ++i) {
            int w, h, ox, oy;
            // The fraction of x is rendered into the glyph and the whole part places it: at 10.4
            // the shape is shifted by 0.4 and drawn from column 10. This keeps letter spacing
            // even.
            unsigned char* bitmap = stbtt_GetCodepointBitmapSubpixel(&info_, scale, scale, x - std::floor(x),
                                                                     0, text[i], &w, &h, &ox, &oy);
            for (int by = 0; by < h; ++by)
                for (int bx = 0; bx < w; ++bx)
                    canvas.blend(int(x) + ox + bx, int(baseline) + oy + by, c,
                                 alpha * bitmap[by * w + bx] / 255.f);
            // The library allocates a bitmap for each glyph. A space has no pixels, so the loops
            // above are skipped, but its advance below still moves the pen.
            stbtt_FreeBitmap(bitmap, nullptr);
            int advance, bearing;
            stbtt_GetCodepointHMetrics(&info_, text[i], &advance, &bearing);
            x += advance * scale;
            if (i + 1 < text.size()) x += scale * stbtt_GetCodepointKernAdvance(&info_, text[i], text[i + 1]);
        }
    }

private:
    std::vector<unsigned char> data_;
    stbtt_fontinfo info_{};
    bool ok_ = false;
};

// Paints from back to front: sky, discs, hills, text, button. Each shadow goes down before the
// shape it belongs to, and the corners are cut last.
void drawBanner(const Game& g, const Font& bold, const Font& regular, Canvas& c) {
    const Rgb white{1, 1, 1}, shadow{0.05f, 0.05f, 0.1f};
    c.gradient(hex(g.skyTop), hex(g.skyBottom));
    c.circle(70, 34, 20, hex(g.accent), 0.85f);
    // Three faint discs at x 150, 240 and 330, the middle one 9 pixels lower.
    for (int i = 0; i < 3; ++i) c.circle(150.f + 90 * i, 22.f + 9 * (i % 2), 11, white, 0.35f);
    c.hills(hex(g.ground), 104, 10, float(g.version));
    c.hills(hex(g.skyBottom), 116, 5, 1.7f + g.version);

    // Width grows in proportion to size, so a title 345 pixels wide at 46 is set at 46 * 300 / 345
    // = 40 to fit into 300. Short titles stop at 48, and the lower limit of 1 prevents a division
    // by zero.
    const float titlePx = std::min(48.f, 46.f * 300.f / std::max(1.f, bold.width(g.title, 46)));
    bold.draw(c, g.title, 22 + 3, 66 + 3, titlePx, shadow, 0.45f);
    bold.draw(c, g.title, 22, 66, titlePx, white);
    regular.draw(c, g.tagline, 25, 93, 17, shadow, 0.6f);
    regular.draw(c, g.tagline, 24, 92, 17, white, 0.95f);

    c.roundedRect(362, 38, 100, 44, 22, shadow, 0.35f);
    c.roundedRect(358, 34, 100, 44, 22, hex(g.accent), 1);
    const float playWidth = bold.width("PLAY", 22);
    // 408 is the middle of the button, which spans 358 to 458. The label is measured because its
    // width depends on the font passed in.
    bold.draw(c, "PLAY", 408 - playWidth / 2, 64, 22, white);
    c.roundCorners(14);
}

}  // namespace

// Checks both fonts before creating folders, then draws and saves the banners one by one while
// collecting the catalogue text. A failed save returns before 1.json is written. Exit code 2 means
// wrong usage and 1 a font or file failure.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: promo_banners OUTPUT_FOLDER FONT_BOLD FONT_REGULAR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const Font bold(argv[2]), regular(argv[3]);
    if (!bold.ok() || !regular.ok()) {
        std::fprintf(stderr, "promo_banners: cannot read the fonts %s and %s\n", argv[2], argv[3]);
        return 1;
    }
    std::filesystem::create_directories(out / "banners");
    std::string catalogue = "{\n  \"slots\": [\n";
    for (const Game& g : kGames) {
        // A fresh canvas for each game, since the alpha left by an earlier banner would otherwise
        // carry over.
        Canvas canvas;
        drawBanner(g, bold, regular, canvas);
        // Relative to the output folder; the same string serves for saving and as imgurl, so the
        // catalogue and the files agree.
        const std::string file = std::string("banners/") + g.file + ".png";
        if (!canvas.save((out / file).string())) {
            std::fprintf(stderr, "promo_banners: cannot write %s\n", (out / file).c_str());
            return 1;
        }
        // The separator goes before each entry except the first, found by comparing addresses, so
        // the JSON list has no trailing comma. The first imgurl becomes "banners/lava_lift.png?2".
        catalogue += std::string(&g == kGames ? "" : ",\n") + "    {\"slotid\": \"" + g.slotid +
                     "\", \"adurl\": \"https://play.google.com/store/apps/details?id=" + g.package +
                     "\", \"imgurl\": \"" + file + "?" + std::to_string(g.version) + "\"}";
    }
    catalogue += "\n  ]\n}\n";
    std::ofstream(out / "1.json") << catalogue;
    return 0;
}
