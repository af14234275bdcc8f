#include <gtest/gtest.h>

#include <fmt/format.h>

#include "platform/core/asset_reader.h"
#include "platform/render/font_bank.h"
#include "platform/ui/localisation.h"

namespace engine {
namespace {

struct Text : ::testing::Test {
    static FontBank& fonts() {
        static FontBank bank;
        return bank;
    }
};

TEST_F(Text, WidthGrowsWithTextSizeAndWeight) {
    TextSize play = fonts().measure("Play", 32, false);
    EXPECT_GT(play.width, 40);
    EXPECT_LT(play.width, 120);
    EXPECT_GT(play.height, 32);
    EXPECT_GT(fonts().measure("Play now", 32, false).width, play.width);
    EXPECT_GT(fonts().measure("Play", 64, false).width, play.width * 1.8f);
    EXPECT_GT(fonts().measure("Play", 32, true).width, play.width);
    EXPECT_FLOAT_EQ(fonts().measure("", 32, false).width, 0);
}

TEST_F(Text, ColourTagsTakeNoSpaceAndUnknownTagsAreText) {
    EXPECT_FLOAT_EQ(fonts().measure("<color=red>Show: </color> 0", 24, false).width,
                    fonts().measure("Show:  0", 24, false).width);
    EXPECT_FLOAT_EQ(fonts().measure("<color=#FF7A00AA>x</color>", 24, false).width,
                    fonts().measure("x", 24, false).width);
    EXPECT_GT(fonts().measure("<blink>x", 24, false).width, fonts().measure("x", 24, false).width);
    EXPECT_GT(fonts().measure("<color=nope>x", 24, false).width, fonts().measure("x", 24, false).width);
}

TEST_F(Text, LinesBreakAtNewlinesAndWrapAtSpaces) {
    TextSize one = fonts().measure("fuel low", 20, false);
    TextSize two = fonts().measure("fuel\nlow", 20, false);
    EXPECT_FLOAT_EQ(two.height, one.height * 2);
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
    cmd.rect = {100, 50, 400, 60};
    cmd.text = "Garage <color=#E63946>locked</color>";
    cmd.fontPx = 30;
    cmd.color = {1, 1, 1, 0.5f};
    for (TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
        cmd.align = align;
        std::vector<GlyphQuad> quads;
        fonts().layout(cmd, quads);
        ASSERT_EQ(quads.size(), std::string("Garagelocked").size());
        float left = 1e9f, right = -1e9f;
        for (const auto& q : quads) {
            left = std::min(left, q.x0);
            right = std::max(right, q.x1);
            EXPECT_GT(q.y0, 50);
            EXPECT_LT(q.y1, 110);
        }
        float expected = align == TextAlign::Left    ? left - 100
                         : align == TextAlign::Right ? right - 500
                                                     : (left + right) / 2 - 300;
        EXPECT_NEAR(expected, 0, 4) << "alignment " << int(align);
        EXPECT_FLOAT_EQ(quads.front().color.g, 1);
        EXPECT_NEAR(quads.back().color.g, 0x39 / 255.0f, 1e-3f);
        EXPECT_FLOAT_EQ(quads.back().color.a, 0.5f);
    }
}

// Every character of every language's texts has its glyph in the atlas in both weights: none draws
// as a '?' box. The check itself tells a baked character from one outside the atlas.
TEST_F(Text, EveryCharacterOfEveryCatalogueHasItsGlyph) {
    EXPECT_EQ(fonts().missingGlyph("Łódź ŞİĞ Ёжик «…» – 12 500\u00A0m"), 0);
    EXPECT_EQ(fonts().missingGlyph("fire \u2713"), 0x2713);      // a check mark: not baked
    EXPECT_EQ(fonts().missingGlyph("\U0001F525 hot"), 0x1F525);  // four bytes of UTF-8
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

}  // namespace
}  // namespace engine
