/*
 * Checks that text measured by FontBank and text laid out by it agree. The tests call measure for
 * a width and height, or fill a Draw2D and call layout for one quad per drawn glyph, then compare
 * the numbers, so a failure points at sizes, wrapping, alignment, colours or atlas contents.
 * Simple checks share one bank through the fixture. Tests that watch an atlas being made or grown
 * build a bank of their own, because the shared one may already hold the letters.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/core/asset_reader.h"
#include "platform/render/font_bank.h"
#include "platform/ui/localisation.h"

namespace engine {
namespace {

// The bank is a function-local static: it is built on first use and kept until the process ends,
// so what one test puts in its atlases is still there for the next.
struct Text : ::testing::Test {
    static FontBank& fonts() {
        static FontBank bank;
        return bank;
    }
};

TEST_F(Text, WidthGrowsWithTextSizeAndWeight) {
    TextSize play = fonts().measure("Play", 32, false);
    // Loose bounds that survive a change of font: four letters between 40 and 120 px means 10 to
    // 30 px a letter.
    EXPECT_GT(play.width, 40);
    EXPECT_LT(play.width, 120);
    EXPECT_GT(play.height, 32);
    EXPECT_GT(fonts().measure("Play now", 32, false).width, play.width);
    // Twice the size should give about twice the width. The factor 1.8 leaves slack for rounding:
    // a width of 60 must pass 108, not reach exactly 120.
    EXPECT_GT(fonts().measure("Play", 64, false).width, play.width * 1.8f);
    EXPECT_GT(fonts().measure("Play", 32, true).width, play.width);
    EXPECT_FLOAT_EQ(fonts().measure("", 32, false).width, 0);
}

TEST_F(Text, ColourTagsTakeNoSpaceAndUnknownTagsAreText) {
    // Taking the tags out leaves "Show: " followed by " 0", hence the two spaces in the plain
    // text.
    EXPECT_FLOAT_EQ(fonts().measure("<color=red>Show: </color> 0", 24, false).width,
                    fonts().measure("Show:  0", 24, false).width);
    EXPECT_FLOAT_EQ(fonts().measure("<color=#FF7A00AA>x</color>", 24, false).width,
                    fonts().measure("x", 24, false).width);
    // A tag that isn't known is measured letter by letter, brackets included, so the text comes
    // out wider than the x alone.
    EXPECT_GT(fonts().measure("<blink>x", 24, false).width, fonts().measure("x", 24, false).width);
    // A known tag with a colour that can't be read counts as text too.
    EXPECT_GT(fonts().measure("<color=nope>x", 24, false).width, fonts().measure("x", 24, false).width);
}

TEST_F(Text, LinesBreakAtNewlinesAndWrapAtSpaces) {
    TextSize one = fonts().measure("fuel low", 20, false);
    TextSize two = fonts().measure("fuel\nlow", 20, false);
    // Lines are stacked with no extra gap, so the height is the line count times the height of one
    // line.
    EXPECT_FLOAT_EQ(two.height, one.height * 2);
    // The last argument is the width to wrap at; without it, as above, only newlines break a line.
    TextSize wrapped = fonts().measure("refill the tank before it runs dry", 20, false, 120);
    EXPECT_LE(wrapped.width, 120);
    EXPECT_GE(wrapped.height, one.height * 3);
    // A word longer than the width breaks between letters instead of leaving the rect.
    TextSize longWord = fonts().measure("extinguisher", 40, false, 100);
    EXPECT_LE(longWord.width, 100);
    EXPECT_GE(longWord.height, fonts().measure("e", 40, false).height * 2);
}

TEST_F(Text, LayoutPlacesGlyphsInsideTheRectAsAligned) {
    Draw2D cmd;
    cmd.kind = Draw2D::Kind::Text;
    // The rect spans x 100 to 500 and y 50 to 110, with its centre at x 300. The numbers below
    // come from these edges.
    cmd.rect = {100, 50, 400, 60};
    cmd.text = "Garage <color=#E63946>locked</color>";
    cmd.fontPx = 30;
    cmd.color = {1, 1, 1, 0.5f};
    for (TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
        cmd.align = align;
        std::vector<GlyphQuad> quads;
        fonts().layout(cmd, quads);
        // Neither the tags nor the space makes a quad, which leaves the 12 letters.
        ASSERT_EQ(quads.size(), std::string("Garagelocked").size());
        float left = 1e9f, right = -1e9f;
        for (const auto& q : quads) {
            left = std::min(left, q.x0);
            right = std::max(right, q.x1);
            EXPECT_GT(q.y0, 50);
            EXPECT_LT(q.y1, 110);
        }
        // The distance of the drawn text from the edge or centre it is aligned to. It may be a few
        // pixels off zero, since a glyph's shape doesn't fill its advance exactly.
        float expected = align == TextAlign::Left    ? left - 100
                         : align == TextAlign::Right ? right - 500
                                                     : (left + right) / 2 - 300;
        EXPECT_NEAR(expected, 0, 4) << "alignment " << int(align);
        EXPECT_FLOAT_EQ(quads.front().color.g, 1);
        // The last letter lies inside the tag, so its green is 0x39, or 57 / 255, about 0.224. The
        // tag gives no alpha, so the command's 0.5 still applies.
        EXPECT_NEAR(quads.back().color.g, 0x39 / 255.0f, 1e-3f);
        EXPECT_FLOAT_EQ(quads.back().color.a, 0.5f);
    }
}

// A text wrapped onto two lines breaks where they come out even: no word is left alone on the last.
TEST_F(Text, WrappedLinesComeOutEven) {
    Draw2D cmd;
    cmd.kind = Draw2D::Kind::Text;
    cmd.text = "Hold the down arrow to slow down or reverse.";
    cmd.fontPx = 24;
    const float whole = fonts().measure(cmd.text, 24, false).width;
    // At 85% of the full width the text needs exactly two lines. If 500 px were the whole, filling
    // the first line up to 425 would leave about 75 for the second, while an even break gives
    // about 250 each.
    cmd.rect = {0, 0, whole * 0.85f, 100};
    ASSERT_EQ(fonts().measure(cmd.text, 24, false, cmd.rect.w).height, fonts().measure("x", 24, false).height * 2);
    std::vector<GlyphQuad> quads;
    fonts().layout(cmd, quads);
    // Glyphs come line by line; a line starts where the pen goes back to the left.
    std::vector<std::pair<float, float>> lines;  // each line's leftmost and rightmost edge
    for (size_t i = 0; i < quads.size(); ++i) {
        // Within a line each glyph starts to the right of the one before, so a smaller x0 opens a
        // new entry, which the next line then widens.
        if (i == 0 || quads[i].x0 < quads[i - 1].x0) lines.emplace_back(quads[i].x0, quads[i].x1);
        lines.back() = {std::min(lines.back().first, quads[i].x0), std::max(lines.back().second, quads[i].x1)};
    }
    ASSERT_EQ(lines.size(), 2u);
    const float first = lines[0].second - lines[0].first;
    const float second = lines[1].second - lines[1].first;
    // Lines of 260 and 240 differ by 20, under the limit of 78; lines of 425 and 75 differ by 350,
    // over their limit of 127.5.
    EXPECT_LT(std::abs(first - second), 0.3f * std::max(first, second)) << first << " and " << second;
}

// Every character of every language's texts has its glyph in the atlas in both weights: none draws
// as a '?' box. The check itself tells a baked character from one outside the atlas.
TEST_F(Text, EveryCharacterOfEveryCatalogueHasItsGlyph) {
    // The result is the code point of a character that has no glyph, or 0 when none is missing.
    EXPECT_EQ(fonts().missingGlyph("Łódź ŞİĞ Ёжик «…» – 12 500\u00A0m"), 0);
    EXPECT_EQ(fonts().missingGlyph("fire \u2713"), 0x2713);      // a check mark: not baked
    EXPECT_EQ(fonts().missingGlyph("\U0001F525 hot"), 0x1F525);  // four bytes of UTF-8
    // Language 0 is English, the source of the texts, so the catalogues start at 1.
    for (size_t i = 1; i < languages().size(); ++i) {
        const char* code = languages()[i].code;
        auto po = readAsset(assetPath(fmt::format("lang/{}.po", code)));
        ASSERT_TRUE(po) << code;
        std::string error;
        auto catalogue = Catalogue::parsePo(*po, &error);
        ASSERT_TRUE(catalogue) << code << ": " << error;
        for (const auto& [english, translated] : catalogue->entries())
            for (const std::string& text : {english, translated})
                EXPECT_EQ(fonts().missingGlyph(text), 0)
                    << code << ": U+" << std::hex << fonts().missingGlyph(text) << " in \"" << text << "\"";
    }
}

// A size's atlas starts with Latin text and takes in accented or Cyrillic letters the first time a
// text needs them; measuring draws nothing and agrees with the drawn glyphs before and after.
TEST_F(Text, AtlasTakesInLettersAsTextsNeedThem) {
    for (const char* text : {"Zażółć gęślą", "Пожарная"}) {
        FontBank bank;  // fresh atlases
        // Measured before anything is drawn, while the atlas can't yet hold these letters.
        const float width = bank.measure(text, 37, false).width;
        Draw2D cmd;
        cmd.kind = Draw2D::Kind::Text;
        cmd.rect = {0, 0, 1000, 100};
        cmd.fontPx = 37;
        cmd.align = TextAlign::Left;
        auto draw = [&](const char* t, std::vector<GlyphQuad>& quads) {
            cmd.text = t;
            quads.clear();
            return bank.layout(cmd, quads);
        };
        std::vector<GlyphQuad> latin, question, accented;
        const int key = draw("Play", latin);
        // Kept as a number because the atlas changes when the accented text is drawn.
        const int latinRevision = bank.atlas(key).revision;
        draw("?", question);
        EXPECT_EQ(draw(text, accented), key) << "one atlas per size";
        EXPECT_GT(bank.atlas(key).revision, latinRevision) << text << ": new letters reach the GL side";
        ASSERT_FALSE(accented.empty());
        for (const GlyphQuad& q : accented) {
            EXPECT_FALSE(q.s0 == question[0].s0 && q.t0 == question[0].t0) << text << ": drawn as '?'";
            // Texture coordinates are fractions of the atlas size, so more than 1 would lie
            // outside it.
            EXPECT_LE(q.s1, 1);
            EXPECT_LE(q.t1, 1);
        }
        // The text starts at x 0, so the right edge of its last glyph can be compared with the
        // width directly.
        EXPECT_NEAR(accented.back().x1, width, 4) << text << ": the measured width is the drawn one";
        EXPECT_FLOAT_EQ(bank.measure(text, 37, false).width, width);
        draw("Play", latin);
        EXPECT_EQ(latin.size(), 4u) << "Latin letters stay in the grown atlas";
    }
}

// Each case has its own size and weight, so each layout adds one atlas and the bank ends with
// four. Measuring must leave the count as it was.
TEST_F(Text, MeasuringRasterisesNothingAndAdvancesAsDrawingDoes) {
    FontBank bank;
    struct Case {
        const char* glyph;
        float px;
        bool bold;
    };
    // Both sides of the oversampling threshold (28 px), Latin, Latin Extended-A and Cyrillic.
    const Case cases[] = {{"W", 12, false}, {"W", 27, true}, {"\u0142", 28, false}, {"\u0416", 64, true}};
    for (const Case& c : cases) {
        const std::string one = c.glyph, three = one + one + one;
        const int atlases = bank.atlasCount();
        // Three letters less two leaves one advance; anything added at the ends of the text
        // cancels out.
        const float advance =
            bank.measure(three, c.px, c.bold).width - bank.measure(one + one, c.px, c.bold).width;
        EXPECT_EQ(bank.atlasCount(), atlases) << c.glyph << " " << c.px;

        Draw2D cmd;
        cmd.kind = Draw2D::Kind::Text;
        cmd.rect = {0, 0, 1000, 100};
        cmd.text = three;
        cmd.fontPx = c.px;
        cmd.bold = c.bold;
        std::vector<GlyphQuad> quads;
        bank.layout(cmd, quads);
        ASSERT_EQ(quads.size(), 3u);
        // Equal letters have the same offset from the pen, so the distance between their left
        // edges is the advance.
        EXPECT_NEAR(quads[2].x0 - quads[1].x0, advance, 1e-3f) << c.glyph << " " << c.px;
        // From the first left edge to the third is two advances; one more makes the full width of
        // three letters.
        EXPECT_NEAR(bank.measure(three, c.px, c.bold).width, quads[2].x0 - quads[0].x0 + advance, 1e-2f);
    }
    EXPECT_EQ(bank.atlasCount(), int(std::size(cases)));
}

}  // namespace
}  // namespace engine
