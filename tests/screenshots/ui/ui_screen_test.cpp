// A menu card built from scene data, laid out by the user interface and drawn through a real window
// (Xvfb in CI). Checked by content regions: every element changes the picture where the layout put
// it, the half-filled bar stops at half its width, a held button looks pressed, an icon shows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "../ui_screen.h"
#include "app/platform_setup.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/window.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphics.h"
#include "platform/ui/icons.h"
#include "platform/ui/register_ui.h"
#include "platform/ui/ui_automation.h"
#include "platform/ui/ui_system.h"

namespace engine {
namespace {

// Anchored positions count upward in y, so Title's -20 hangs it 20 below the card's top edge. Play
// and Quit share size, colour and radius on purpose, because the test compares their pixels to see
// the pressed state; change both together. Fuel's anchors stretch it over the whole of FuelBack,
// so its fillAmount of 0.5 means half of that bar.
const char* kMenu = R"({
  "objects": [
    {"name": "Camera", "tag": "MainCamera", "position": [0, 5, -10], "components": [{"type": "Camera"}]},
    {"name": "Ui", "components": [{"type": "Canvas"}], "children": [
      {"name": "Card", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [640, 480]}},
        {"type": "UiImage", "fields": {"color": "#14213DD9", "cornerRadius": 24}}],
       "children": [
        {"name": "Title", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                               "anchoredPosition": [0, -20], "sizeDelta": [0, 80]}},
          {"type": "UiText", "fields": {"text": "Emberlift", "fontSize": 58, "bold": true}}]},
        {"name": "FuelBack", "components": [
          {"type": "RectTransform", "fields": {"anchoredPosition": [0, 60], "sizeDelta": [400, 40]}},
          {"type": "UiImage", "fields": {"color": "#1A1A24", "cornerRadius": 8}}],
         "children": [{"name": "Fuel", "components": [
           {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
           {"type": "UiImage", "fields": {"color": "#2A9D8F", "cornerRadius": 8, "fillMethod": 1, "fillAmount": 0.5}}]}]},
        {"name": "Picture", "components": [
          {"type": "RectTransform", "fields": {"anchoredPosition": [-160, -60], "sizeDelta": [128, 128]}},
          {"type": "RawImage"}]},
        {"name": "Play", "components": [
          {"type": "RectTransform", "fields": {"anchoredPosition": [80, -40], "sizeDelta": [240, 90]}},
          {"type": "UiImage", "fields": {"color": "#FF7A00", "cornerRadius": 45}},
          {"type": "Button"}],
         "children": [{"name": "Label", "components": [
           {"type": "UiText", "fields": {"text": "Play", "fontSize": 40, "bold": true}}]}]},
        {"name": "Quit", "components": [
          {"type": "RectTransform", "fields": {"anchoredPosition": [80, -170], "sizeDelta": [240, 90]}},
          {"type": "UiImage", "fields": {"color": "#FF7A00", "cornerRadius": 45}},
          {"type": "Button"}],
         "children": [{"name": "Icon", "components": [{"type": "UiIcon", "fields": {"icon": "close"}}]}]}]}]}
  ]
})";

// Plain channel sum from 0 to 765: the buttons' #FF7A00 gives 255 + 122 + 0 = 377, white gives
// 765.
int brightness(Pixel p) {
    return p.r + p.g + p.b;
}

// Share of the pixels in r, from 0 to 1, whose three channel differences add up to more than 30,
// so slight shading noise doesn't count. Both images must have the same size and r must lie inside
// them, since at() doesn't check bounds. The edges are truncated to whole pixels with the right
// and bottom ones excluded, and an empty rectangle gives 0.
double changedShare(const Image& a, const Image& b, Rect2 r) {
    int changed = 0, total = 0;
    for (int y = int(r.y); y < int(r.y + r.h); ++y)
        for (int x = int(r.x); x < int(r.x + r.w); ++x, ++total)
            if (difference(at(a, float(x), float(y)), at(b, float(x), float(y))) > 30) ++changed;
    return total ? double(changed) / total : 0;
}

TEST(UiScreen, MenuCardDrawsWhereItIsLaidOut) {
    UiScreen screen;
    // Without a window the UiScreen constructor returns before it registers any types or sets the
    // host, so nothing below could run.
    ASSERT_TRUE(screen.window) << screen.error;
    Engine& engine = screen.engine;
    auto& window = screen.window;
    auto* renderer = installEngineSystems(engine, window.get());
    auto* ui = engine.system<UiSystem>();

    // The process id keeps test processes running side by side out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("ui_screen_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the whole scene is on disk
    // before loadScene reads it.
    std::ofstream(dir / "menu.json") << kMenu;
    engine.setSceneList({(dir / "menu.json").string()});
    engine.loadScene(0);
    std::filesystem::remove_all(dir);

    // Starts all white and opaque; the loop recolours every other 8-pixel square and leaves alpha
    // at 255. Pixel (8, 0) gives 1 + 0, odd, so it turns red, while (8, 8) gives 2 and stays
    // white.
    Image checker{64, 64, std::vector<uint8_t>(64 * 64 * 4, 255)};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if ((x / 8 + y / 8) % 2) {
                uint8_t* p = checker.rgba.data() + (y * 64 + x) * 4;
                p[0] = 0xE6, p[1] = 0x39, p[2] = 0x46;
            }
    // The scene gives Picture no pixels of its own, so they have to be set after loading and
    // before the first shot.
    engine.find("Ui/Card/Picture")->getComponent<RawImage>()->setPixels(checker);

    // Runs one frame of a sixtieth of a second and reads the picture before the swap, while the
    // frame just drawn is the current one.
    auto shot = [&] {
        engine.frame(1.0 / 60);
        Image img = renderer->captureFrame();
        window->swap();
        return img;
    };
    auto* canvas = engine.find("Ui")->getComponent<Canvas>();
    // The first shot has the canvas off and is the reference that changedShare compares the menu
    // with; the canvas must be back on before the press and the second shot.
    canvas->setEnabled(false);
    Image background = shot();
    canvas->setEnabled(true);
    std::string error;
    // Play is pressed before the shot and released only after it, so this single picture holds
    // both a pressed and an idle button.
    ASSERT_TRUE(pressObject(*engine.find("Ui/Card/Play"), &error)) << error;
    Image menu = shot();
    // The fixed corner region checked below relies on this width.
    ASSERT_EQ(menu.width, 1280);
    ASSERT_TRUE(writePng("ui_menu_card.png", menu));
    releaseObject(*engine.find("Ui/Card/Play"));

    // Gives the place the last frame's layout chose, in the picture's pixels, so it matches menu
    // as long as no other frame runs in between.
    auto rect = [&](const char* path) { return ui->rectOf(*engine.find(path)).value(); };
    struct Region {
        const char* path;
        double minShare;
    };
    // The shares stay below 1 because rounded corners let the background through. A radius of 24
    // on the 640 by 480 card loses about (4 - pi) * 24 * 24 = 494 of 307200 pixels.
    for (Region r : {Region{"Ui/Card", 0.9}, Region{"Ui/Card/Title", 0.05}, Region{"Ui/Card/FuelBack", 0.8},
                     Region{"Ui/Card/Picture", 0.9}, Region{"Ui/Card/Play", 0.7}})
        EXPECT_GE(changedShare(background, menu, rect(r.path)), r.minShare) << r.path;
    EXPECT_LT(changedShare(background, menu, {0, 0, 300, 200}), 0.01) << "outside the card the view shows";

    // The fill stops at the bar's middle.
    Rect2 bar = rect("Ui/Card/FuelBack");
    // Scans the middle row and keeps the rightmost pixel close to the fill colour. Ten pixels are
    // skipped at each end to stay clear of the corners of radius 8. The bar's own #1A1A24 is 16 +
    // 131 + 107 = 254 away from the fill, far above 24, and if nothing matches, -1 fails the
    // check.
    int row = int(bar.y + bar.h / 2), lastFill = -1;
    Pixel fill{0x2A, 0x9D, 0x8F};
    for (int x = int(bar.x) + 10; x < int(bar.x + bar.w) - 10; ++x)
        if (difference(at(menu, float(x), float(row)), fill) < 24) lastFill = x;
    EXPECT_NEAR(lastFill, bar.x + bar.w / 2, 2);

    // The held Play button is darker than the Quit button in the same colour; the checker shows.
    Rect2 play = rect("Ui/Card/Play"), quit = rect("Ui/Card/Quit");
    // At half height the round end reaches the button's full width, so 20 pixels in is plain
    // button colour, left of the centred label or icon.
    Pixel held = at(menu, play.x + 20, play.y + play.h / 2),
          idle = at(menu, quit.x + 20, quit.y + quit.h / 2);
    EXPECT_LT(brightness(held) + 60, brightness(idle));
    Pixel cross = at(menu, quit.x + quit.w / 2, quit.y + quit.h / 2);
    EXPECT_GT(brightness(cross), 700) << "the white cross in the middle of Quit";
    Rect2 pic = rect("Ui/Card/Picture");
    // The 64-pixel checker is drawn 128 wide, so its squares double to 16 and offsets 4 and 20
    // fall in neighbouring ones. White against red differs by 25 + 198 + 185 = 408.
    EXPECT_GT(difference(at(menu, pic.x + 4, pic.y + 4), at(menu, pic.x + 20, pic.y + 4)), 200)
        << "16-pixel squares";
}

// Every icon in a grid, drawn once from the set prepared on another thread and once on demand: the
// two pictures are the same to the pixel, so each name gets its own shape whichever way it was drawn.
Image iconGrid(bool prepared) {
    UiScreen screen;
    // The empty image then fails the caller's width or size check.
    if (!screen.window) return {};
    Engine& engine = screen.engine;
    auto* renderer = installEngineSystems(engine, screen.window.get());
    // Has to come before the frame below, which would otherwise draw the icons on demand.
    if (prepared) engine.system<UiSystem>()->prepareIcons();
    std::string cells;
    const auto& names = iconNames();
    // Nine cells to a row, 130 apart and 120 wide. Icon 10 is in column 1 of row 1, at x = 130 -
    // 520 = -390 and y = 200 - 130 = 70. Names go into the JSON unescaped, so they can't contain
    // quotes.
    for (size_t i = 0; i < names.size(); ++i)
        cells += (i ? ", " : "") + std::string(R"({"name": "I)") + std::to_string(i) +
                 R"(", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [)" +
                 std::to_string(int(i % 9) * 130 - 520) + ", " + std::to_string(200 - int(i / 9) * 130) +
                 R"(], "sizeDelta": [120, 120]}}, {"type": "UiIcon", "fields": {"icon": ")" + names[i] + R"("}}]})";
    // Both calls run in one process, so the suffix tells their folders apart.
    auto dir = std::filesystem::temp_directory_path() /
               ("ui_icons_" + std::to_string(::getpid()) + (prepared ? "_prepared" : "_drawn"));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "icons.json") << R"({"objects": [{"name": "Ui", "components": [{"type": "Canvas"}],
                                             "children": [)" + cells + "]}]}";
    engine.setSceneList({(dir / "icons.json").string()});
    engine.loadScene(0);
    std::filesystem::remove_all(dir);
    engine.frame(1.0 / 60);
    return renderer->captureFrame();
}

TEST(UiScreen, PreparedIconsDrawAsIconsDrawnOnDemand) {
    Image drawn = iconGrid(false);
    Image prepared = iconGrid(true);
    ASSERT_EQ(drawn.width, 1280) << "no window";
    ASSERT_EQ(prepared.rgba.size(), drawn.rgba.size());
    // Two blank pictures would also be equal, so more than one pixel in fifty must have a red
    // value above 200.
    size_t lit = 0;
    for (size_t i = 0; i < drawn.rgba.size(); i += 4) lit += drawn.rgba[i] > 200;
    EXPECT_GT(lit, drawn.rgba.size() / 4 / 50) << "the icons show";
    EXPECT_TRUE(prepared.rgba == drawn.rgba);
}

}  // namespace
}  // namespace engine
