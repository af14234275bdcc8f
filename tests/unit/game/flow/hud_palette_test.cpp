// The colours of the driving display and its screens that tell things apart stay apart for players
// with the two common red-green colour blindnesses, read from where the game takes them (the scene,
// and the code that colours the mission pointer and the end window).
#include <fmt/format.h>

#include <array>
#include <cmath>
#include <numbers>

#include "game/flow/canvas_handler.h"
#include "game/missions/EndWindowRewards.h"
#include "game/missions/TargetArrow.h"
#include "game/world/FillTint.h"
#include "platform/ui/graphics.h"
#include "scene_fixture.h"

using namespace engine;

namespace {

using Mat3 = std::array<std::array<double, 3>, 3>;

// What the eye sees of a linear RGB colour: Machado, Oliveira and Fernandes (2009), severity 1.
struct Vision {
    const char* name;
    Mat3 m;
};
const Vision kVisions[] = {
    {"normal vision", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
};

// A CIEDE2000 difference of 1 is about the smallest step seen side by side. These marks are seen one
// at a time, on a phone, in daylight, where colours need to be named apart: from about 10 they read
// as different colours; 12 leaves room for screens that show colours less well.
constexpr double kApart = 12;

struct Lab {
    double L, a, b;
};

double linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// An sRGB colour as seen with `vision`, in CIELAB under D65 (its alpha left out: these are read on
// the card or the city behind them, much as drawn).
Lab seen(const Color& colour, const Vision& vision) {
    const double rgb[3] = {linear(colour.r), linear(colour.g), linear(colour.b)};
    double v[3];
    for (int i = 0; i < 3; ++i)
        v[i] = std::clamp(vision.m[i][0] * rgb[0] + vision.m[i][1] * rgb[1] + vision.m[i][2] * rgb[2], 0.0, 1.0);
    const double x = (0.4124564 * v[0] + 0.3575761 * v[1] + 0.1804375 * v[2]) / 0.95047;
    const double y = 0.2126729 * v[0] + 0.7151522 * v[1] + 0.0721750 * v[2];
    const double z = (0.0193339 * v[0] + 0.1191920 * v[1] + 0.9503041 * v[2]) / 1.08883;
    auto f = [](double t) {
        constexpr double d = 6.0 / 29;
        return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29;
    };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double deltaE2000(const Lab& p, const Lab& q) {
    auto rad = [](double deg) { return deg * std::numbers::pi / 180; };
    auto deg = [](double r) { return r * 180 / std::numbers::pi; };
    auto pow7 = [](double v) { return std::pow(v, 7); };
    const double cBar = (std::hypot(p.a, p.b) + std::hypot(q.a, q.b)) / 2;
    const double g = 0.5 * (1 - std::sqrt(pow7(cBar) / (pow7(cBar) + pow7(25))));
    const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    const double c1 = std::hypot(a1, p.b), c2 = std::hypot(a2, q.b);
    auto hue = [&](double a, double b) { return a == 0 && b == 0 ? 0 : std::fmod(deg(std::atan2(b, a)) + 360, 360); };
    const double h1 = hue(a1, p.b), h2 = hue(a2, q.b);
    double dh = 0;
    if (c1 * c2 != 0) dh = h2 - h1 > 180 ? h2 - h1 - 360 : h2 - h1 < -180 ? h2 - h1 + 360 : h2 - h1;
    const double dL = q.L - p.L, dC = c2 - c1, dH = 2 * std::sqrt(c1 * c2) * std::sin(rad(dh / 2));
    const double lBar = (p.L + q.L) / 2, cBarP = (c1 + c2) / 2;
    double hBar = h1 + h2;
    if (c1 * c2 != 0) hBar = std::abs(h1 - h2) <= 180 ? hBar / 2 : hBar < 360 ? (hBar + 360) / 2 : (hBar - 360) / 2;
    const double t = 1 - 0.17 * std::cos(rad(hBar - 30)) + 0.24 * std::cos(rad(2 * hBar)) +
                     0.32 * std::cos(rad(3 * hBar + 6)) - 0.20 * std::cos(rad(4 * hBar - 63));
    const double turn = 30 * std::exp(-std::pow((hBar - 275) / 25, 2));
    const double rC = 2 * std::sqrt(pow7(cBarP) / (pow7(cBarP) + pow7(25)));
    const double sL = 1 + 0.015 * std::pow(lBar - 50, 2) / std::sqrt(20 + std::pow(lBar - 50, 2));
    const double sC = 1 + 0.045 * cBarP, sH = 1 + 0.015 * cBarP * t;
    const double rT = -std::sin(rad(2 * turn)) * rC;
    return std::sqrt(std::pow(dL / sL, 2) + std::pow(dC / sC, 2) + std::pow(dH / sH, 2) + rT * (dC / sC) * (dH / sH));
}

std::string hex(const Color& c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return fmt::format("#{:02X}{:02X}{:02X}", byte(c.r), byte(c.g), byte(c.b));
}

// Sharma, Wu and Dalal's reference pairs for the formula, from its hue wrap to near-black.
TEST(ColourDistance, MatchesTheReferencePairsOfTheFormula) {
    struct Case {
        Lab p, q;
        double expected;
    };
    const Case cases[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, 0, 0}, {50, -1, 2}, 2.3669},
        {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(deltaE2000(c.p, c.q), c.expected, 1e-4) << c.p.L << " " << c.p.a << " " << c.p.b;
        EXPECT_NEAR(deltaE2000(c.q, c.p), c.expected, 1e-4) << "either way round";
    }
}

struct HudPalette : game_test::GameplayScene {
    Color imageColour(const char* path) {
        GameObject* go = game->find(path);
        EXPECT_TRUE(go) << path;
        return go ? go->getComponent<UiImage>()->color : Color{};
    }
};

TEST_F(HudPalette, ColoursThatTellThingsApartStayApartWithProtanopiaAndDeuteranopia) {
    canvas_handler* ch = canvas_handler::instance.get();
    const FillTint* fuel = ch->fuel().fill_Image->gameObject().getComponent<FillTint>();
    ASSERT_TRUE(fuel);
    using Kind = TargetArrow::Kind;
    struct Named {
        const char* name;
        Color colour;
    };
    const Named fire{"fire target", TargetArrow::lookOf(Kind::Fire).color};
    const Named pickUp{"pick-up target", TargetArrow::lookOf(Kind::PickUp).color};
    const Named dropOff{"drop-off target", TargetArrow::lookOf(Kind::DropOff).color};
    const std::pair<Named, Named> pairs[] = {
        {{"full fuel gauge", fuel->high}, {"low fuel gauge", fuel->low}},
        {fire, pickUp},
        {fire, dropOff},
        {pickUp, dropOff},
        {{"won mission", EndWindowRewards::lookOf(true).color}, {"lost mission", EndWindowRewards::lookOf(false).color}},
        {{"GO", imageColour("Canvas/mission_Assign_panel/Card/GO")},
         {"NO THANKS", imageColour("Canvas/mission_Assign_panel/Card/Abort")}},
        {{"accelerator", imageColour("Canvas/GamePlay/mobile_controls/RightControls/Accelerate")},
         {"hand brake", imageColour("Canvas/GamePlay/mobile_controls/RightControls/HandBrake")}},
    };
    for (const Vision& vision : kVisions)
        for (const auto& [a, b] : pairs) {
            const double d = deltaE2000(seen(a.colour, vision), seen(b.colour, vision));
            EXPECT_GE(d, kApart) << fmt::format("{}: the {} ({}) and the {} ({}) are only {:.1f} apart", vision.name,
                                                a.name, hex(a.colour), b.name, hex(b.colour), d);
        }
}

}  // namespace
