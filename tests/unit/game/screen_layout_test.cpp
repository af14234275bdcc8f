#include "screen_walker.h"

using namespace engine;

namespace {

using game_test::ScreenView;
using game_test::TouchArea;

// Rectangles that share more than an edge (half a pixel of rounding is not an overlap).
bool overlap(const Rect2& a, const Rect2& b) {
    const float e = 0.5f;
    return a.x + e < b.x + b.w && b.x + e < a.x + a.w && a.y + e < b.y + b.h && b.y + e < a.y + a.h;
}

using ScreenLayout = game_test::ScreenWalker;

TEST_F(ScreenLayout, NoControlOverlapsAnotherOrLiesUnderTheAdBanner) {
    walk([](const ScreenView& v) {
        for (size_t i = 0; i < v.areas.size(); ++i)
            for (size_t j = i + 1; j < v.areas.size(); ++j) {
                const TouchArea &a = v.areas[i], &b = v.areas[j];
                if (a.banner && b.banner) continue;
                EXPECT_FALSE(overlap(a.rect, b.rect)) << v.screen << ": " << a.name << " and " << b.name;
            }
    });
}

}  // namespace
