// The UI test scene through a real window and GL context (Xvfb in CI), checked by content regions:
// each element must change the picture where it is drawn, the half-filled bar must stop at half its
// width, and the OpenGL ES 3.0 context must show the same content as desktop GL.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "app/platform_setup.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"
#include "platform/render/window.h"

namespace engine {
namespace {

// Alpha is left out, so the comparisons built on this type look at colour alone.
struct Pixel {
    int r, g, b;
};

// Rows are packed without padding, four bytes to a pixel: (200, 150) in a picture 1280 wide starts
// at byte (150 * 1280 + 200) * 4 = 768800. The caller must keep x and y inside the picture.
Pixel at(const Image& img, int x, int y) {
    const uint8_t* p = img.rgba.data() + (size_t(y) * img.width + x) * 4;
    return {p[0], p[1], p[2]};
}

// Ranges from 0 for equal colours to 765 for black against white. The tests use it with tolerances
// of about 20 to 60 to absorb rounding, smoothing and light.
int difference(Pixel a, Pixel b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Adding 0.5 before the cut to int rounds to the nearest level: 0.14 * 255 = 35.7 becomes 36, not
// 35. Components are expected in 0..1, and since alpha is dropped the result matches the screen
// only for opaque colours.
Pixel pixelOf(const Rgba& c) {
    return {int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f)};
}

// Share of the rect's pixels that differ clearly between two pictures.
double changedShare(const Image& a, const Image& b, Rect2 r) {
    int changed = 0, total = 0;
    // The right and bottom edges are excluded, so a 600 by 70 rect counts 42000 pixels. The rect
    // has to lie within both pictures, which may differ in width because at() uses the width of
    // the one it is given.
    for (int y = int(r.y); y < int(r.y + r.h); ++y)
        for (int x = int(r.x); x < int(r.x + r.w); ++x, ++total)
            if (difference(at(a, x, y), at(b, x, y)) > 30) ++changed;
    // An empty rect gives 0, which reads as "nothing changed", instead of dividing by zero.
    return total ? double(changed) / total : 0;
}

// Where the scene's elements are, in window pixels.
const Rect2 kPanel{340, 150, 600, 420};
const Rect2 kTitle{340, 170, 600, 70};
const Rect2 kBar{440, 270, 400, 36};
// Twice the size of the 64 by 64 texture drawn here, so a texel covers 2 by 2 pixels.
const Rect2 kImage{440, 340, 128, 128};
const Rect2 kMap{1040, 40, 200, 200};
const Rect2 kGauge{860, 340, 40, 128};   // vertical fill, half
const Rect2 kDial{1100, 560, 120, 120};  // radial fill, a quarter
const Rgba kBarBack{0.1f, 0.1f, 0.14f, 1};
const Rgba kBarFill = {0x57 / 255.0f, 0xCC / 255.0f, 0x99 / 255.0f, 1};

// Filled once by renderUiScene(). If no window could be made the pictures stay empty, which the
// size check in the fixture's SetUp() turns into a failure before a test reads pixels.
struct Shots {
    Image background;  // the 3-D view alone
    Image ui;          // with the 2-D layer over it
    std::vector<Image> later;  // the same frame drawn again and again, time standing still
    RenderStats stats;
    std::string glVersion;
};

Draw2D rect(Rect2 r, Rgba color, float radius = 0) {
    Draw2D d;
    d.rect = r;
    d.color = color;
    d.cornerRadius = radius;
    return d;
}

Draw2D text(Rect2 r, std::string s, float px, bool bold, TextAlign align = TextAlign::Center) {
    Draw2D d;
    d.kind = Draw2D::Kind::Text;
    d.rect = r;
    d.text = std::move(s);
    d.fontPx = px;
    d.bold = bold;
    d.align = align;
    return d;
}

Draw2D image(Rect2 r, TextureId t) {
    Draw2D d;
    d.kind = Draw2D::Kind::Image;
    d.rect = r;
    d.texture = t;
    return d;
}

// A fixed street with no randomness, so two contexts or two frames can be compared pixel by pixel.
// The UI scene and several of the Frames tests share it, and their sample points depend on these
// positions.
void buildCity(Engine& engine) {
    auto add = [&](const char* name, PrimitiveShape shape, Vec3 p, Vec3 s, const char* hex,
                   Surface surface = Surface::Standard) {
        GameObject* go = engine.createObject(name);
        go->transform().setPosition(p);
        go->transform().setLocalScale(s);
        auto* r = go->addComponent<MeshRenderer>();
        r->setMesh(shape);
        r->color = Color::hex(hex);
        r->surface = surface;
    };
    add("Grass", PrimitiveShape::Plane, {0, 0, 0}, {60, 1, 60}, "#6DBE45");
    add("Road", PrimitiveShape::Box, {0, 0.01f, 20}, {12, 0.02f, 400}, "#3B3F46");
    for (int i = 0; i < 8; ++i) {
        const char* colours[] = {"#F2C57C", "#E8A87C", "#D5E1A3", "#A8DADC", "#B8B8D1", "#F4A6A6"};
        // The remainder scatters the heights between 12 and 36 in a repeatable way: i = 0, 1, 2,
        // 3, 4 give 12, 24, 36, 18, 30, and then the pattern starts again.
        float height = 12.0f + float((i * 7) % 5) * 6;
        float side = i % 2 ? 1.0f : -1.0f;
        // Integer division pairs the buildings: i = 2 stands on the left and 3 on the right, both
        // at z = 40. Centred at x = 22 and 20 wide, they leave 12 free on either side of the
        // middle for the road. Half the height as y puts the base on the ground.
        add("Building", PrimitiveShape::Box, {side * 22, height / 2, 10.0f + float(i / 2) * 30},
            {20, height, 20}, colours[i % 6], Surface::Building);
    }
    add("Truck", PrimitiveShape::Box, {0, 1.2f, 2}, {2.5f, 2, 6}, "#E63946");
    add("Ladder", PrimitiveShape::Box, {0, 2.4f, 2}, {0.8f, 0.3f, 5}, "#F4C430");
    add("Trunk", PrimitiveShape::Cylinder, {8, 1.5f, 0}, {0.5f, 1.5f, 0.5f}, "#8B5A2B");
    add("Crown", PrimitiveShape::Cone, {8, 4.5f, 0}, {3, 4, 3}, "#4E9A3A");
    add("Ball", PrimitiveShape::Sphere, {-7, 1, -2}, {2, 2, 2}, "#FFD23F");
    add("Figure", PrimitiveShape::Capsule, {-4, 1, -4}, {0.8f, 1, 0.8f}, "#4CC9F0");
    add("Pond", PrimitiveShape::Plane, {-30, 0.02f, -20}, {2, 1, 2}, "#2A9DF4", Surface::Water);
}

// Draws the same frame first without and then with the 2-D layer, and then repeats it with time
// stopped. The steps must stay in this order, since the background can only be captured before the
// UI system is installed.
Shots renderUiScene(bool gles) {
    Shots shots;
    WindowOptions options;
    options.gles = gles;
    options.hidden = true;
    std::string error;
    auto window = Window::create(options, &error);
    // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and so cannot be used
    // in a function that returns Shots. The plain return below does that job.
    EXPECT_TRUE(window) << error;
    if (!window) return shots;
    shots.glVersion = window->glVersion();

    // Declared after the window, so it is destroyed first, while the window still exists.
    Engine engine;
    Log::setEcho(false);
    auto* renderer = installEngineSystems(engine, window.get());
    buildCity(engine);

    GameObject* camObject = engine.createObject("Main Camera");
    camObject->setTag("MainCamera");
    camObject->transform().setPosition({0, 7, -18});
    camObject->transform().lookAt({0, 3, 20});
    camObject->addComponent<Camera>();

    GameObject* mapObject = engine.createObject("Map Camera");
    mapObject->transform().setPosition({0, 80, 10});
    mapObject->transform().setEulerAngles({90, 0, 0});
    auto* mapCamera = mapObject->addComponent<Camera>();
    mapCamera->orthographic = true;
    mapCamera->orthographicSize = 45;
    mapCamera->fog = false;
    // With a target texture this camera draws into its own 256 by 256 picture, which the 2-D list
    // later shows in kMap.
    mapCamera->targetTexture = renderer->createRenderTarget(256, 256);

    std::vector<uint8_t> checker(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Squares of 8 texels. The top left one is dark (0 + 0 is even) and its right
            // neighbour, from x = 8, is light; the raw image test relies on this.
            bool on = ((x / 8) + (y / 8)) % 2;
            uint8_t* p = checker.data() + (y * 64 + x) * 4;
            p[0] = on ? 0xFF : 0x22;
            p[1] = on ? 0xD2 : 0x25;
            p[2] = on ? 0x3F : 0x2A;
            p[3] = 255;
        }
    TextureId raw = renderer->createTexture(64, 64, checker.data());

    // The UI slot has not been given the hand-drawn list yet, so this picture holds the 3-D view
    // the later one is compared with.
    engine.frame(1.0 / 60);
    shots.background = renderer->captureFrame();
    window->swap();

    DrawList2D list;
    list.push_back(rect(kPanel, {0x14 / 255.0f, 0x21 / 255.0f, 0x3D / 255.0f, 0.85f}, 24));
    list.push_back(text(kTitle, "Emberlift", 56, true));
    list.push_back(rect(kBar, kBarBack, 10));
    // The same rect as the bar's back, drawn after it: the left half covers the back and the right
    // half leaves it showing.
    Draw2D fill = rect(kBar, kBarFill, 10);
    fill.fill = FillMethod::Horizontal;
    fill.fillAmount = 0.5f;
    list.push_back(fill);
    list.push_back(image(kImage, raw));
    list.push_back(text({600, 340, 320, 60}, "Fuel <color=#E63946>low</color>", 30, false, TextAlign::Left));
    list.push_back(text({600, 400, 320, 60}, "Coins 1250", 26, false, TextAlign::Left));
    // A frame 8 pixels wider than the map on each side: 1040 - 8 = 1032 and 200 + 16 = 216.
    list.push_back(rect({1032, 32, 216, 216}, {0x14 / 255.0f, 0x21 / 255.0f, 0x3D / 255.0f, 0.85f}, 16));
    list.push_back(image(kMap, mapCamera->targetTexture));
    Draw2D gauge = rect(kGauge, kBarFill, 6);
    gauge.fill = FillMethod::Vertical;
    gauge.fillAmount = 0.5f;
    list.push_back(gauge);
    // A corner radius of half the side turns the 120 pixel square into a disc, from which the
    // radial fill then cuts its quarter.
    Draw2D dial = rect(kDial, kBarFill, 60);
    dial.fill = FillMethod::Radial360;
    dial.fillAmount = 0.25f;
    list.push_back(dial);
    Draw2D play = rect({540, 490, 200, 56}, {1, 0x7A / 255.0f, 0, 1}, 28);
    list.push_back(play);
    list.push_back(text(play.rect, "Play", 30, true));
    // The list goes to the renderer in the user interface's place in the frame.
    struct HandDrawnUi : EngineSystem {
        Renderer2D* r2d = nullptr;
        DrawList2D list;
        void render() override { r2d->submit(list); }
    };
    // The engine takes over the system; the returned pointer is kept just to fill it in before the
    // next frame.
    auto* ui = engine.addSystem(std::make_unique<HandDrawnUi>());
    ui->r2d = renderer;
    ui->list = std::move(list);
    // The set is read, changed in one slot and written back, so the other systems keep their
    // places in the frame.
    FrameSystems systems = engine.frameSystems();
    systems.ui = ui;
    engine.setFrameSystems(systems);

    engine.frame(1.0 / 60);
    shots.ui = renderer->captureFrame();
    shots.stats = renderer->stats();
    window->swap();
    for (int i = 0; i < 12; ++i) {
        // A step of zero seconds keeps the scene still, so a difference between these pictures can
        // come from the drawing alone.
        engine.frame(0);
        shots.later.push_back(renderer->captureFrame());
        window->swap();
    }
    return shots;
}

class UiScene : public ::testing::Test {
protected:
    // A function-local static: the scene is rendered on the first call and then shared by the
    // tests of this fixture, which must therefore treat it as read-only.
    static const Shots& gl() {
        static Shots s = renderUiScene(false);
        return s;
    }
    // Kept apart from gl() so that the ES context is created just when a test asks for it.
    static const Shots& gles() {
        static Shots s = renderUiScene(true);
        return s;
    }
    void SetUp() override {
        // The element rects are fixed window pixels, so at another size the samples would miss
        // their elements or fall outside the picture.
        ASSERT_EQ(gl().ui.width, 1280);
        ASSERT_EQ(gl().ui.height, 720);
    }
};

TEST_F(UiScene, EveryElementChangesThePictureWhereItIsDrawn) {
    const Shots& s = gl();
    ASSERT_TRUE(writePng("ui_scene_gl.png", s.ui));
    ASSERT_TRUE(writePng("ui_scene_background.png", s.background));
    struct Region {
        const char* name;
        Rect2 rect;
        double minShare;
    };
    // The panel sample spans x 370 to 430 and y 450 to 510, left of the image and the button and
    // below the bar, so nothing but the panel itself is drawn there.
    const Region regions[] = {
        {"panel corner area", {kPanel.x + 30, kPanel.y + 300, 60, 60}, 0.9},
        {"title", kTitle, 0.08},
        {"bar", kBar, 0.8},
        {"raw image", kImage, 0.9},
        {"mini-map", kMap, 0.9},
    };
    for (const Region& r : regions) EXPECT_GE(changedShare(s.background, s.ui, r.rect), r.minShare) << r.name;
    // Outside the panel and the map the 3-D view is untouched.
    EXPECT_LT(changedShare(s.background, s.ui, {20, 600, 300, 100}), 0.01);
    // The rounded corner leaves the panel's very corner showing the view behind.
    EXPECT_LT(difference(at(s.ui, int(kPanel.x) + 1, int(kPanel.y) + 1),
                         at(s.background, int(kPanel.x) + 1, int(kPanel.y) + 1)),
              20);
}

TEST_F(UiScene, HalfFilledBarIsFilledOverHalfItsWidth) {
    const Shots& s = gl();
    int row = int(kBar.y + kBar.h / 2);
    int lastFilled = -1, firstBack = -1;
    // Twelve pixels are skipped at both ends because the corners are rounded with a radius of 10,
    // where the panel behind shows through.
    for (int x = int(kBar.x) + 12; x < int(kBar.x + kBar.w) - 12; ++x) {
        Pixel p = at(s.ui, x, row);
        // lastFilled is overwritten at each match and ends as the rightmost filled pixel, while
        // firstBack keeps its first match. With x from 440 and a width of 400 both must land
        // within 2 pixels of 640. If a colour is missing, its -1 fails the check.
        if (difference(p, pixelOf(kBarFill)) < 24) lastFilled = x;
        if (firstBack < 0 && difference(p, pixelOf(kBarBack)) < 24) firstBack = x;
    }
    float middle = kBar.x + kBar.w * 0.5f;
    EXPECT_NEAR(lastFilled, middle, 2);
    EXPECT_NEAR(firstBack, middle, 2);
}

TEST_F(UiScene, VerticalFillRisesFromTheBottomAndRadialTurnsClockwiseFromIt) {
    const Shots& s = gl();
    // The tolerance accepts the fill colour and little else, so both the bare part of the gauge
    // and the scene behind the dial count as not filled.
    auto filled = [&](float x, float y) {
        return difference(at(s.ui, int(x), int(y)), pixelOf(kBarFill)) < 24;
    };
    float cx = kGauge.x + kGauge.w / 2;
    EXPECT_TRUE(filled(cx, kGauge.y + kGauge.h * 0.75f));
    EXPECT_FALSE(filled(cx, kGauge.y + kGauge.h * 0.25f));
    // Scans down from the top for the first filled row. The gauge runs from y = 340 to 468, so a
    // half fill has to begin near 404.
    int top = -1;
    for (int y = int(kGauge.y); y < int(kGauge.y + kGauge.h); ++y)
        if (top < 0 && filled(cx, float(y))) top = y;
    EXPECT_NEAR(top, kGauge.y + kGauge.h / 2, 2);
    // A quarter of a turn from the bottom, clockwise on screen, covers the lower left quarter only.
    float mx = kDial.x + kDial.w / 2, my = kDial.y + kDial.h / 2, q = kDial.w / 4;
    // The samples lie 30 pixels from the centre along both axes, about 42 in a straight line. That
    // is well inside the 60 pixel radius, so an unfilled answer comes from the sweep and not from
    // the disc's edge.
    EXPECT_TRUE(filled(mx - q, my + q));
    EXPECT_FALSE(filled(mx + q, my + q));
    EXPECT_FALSE(filled(mx - q, my - q));
    EXPECT_FALSE(filled(mx + q, my - q));
}

TEST_F(UiScene, RawImageAndMiniMapShowTheirPictures) {
    const Shots& s = gl();
    // Both checker colours appear, square by square (8 texels become 16 pixels).
    Pixel light = at(s.ui, int(kImage.x) + 24, int(kImage.y) + 8);
    // Offset 8 is texel 4, the middle of the first square, and the light sample's offset 24 is
    // texel 12, the middle of the next. Sampling at the centres keeps texture filtering at the
    // borders out of the result.
    Pixel dark = at(s.ui, int(kImage.x) + 8, int(kImage.y) + 8);
    EXPECT_LT(difference(light, {0xFF, 0xD2, 0x3F}), 30);
    EXPECT_LT(difference(dark, {0x22, 0x25, 0x2A}), 30);
    // From above the map shows grass and road, not sky; the road runs up its middle.
    Pixel grass = at(s.ui, int(kMap.x) + 20, int(kMap.y + kMap.h / 2));
    // The map camera hangs over x = 0, z = 10. The road is 12 wide there and the truck ends at z =
    // 5, so the map's centre shows bare road.
    Pixel road = at(s.ui, int(kMap.x + kMap.w / 2), int(kMap.y + kMap.h / 2));
    EXPECT_GT(grass.g, grass.r + 30);
    EXPECT_LT(difference(road, {0x3B, 0x3F, 0x46}), 60);
}

TEST_F(UiScene, ViewShowsSkyGradientAndBuildingWindows) {
    const Shots& s = gl();
    // Between the buildings: deeper blue at the top of the picture than towards the horizon.
    Pixel top = at(s.background, 640, 5), lower = at(s.background, 640, 295);
    // Relative checks between channels let the exact sky colours change while still demanding a
    // blue top and a paler lower part.
    EXPECT_GT(top.b, top.r + 80);
    EXPECT_GT(lower.r, top.r + 40);
    // The building walls on the left hold both lit and dark windows.
    int lit = 0, dark = 0;
    for (int y = 120; y < 450; ++y)
        for (int x = 0; x < 340; ++x) {
            Pixel p = at(s.background, x, y);
            // Counts near the lit window colour; the next test counts dark pixels with a blue
            // cast. The thresholds of 200 out of 340 * 330 = 112200 pixels ask for both kinds
            // without fixing their pattern.
            if (difference(p, {0xFF, 0xE0, 0x8A}) < 40) ++lit;
            if (p.r < 50 && p.b > p.r + 10) ++dark;
        }
    EXPECT_GT(lit, 200);
    EXPECT_GT(dark, 200);
    EXPECT_GT(s.stats.visibleRenderers, 10);
    // The main camera and the map camera.
    EXPECT_EQ(s.stats.camerasDrawn, 2);
}

// The driver's code for each state is built ahead over the first frames by invisible draws: none of
// them may change a frame, whichever state they leave behind.
TEST_F(UiScene, WarmingUpTheDriverLeavesEveryFrameAsItWouldBe) {
    const Shots& s = gl();
    // Must stop the test here, since back() on an empty vector is undefined.
    ASSERT_FALSE(s.later.empty());
    // The bytes are compared exactly, with no tolerance, so even a change of one level in one
    // pixel fails.
    EXPECT_TRUE(s.ui.rgba == s.later.back().rgba) << "the second frame";
    for (size_t i = 0; i < s.later.size(); ++i) EXPECT_TRUE(s.later[i].rgba == s.later.back().rgba) << i;
}

TEST_F(UiScene, OpenGlEsShowsTheSameContent) {
    const Shots& es = gles();
    ASSERT_EQ(es.ui.width, 1280);
    ASSERT_TRUE(writePng("ui_scene_gles.png", es.ui));
    EXPECT_NE(es.glVersion.find("OpenGL ES"), std::string::npos) << es.glVersion;
    // Same content: nearly every pixel matches, whatever the driver's rounding.
    long total = 0, off = 0;
    // Every second pixel in both directions gives 640 * 360 = 230400 samples, of which fewer than
    // 2304 may be off.
    for (int y = 0; y < es.ui.height; y += 2)
        for (int x = 0; x < es.ui.width; x += 2, ++total)
            if (difference(at(es.ui, x, y), at(gl().ui, x, y)) > 24) ++off;
    EXPECT_LT(double(off) / double(total), 0.01);
}

TEST(Instancing, DrawCallsDoNotGrowWithCopiesOfTheSameMesh) {
    WindowOptions options;
    options.hidden = true;
    auto window = Window::create(options);
    ASSERT_TRUE(window);
    Engine engine;
    auto* renderer = installEngineSystems(engine, window.get());
    engine.createObject("Cam")->addComponent<Camera>();
    auto addBoxes = [&](int n) {
        for (int i = 0; i < n; ++i) {
            GameObject* go = engine.createObject("Box");
            // Rows of 20 boxes, half a metre apart. The second call starts again at i = 0 and puts
            // its boxes exactly over the first ones; they must still be counted as drawn.
            go->transform().setPosition({float(i % 20) - 10, float(i / 20) * 0.5f - 5, 30});
            go->transform().setLocalScale(Vec3(0.4f));
            // Seven different colours, so the test also shows that copies which differ in colour
            // share a draw call.
            go->addComponent<MeshRenderer>()->color = Color{float(i % 7) / 7, 0.5f, 0.5f, 1};
        }
    };
    addBoxes(100);
    engine.frame(1.0 / 60);
    int calls100 = renderer->stats().drawCalls;
    EXPECT_EQ(renderer->stats().renderersDrawn, 100);
    addBoxes(100);
    engine.frame(1.0 / 60);
    EXPECT_EQ(renderer->stats().renderersDrawn, 200);
    EXPECT_EQ(renderer->stats().drawCalls, calls100);
    EXPECT_LE(calls100, 2);  // the boxes and the sky
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

struct Fire : BillboardSource {
    void collectBillboards(std::vector<Billboard>& out) const override {
        // Forty flames in 5 columns and 8 rows, x from -0.8 to 0.8 and y from -2 to 1.5. With the
        // smoke puff this makes the 41 billboards the test expects.
        for (int i = 0; i < 40; ++i)
            out.push_back(
                {float(i % 5) * 0.4f - 0.8f, float(i / 5) * 0.5f - 2, 10, 1.5f, {1, 0.48f, 0, 0.9f}, true});
        out.push_back({0, 3.5f, 10, 3, {0.35f, 0.35f, 0.35f, 0.8f}, false});  // smoke above
    }
};

struct Frames : ::testing::Test {
    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    RenderSystem* renderer = nullptr;
    void SetUp() override {
        WindowOptions options;
        options.hidden = true;
        std::string error;
        window = Window::create(options, &error);
        ASSERT_TRUE(window) << error;
        engine = std::make_unique<Engine>();
        Log::setEcho(false);
        renderer = installEngineSystems(*engine, window.get());
        engine->createObject("Cam")->addComponent<Camera>();
    }
    // The engine goes before the window it draws to, whose unique_ptr is released later with the
    // fixture.
    void TearDown() override { engine.reset(); }
    // One whole step of a frame loop. The picture is taken before swap(), because the content of a
    // back buffer is undefined after it.
    Image frame() {
        engine->frame(1.0 / 60);
        Image img = renderer->captureFrame();
        window->swap();
        return img;
    }
};

TEST_F(Frames, BillboardSourcesDrawGlowAndSmokeUntilRemoved) {
    GameObject* wall = engine->createObject("Wall");
    // Behind the flames at z = 10 and reaching up to y = 1.5, so the flames are seen against the
    // wall and the smoke at y = 3.5 against the sky.
    wall->transform().setPosition({0, -0.75f, 14});
    wall->transform().setLocalScale({12, 4.5f, 0.5f});
    wall->addComponent<MeshRenderer>()->color = Color::hex("#22252A");
    Image before = frame();
    Fire fire;
    auto* registry = engine->services().get<BillboardRegistry>();
    // The renderer itself is the registered service, so the stats read from it count the sources
    // added here.
    ASSERT_EQ(registry, renderer);
    registry->addBillboardSource(&fire);
    Image burning = frame();
    EXPECT_EQ(renderer->stats().billboards, 41);
    ASSERT_TRUE(writePng("billboards.png", burning));
    // The flames glow over the dark wall in the middle of the view: added light, orange.
    Pixel flame = at(burning, 640, 360), dark = at(before, 640, 360);
    EXPECT_GT(flame.r, dark.r + 150);
    EXPECT_GT(flame.r, flame.b + 120);
    EXPECT_GT(changedShare(before, burning, {610, 300, 60, 120}), 0.9);
    // Smoke above blends normally: greyer than the sky behind it, not brighter.
    Pixel smoke = at(burning, 640, 142), clear = at(before, 640, 142);
    EXPECT_LT(smoke.b, clear.b - 60);
    EXPECT_LT(std::abs(smoke.r - smoke.b), 40);
    // The source lives on this test's stack and was registered by address, so it has to be removed
    // before the test ends; the next frame also proves that nothing of it lingers.
    registry->removeBillboardSource(&fire);
    Image after = frame();
    EXPECT_LT(changedShare(before, after, {0, 0, 1280, 720}), 0.001);
}

TEST_F(Frames, APlainFirstFrameShowsTheClearColourAloneAndTheNextOneTheView) {
    GameObject* wall = engine->createObject("Wall");
    wall->transform().setPosition({0, 0, 14});
    wall->transform().setLocalScale({12, 4.5f, 0.5f});
    wall->addComponent<MeshRenderer>()->color = Color::hex("#22252A");
    struct Banner : EngineSystem {
        Renderer2D* r2d;
        void render() override {
            Draw2D d;
            d.rect = {0, 0, 1280, 100};
            d.color = {1, 0, 0, 1};
            r2d->submit({d});
        }
    };
    auto* ui = engine->addSystem(std::make_unique<Banner>());
    ui->r2d = renderer;
    FrameSystems systems = engine->frameSystems();
    systems.ui = ui;
    engine->setFrameSystems(systems);

    const glm::vec3 horizon = LightSettings{}.skyHorizon;
    const Pixel clear{int(horizon.r * 255 + 0.5f), int(horizon.g * 255 + 0.5f), int(horizon.b * 255 + 0.5f)};
    // At full size and at a cheaper preset's smaller scene, which the plain frame does without.
    for (float scale : {1.0f, 0.6f}) {
        // The scale stays set between turns, but the plain start is requested in each one because
        // it covers a single frame: the following frame() already shows the view.
        renderer->setSceneScale(scale);
        renderer->startWithPlainFrame();
        Image plain = frame();
        EXPECT_EQ(renderer->stats().visibleRenderers, 1)
            << "visibility is worked out all the same at scene scale " << scale;
        int other = 0;
        // The comparison adds 0 or 1 per sample, with a tolerance of 3 for rounding. The red
        // banner would be counted too, so the plain frame must also leave out the interface.
        for (int y = 0; y < 720; y += 4)
            for (int x = 0; x < 1280; x += 4) other += difference(at(plain, x, y), clear) > 3;
        EXPECT_EQ(other, 0) << "nothing but the clear colour at scene scale " << scale;
        Image view = frame();
        EXPECT_GT(at(view, 640, 50).r, 240) << "the interface at scene scale " << scale;
        EXPECT_LT(at(view, 640, 360).r, 60) << "the wall at scene scale " << scale;
    }
}

TEST_F(Frames, ListSubmittedInTheUiStepShowsInTheSameFrame) {
    struct LateUi : EngineSystem {
        Renderer2D* r2d;
        int frames = 0;
        void render() override {
            Draw2D d;
            d.rect = {100, 100, 200, 100};
            // Red in the first frame and blue from then on. A list shown one frame late would
            // leave the first picture without red and make the second one red.
            d.color = frames++ == 0 ? Rgba{1, 0, 0, 1} : Rgba{0, 0, 1, 1};
            r2d->submit({d});
        }
    };
    auto* ui = engine->addSystem(std::make_unique<LateUi>());
    ui->r2d = renderer;
    FrameSystems systems = engine->frameSystems();
    systems.ui = ui;
    engine->setFrameSystems(systems);
    // Declarators in one declaration are evaluated from left to right, so the first frame is
    // really drawn first.
    Pixel first = at(frame(), 200, 150), second = at(frame(), 200, 150);
    EXPECT_GT(first.r, 240);
    EXPECT_LT(first.b, 20);
    EXPECT_GT(second.b, 240);
    EXPECT_LT(second.r, 20);
}

TEST_F(Frames, ResizedWindowRendersAtItsNewSizeAndF11TogglesFullscreen) {
    SDL_SetWindowSize(window->sdlWindow(), 800, 600);
    // The event is built by hand and passed straight to the window, so the test does not depend on
    // when the system delivers its own. The window id must be that of this window.
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.windowID = SDL_GetWindowID(window->sdlWindow());
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    EXPECT_TRUE(window->handleWindowEvent(resized));
    ASSERT_EQ(window->drawableWidth(), 800);
    Image img = frame();
    EXPECT_EQ(img.width, 800);
    EXPECT_EQ(img.height, 600);
    EXPECT_EQ(renderer->screenHeight(), 600);
    EXPECT_FLOAT_EQ(engine->findObjectOfType<Camera>()->aspect(), 800.0f / 600.0f);

    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    EXPECT_TRUE(window->handleWindowEvent(f11));
    EXPECT_TRUE(window->isFullscreen());
    EXPECT_TRUE(window->handleWindowEvent(f11));
    EXPECT_FALSE(window->isFullscreen());
    // Another key is reported as not handled.
    f11.key.keysym.sym = SDLK_F10;
    EXPECT_FALSE(window->handleWindowEvent(f11));
}

TEST_F(Frames, ASmallerSceneScaleDrawsTheViewCoarserAndTheUiAtFullResolution) {
    buildCity(*engine);
    Transform& cam = engine->findObjectOfType<Camera>()->transform();
    cam.setPosition({0, 7, -18});
    cam.lookAt({0, 3, 20});
    struct Label : EngineSystem {
        Renderer2D* r2d;
        void render() override {
            r2d->submit({rect({40, 600, 420, 90}, {0.08f, 0.13f, 0.24f, 1}),
                         text({40, 600, 420, 90}, "Render scale 123", 40, true)});
        }
    };
    auto* ui = engine->addSystem(std::make_unique<Label>());
    ui->r2d = renderer;
    FrameSystems systems = engine->frameSystems();
    systems.ui = ui;
    engine->setFrameSystems(systems);

    Image full = frame();
    EXPECT_EQ(renderer->stats().sceneWidth, 1280);
    renderer->setSceneScale(0.5f);
    Image half = frame();
    EXPECT_EQ(renderer->stats().sceneWidth, 640);
    EXPECT_EQ(renderer->stats().sceneHeight, 360);
    ASSERT_EQ(half.width, 1280) << "the picture still fills the window";
    ASSERT_TRUE(writePng("scene_scale_half.png", half));
    const Rect2 view{0, 100, 1280, 450};
    // The same view at a coarser grain: most pixels as before, the edges of shapes and windows moved.
    const double moved = changedShare(full, half, view);
    EXPECT_LT(moved, 0.1);
    // The lower bound shows that the scene really was drawn coarser; without it, a scale that had
    // no effect on the picture would pass.
    EXPECT_GT(moved, 0.01);
    // The 2-D layer is drawn over the stretched scene at the window's own resolution.
    EXPECT_LT(changedShare(full, half, {40, 600, 420, 90}), 0.001);
    renderer->setSceneScale(1);
    EXPECT_LT(changedShare(full, frame(), {0, 0, 1280, 720}), 0.001) << "back to the full picture";
}

TEST_F(Frames, TextInAnotherAlphabetJoinsItsAtlasWithoutDisturbingTextAlreadyOnScreen) {
    struct Labels : EngineSystem {
        Renderer2D* r2d;
        DrawList2D list;
        void render() override { r2d->submit(list); }
    };
    auto* ui = engine->addSystem(std::make_unique<Labels>());
    ui->r2d = renderer;
    FrameSystems systems = engine->frameSystems();
    systems.ui = ui;
    engine->setFrameSystems(systems);
    const Rect2 latin{40, 80, 600, 80}, cyrillic{40, 300, 600, 80};
    const Rgba back{0.08f, 0.13f, 0.24f, 1};
    // Replaces the whole list, background included, so no label is left over from the call before.
    auto labels = [&](std::vector<std::pair<Rect2, std::string>> texts) {
        ui->list = {rect({0, 0, 1280, 720}, back)};
        for (auto& [r, t] : texts) ui->list.push_back(text(r, t, 44, true));
        return frame();
    };
    // The first Russian word at this size arrives in the same frame as a Latin one already laid out.
    Image together = labels({{latin, "FUEL 42"}, {cyrillic, "Топливо"}});
    Image latinAlone = labels({{latin, "FUEL 42"}});
    // Seven marks for the seven letters, showing what the word would look like if its glyphs were
    // replaced; the last check demands a clear difference from it.
    Image questionMarks = labels({{latin, "FUEL 42"}, {cyrillic, "???????"}});
    Image cyrillicAlone = labels({{cyrillic, "Топливо"}});
    EXPECT_LT(changedShare(together, latinAlone, latin), 0.001) << "the Latin label kept its glyphs";
    EXPECT_LT(changedShare(together, cyrillicAlone, cyrillic), 0.001);
    EXPECT_GT(changedShare(together, latinAlone, cyrillic), 0.02) << "the Russian word is drawn";
    EXPECT_GT(changedShare(together, questionMarks, cyrillic), 0.02) << "in its own letters";
}

// Sharp steps between neighbouring pixels along each row: the edges of shapes, and of every window.
int edgesIn(const Image& img, Rect2 r) {
    // Compares each pixel with its left neighbour, hence the start one pixel in. Steps between
    // rows are not counted, so a horizontal edge adds nothing.
    int edges = 0;
    for (int y = int(r.y); y < int(r.y + r.h); ++y)
        for (int x = int(r.x) + 1; x < int(r.x + r.w); ++x)
            if (difference(at(img, x - 1, y), at(img, x, y)) > 30) ++edges;
    return edges;
}

TEST_F(Frames, PlainShadingDrawsTheSameCityWithoutWindowRows) {
    buildCity(*engine);
    Transform& cam = engine->findObjectOfType<Camera>()->transform();
    cam.setPosition({0, 7, -18});
    cam.lookAt({0, 3, 20});
    Image full = frame();
    renderer->setPlainShading(true);
    Image plain = frame();
    ASSERT_TRUE(writePng("plain_shading.png", plain));
    const Rect2 view{0, 100, 1280, 450};
    // The walls lose their windows, so far fewer sharp steps are left, but the shapes, their colours,
    // their light and the fog stay: the road, the grass and what stands on them look as before.
    EXPECT_LT(edgesIn(plain, view) * 3, edgesIn(full, view));
    EXPECT_GT(edgesIn(plain, view), 0) << "the buildings' outlines are still there";
    // The strip at the bottom of the picture holds the ground near the camera, which plain shading
    // has to leave alone.
    EXPECT_LT(changedShare(full, plain, {0, 560, 1280, 160}), 0.01);
    EXPECT_LT(changedShare(full, plain, {560, 400, 160, 160}), 0.01) << "the truck";
    renderer->setPlainShading(false);
    EXPECT_LT(changedShare(full, frame(), {0, 0, 1280, 720}), 0.001) << "back to the full shading";
}

TEST_F(Frames, ScreenshotsWriteTheRenderedFrameAsPng) {
    GameObject* box = engine->createObject("Box");
    box->transform().setPosition({0, 0, 6});
    box->addComponent<MeshRenderer>()->color = Color::hex("#E63946");
    // Only a request: the file is written during the next frame(), so it can be compared with the
    // picture that call returns.
    renderer->requestScreenshot("requested.png");
    Image shown = frame();
    EXPECT_TRUE(Log::contains("screenshot written: requested.png"));
    Image saved = readPng("requested.png");
    ASSERT_EQ(saved.width, shown.width);
    ASSERT_EQ(saved.height, shown.height);
    EXPECT_LT(changedShare(saved, shown, {0, 0, 1280, 720}), 0.001);
    Pixel centre = at(saved, 640, 360);
    EXPECT_GT(centre.r, centre.g + 60);  // the red box, upright in the picture's middle

    EXPECT_FALSE(renderer->saveScreenshot("/nonexistent-folder/shot.png"));
    EXPECT_TRUE(Log::contains("screenshot failed"));

    // Without a window there is nothing to read back: saving reports failure and a capture gives
    // an empty picture.
    Engine headless;
    RenderSystem null(headless, nullptr);
    EXPECT_FALSE(null.saveScreenshot("never.png"));
    EXPECT_TRUE(null.captureFrame().rgba.empty());
}

}  // namespace
}  // namespace engine
