/*
 * Draws icons from geometry: a name picks a shape, which is a yes-or-no test on points of the unit
 * square, and sampling that test over a pixel grid gives coverage bytes that become the alpha of a
 * white picture. Small builders make the basic tests, and others turn, join, cut or limit them. An
 * unknown name gives an empty shape, then empty coverage, then a null picture, so failure passes
 * down the chain by itself.
 */
#include "platform/ui/icons.h"

#include <cmath>
#include <functional>
#include <numbers>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace engine {

namespace {

// Shapes are tests on a point in the unit square (x right, y down, centre 0.5, 0.5).
using Shape = std::function<bool(Vec2)>;

// Positive degrees turn clockwise on the screen because y runs down: (0.12, 0.5) turned by 90
// lands on (0.5, 0.12).
Vec2 rotated(Vec2 p, float degrees) {
    float a = degrees * std::numbers::pi_v<float> / 180, c = std::cos(a), s = std::sin(a);
    Vec2 d = p - Vec2(0.5f);
    return Vec2(0.5f) + Vec2(c * d.x - s * d.y, s * d.x + c * d.y);
}

Shape box(float x0, float y0, float x1, float y1) {
    return [=](Vec2 p) { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; };
}
Shape disc(Vec2 c, float r) {
    return [=](Vec2 p) { return glm::distance(p, c) <= r; };
}
Shape ring(Vec2 c, float inner, float outer) {
    return [=](Vec2 p) {
        float d = glm::distance(p, c);
        return d >= inner && d <= outer;
    };
}
// Points on the left of every edge of a clockwise polygon (in y-down space).
Shape polygon(std::vector<Vec2> pts) {
    return [pts = std::move(pts)](Vec2 p) {
        for (size_t i = 0; i < pts.size(); ++i) {
            Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
            // The cross product is negative outside an edge and zero on it, so the border counts
            // as inside. This holds only for convex outlines listed clockwise; the reverse order
            // would leave the inside empty.
            if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < 0) return false;
        }
        return true;
    };
}
// The tested point is turned back rather than the shape forward, which makes the shape appear
// turned clockwise by the given degrees.
Shape turned(Shape s, float degrees) {
    return [=](Vec2 p) { return s(rotated(p, -degrees)); };
}
// A bar from a to b, w wide.
Shape bar(Vec2 a, Vec2 b, float w) {
    return [=](Vec2 p) {
        Vec2 ab = b - a;
        // The nearest place on the segment, 0 at a and 1 at b. Clamping gives the bar round ends
        // that reach w / 2 beyond both points. The two points must differ, since their squared
        // distance is the divisor.
        float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        return glm::distance(p, a + ab * t) <= w / 2;
    };
}
Shape sector(Shape s, Vec2 c, float fromDeg, float toDeg) {
    return [=](Vec2 p) {
        // Angles run from -180 to 180 with 0 to the right, 90 down and -90 up, so -180 to 0 is the
        // upper half. A range cannot cross the left side, where the angle jumps from 180 to -180.
        float a = std::atan2(p.y - c.y, p.x - c.x) * 180 / std::numbers::pi_v<float>;
        return a >= fromDeg && a <= toDeg && s(p);
    };
}
Shape any(std::vector<Shape> parts) {
    return [parts = std::move(parts)](Vec2 p) {
        for (auto& s : parts)
            if (s(p)) return true;
        return false;
    };
}
Shape minus(Shape a, Shape b) {
    return [=](Vec2 p) { return a(p) && !b(p); };
}

Shape arrowLeft() {
    // The head ends at x 0.45 and the shaft starts at 0.4, an overlap that leaves no seam between
    // them.
    return any({polygon({{0.12f, 0.5f}, {0.45f, 0.17f}, {0.45f, 0.83f}}), box(0.4f, 0.41f, 0.86f, 0.59f)});
}
Shape speakerBody() {
    return any({box(0.14f, 0.38f, 0.32f, 0.62f),
                polygon({{0.3f, 0.38f}, {0.52f, 0.18f}, {0.52f, 0.82f}, {0.3f, 0.62f}})});
}

// A name added here belongs in iconNames as well, since that list is kept by hand. An unknown name
// returns an empty function, which callers must test before calling it.
Shape shapeFor(std::string_view name) {
    const Vec2 c(0.5f);
    if (name == "speaker")
        return any({speakerBody(), sector(ring({0.5f, 0.5f}, 0.14f, 0.2f), c, -50, 50),
                    sector(ring({0.5f, 0.5f}, 0.28f, 0.34f), c, -50, 50)});
    if (name == "speakerOff")
        return any({speakerBody(), bar({0.62f, 0.36f}, {0.88f, 0.64f}, 0.07f),
                    bar({0.62f, 0.64f}, {0.88f, 0.36f}, 0.07f)});
    if (name == "back" || name == "left") return arrowLeft();
    // The left arrow turned clockwise: 90 points up, 180 right and 270 down.
    if (name == "up") return turned(arrowLeft(), 90);
    if (name == "right") return turned(arrowLeft(), 180);
    if (name == "down") return turned(arrowLeft(), 270);
    if (name == "gear") {
        std::vector<Shape> parts{ring(c, 0.14f, 0.32f)};
        // Eight teeth, 45 degrees apart. Each reaches in to 0.25 from the centre, inside the
        // ring's outer radius of 0.32, so it joins the ring.
        for (int i = 0; i < 8; ++i) parts.push_back(turned(box(0.43f, 0.08f, 0.57f, 0.25f), i * 45.0f));
        return minus(any(std::move(parts)), disc(c, 0.12f));
    }
    // Cutting a ring rather than a disc leaves a solid lens of radius 0.1 with a clear band around
    // it.
    if (name == "camera")
        return minus(any({box(0.1f, 0.3f, 0.9f, 0.78f), box(0.36f, 0.2f, 0.64f, 0.32f)}),
                     ring({0.5f, 0.54f}, 0.1f, 0.16f));
    if (name == "pause") return any({box(0.26f, 0.2f, 0.42f, 0.8f), box(0.58f, 0.2f, 0.74f, 0.8f)});
    if (name == "play") return polygon({{0.3f, 0.18f}, {0.8f, 0.5f}, {0.3f, 0.82f}});
    if (name == "home")
        return minus(
            any({polygon({{0.5f, 0.12f}, {0.9f, 0.5f}, {0.1f, 0.5f}}), box(0.22f, 0.48f, 0.78f, 0.88f)}),
            box(0.42f, 0.62f, 0.58f, 0.88f));
    // The keyhole is cut from the body alone, before the parts are joined. The two small boxes
    // carry the ends of the half ring, x 0.27 to 0.35 and 0.65 to 0.73, down into the body, whose
    // top is at 0.45.
    if (name == "lock")
        return any({minus(box(0.22f, 0.45f, 0.78f, 0.88f), box(0.47f, 0.58f, 0.53f, 0.74f)),
                    sector(ring({0.5f, 0.45f}, 0.15f, 0.23f), {0.5f, 0.45f}, -180, 0),
                    box(0.27f, 0.4f, 0.35f, 0.46f), box(0.65f, 0.4f, 0.73f, 0.46f)});
    if (name == "coin") return any({ring(c, 0.32f, 0.4f), disc(c, 0.24f)});
    if (name == "star") {
        std::vector<Shape> parts;
        Vec2 top(0.5f, 0.1f), inner1 = rotated(Vec2(0.5f, 0.34f), 36),
                              inner2 = rotated(Vec2(0.5f, 0.34f), -36);
        // Each point is a kite from the centre. Its inner corners lie 36 degrees to either side,
        // so kites 72 degrees apart share them.
        for (int i = 0; i < 5; ++i) parts.push_back(turned(polygon({top, inner1, c, inner2}), i * 72.0f));
        // The inner corners are 0.16 from the centre, so a disc of 0.17 covers the seams between
        // the kites.
        parts.push_back(disc(c, 0.17f));
        return any(std::move(parts));
    }
    if (name == "close")
        return any({bar({0.2f, 0.2f}, {0.8f, 0.8f}, 0.14f), bar({0.2f, 0.8f}, {0.8f, 0.2f}, 0.14f)});
    if (name == "check")
        return any({bar({0.16f, 0.52f}, {0.4f, 0.76f}, 0.14f), bar({0.4f, 0.76f}, {0.84f, 0.26f}, 0.14f)});
    if (name == "video")
        return any(
            {box(0.08f, 0.28f, 0.66f, 0.72f), polygon({{0.64f, 0.5f}, {0.92f, 0.28f}, {0.92f, 0.72f}})});
    if (name == "flame")
        // A tongue of fire with two flicks, its heart cut out.
        return minus(
            any({disc({0.5f, 0.66f}, 0.25f), polygon({{0.5f, 0.06f}, {0.74f, 0.58f}, {0.26f, 0.58f}}),
                 polygon({{0.2f, 0.3f}, {0.42f, 0.52f}, {0.26f, 0.66f}}),
                 polygon({{0.8f, 0.3f}, {0.74f, 0.66f}, {0.58f, 0.52f}})}),
            any({disc({0.5f, 0.76f}, 0.1f), polygon({{0.5f, 0.46f}, {0.59f, 0.72f}, {0.41f, 0.72f}})}));
    // The discs at the shoulders round the upper corners of the wide box, which itself starts only
    // at their centre height, 0.56.
    if (name == "person")
        return any({disc({0.5f, 0.24f}, 0.14f), disc({0.36f, 0.56f}, 0.1f), disc({0.64f, 0.56f}, 0.1f),
                    box(0.36f, 0.46f, 0.64f, 0.9f), box(0.26f, 0.56f, 0.74f, 0.9f)});
    if (name == "flag")
        return any({bar({0.26f, 0.1f}, {0.26f, 0.9f}, 0.09f),
                    polygon({{0.29f, 0.12f}, {0.84f, 0.3f}, {0.29f, 0.5f}})});
    if (name == "warning")
        return minus(polygon({{0.5f, 0.08f}, {0.94f, 0.88f}, {0.06f, 0.88f}}),
                     any({bar({0.5f, 0.36f}, {0.5f, 0.6f}, 0.11f), disc({0.5f, 0.74f}, 0.06f)}));
    // The dome's radius of 0.26 about x 0.5 spans 0.24 to 0.76, exactly the width of the box below
    // it.
    if (name == "bell")
        return any({sector(disc({0.5f, 0.44f}, 0.26f), {0.5f, 0.44f}, -180, 0),
                    box(0.24f, 0.44f, 0.76f, 0.7f), box(0.14f, 0.68f, 0.86f, 0.77f),
                    disc({0.5f, 0.84f}, 0.08f), disc({0.5f, 0.15f}, 0.06f)});
    if (name == "siren")
        // A beacon on its base, with three rays.
        return any({sector(disc({0.5f, 0.64f}, 0.24f), {0.5f, 0.64f}, -180, 0),
                    box(0.18f, 0.64f, 0.82f, 0.8f), bar({0.5f, 0.08f}, {0.5f, 0.24f}, 0.08f),
                    bar({0.12f, 0.26f}, {0.24f, 0.36f}, 0.08f), bar({0.88f, 0.26f}, {0.76f, 0.36f}, 0.08f)});
    if (name == "fuel")
        // A pump with its window and hose.
        return any({minus(box(0.18f, 0.14f, 0.6f, 0.9f), box(0.26f, 0.22f, 0.52f, 0.42f)),
                    bar({0.6f, 0.34f}, {0.78f, 0.46f}, 0.07f), bar({0.78f, 0.46f}, {0.78f, 0.74f}, 0.07f),
                    bar({0.78f, 0.74f}, {0.66f, 0.74f}, 0.07f)});
    // The arc leaves a gap of 60 degrees on the left, from 150 round to -150.
    if (name == "refresh")
        return any({sector(ring(c, 0.24f, 0.34f), c, -150, 150),
                    polygon({{0.5f, 0.06f}, {0.72f, 0.22f}, {0.5f, 0.38f}})});
    return {};
}

}  // namespace

const std::vector<std::string>& iconNames() {
    static const std::vector<std::string> names{
        "speaker", "speakerOff", "back",   "left", "right",   "up",   "down",  "gear",  "camera",
        "pause",   "play",       "home",   "lock", "coin",    "star", "close", "check", "video",
        "refresh", "flame",      "person", "flag", "warning", "bell", "siren", "fuel"};
    return names;
}

std::vector<uint8_t> drawIconCoverage(std::string_view name, int size) {
    Shape shape = shapeFor(name);
    if (!shape || size <= 0) return {};
    // The cast comes first so that the product is worked out as size_t and not as int. Rows run
    // from the top, as y does in the shapes.
    std::vector<uint8_t> coverage(size_t(size) * size);
    // Four by four samples a pixel smooth the edges.
    constexpr int kSamples = 4;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples sit at the middle of each sixteenth of the pixel: in pixel 0 they are at
            // 0.125, 0.375, 0.625 and 0.875, divided by size to reach the unit square.
            int inside = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    inside +=
                        shape(Vec2((x + (sx + 0.5f) / kSamples) / size, (y + (sy + 0.5f) / kSamples) / size));
            // Multiplying before dividing keeps the steps: 8 of 16 samples give 127, and all 16
            // give 255.
            coverage[size_t(y) * size + x] = uint8_t(inside * 255 / (kSamples * kSamples));
        }
    return coverage;
}

ImagePtr iconImage(const std::vector<uint8_t>& coverage, int size) {
    // Also catches the empty coverage of an unknown name, which is how drawIcon comes to return
    // null.
    if (size <= 0 || coverage.size() != size_t(size) * size) return nullptr;
    auto img = std::make_shared<Image>();
    img->width = img->height = size;
    // Colour stays white even where the alpha is 0, so edge pixels carry no dark tint; only the
    // alpha is then replaced.
    img->rgba.assign(coverage.size() * 4, 255);
    for (size_t i = 0; i < coverage.size(); ++i) img->rgba[i * 4 + 3] = coverage[i];
    return img;
}

ImagePtr drawIcon(std::string_view name, int size) {
    return iconImage(drawIconCoverage(name, size), size);
}

void UiIcon::describe(TypeInfo<UiIcon>& t) {
    t.field("icon", &UiIcon::icon);
    t.field("color", &UiIcon::color);
    t.field("raycastTarget", &UiIcon::raycastTarget);
}

void UiIcon::start() {
    // Builds the shape only to learn whether the name is known. An empty name is reported too, and
    // the component stays as it is.
    if (!shapeFor(icon)) Log::error("UiIcon on '" + gameObject().path() + "': no icon named '" + icon + "'");
}

}  // namespace engine
