#include <gtest/gtest.h>

#include "platform/render/font_bank.h"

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

// A size's atlas starts with Latin text and takes in accented or Cyrillic letters the first time a
// text needs them; measuring draws nothing and agrees with the drawn glyphs before and after.
TEST_F(Text, AtlasTakesInLettersAsTextsNeedThem) {
    for (const char* text : {"Zażółć gęślą", "Пожарная"}) {
        FontBank bank;  // fresh atlases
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
        const int latinRevision = bank.atlas(key).revision;
        draw("?", question);
        EXPECT_EQ(draw(text, accented), key) << "one atlas per size";
        EXPECT_GT(bank.atlas(key).revision, latinRevision) << text << ": new letters reach the GL side";
        ASSERT_FALSE(accented.empty());
        for (const GlyphQuad& q : accented) {
            EXPECT_FALSE(q.s0 == question[0].s0 && q.t0 == question[0].t0) << text << ": drawn as '?'";
            EXPECT_LE(q.s1, 1);
            EXPECT_LE(q.t1, 1);
        }
        EXPECT_NEAR(accented.back().x1, width, 4) << text << ": the measured width is the drawn one";
        EXPECT_FLOAT_EQ(bank.measure(text, 37, false).width, width);
        draw("Play", latin);
        EXPECT_EQ(latin.size(), 4u) << "Latin letters stay in the grown atlas";
    }
}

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
        EXPECT_NEAR(quads[2].x0 - quads[1].x0, advance, 1e-3f) << c.glyph << " " << c.px;
        EXPECT_NEAR(bank.measure(three, c.px, c.bold).width, quads[2].x0 - quads[0].x0 + advance, 1e-2f);
    }
    EXPECT_EQ(bank.atlasCount(), int(std::size(cases)));
}

}  // namespace
}  // namespace engine
