/*
 * Runs banner handlers, their manager and the Java loader together inside a headless game, with
 * catalogues and pictures coming from the fixture's server and Java calls going to a fake bridge.
 * The manager fetches a catalogue and marks its sets ready, the handlers pick up a picture on a
 * later frame, and a press sends an address to the host, which records what was opened. Tests wait
 * with runUntil where a download is involved and count single frames where the exact order
 * matters. UI types are registered before any banner is created.
 */
#include <algorithm>

#include "game/crosspromo/IAS_Handler.h"
#include "game/crosspromo/JarLoader.h"
#include "platform/core/math.h"
#include "platform/input/input.h"
#include "platform/render/render_system.h"
#include "platform/ui/graphics.h"
#include "platform/ui/register_ui.h"
#include "platform/ui/ui_system.h"
#include "promo_fixture.h"

using namespace engine;

namespace {

// Both pointers refer to components of one object that the engine created. Nothing is owned here,
// so a Banner must not be used after its run has ended.
struct Banner {
    RawImage* image;
    IAS_Handler* handler;
};

// Banners are real raw images on the run's user interface and headless renderer.
void registerUiTypes() {
    registerRenderTypes(TypeRegistry::global());
    // The qualifier is there because this helper has the same name as the engine's function.
    engine::registerUiTypes(TypeRegistry::global());
}

Banner addBanner(Engine& engine, const std::string& name, int bannerID, bool backscreen) {
    GameObject* object = engine.createObject(name);
    auto* image = object->addComponent<RawImage>();
    auto* handler = object->addComponent<IAS_Handler>();
    // The fields are set after the component is added but before the next frame, so the handler's
    // first update already sees its banner number and set.
    handler->bannerID = bannerID;
    handler->backscreen_ad = backscreen;
    return {image, handler};
}

}  // namespace

TEST_F(PromoTest, BannerStaysHiddenUntilItsSetIsReadyAndRefreshesAfterAReset) {
    // The pictures differ in shape, 12 by 3 and 3 by 12, so the texture width alone tells which of
    // banner 1's two entries is showing.
    server.put("/img/wide.png", pngBytes(12, 3, 1), "image/png");
    server.put("/img/tall.png", pngBytes(3, 12, 2), "image/png");
    const std::string url =
        serve({{"x12", "com.quillmoor.a2", "wide.png"}, {"x11", "com.quillmoor.a1", "tall.png"}});
    GameRun run(data, &bridge);
    registerUiTypes();
    IAS_Manager& m = run.addManager([&](IAS_Manager& m) {
        m.IAS_AdURL = m.IAS_AdURL_Backscreen = url;
        m.isAd1 = true;
    });
    const Banner main = addBanner(run.engine, "MainBanner", 1, false);
    const Banner back = addBanner(run.engine, "QuitBanner", 1, true);
    // The catalogue has nothing for banner 7, so this one has to stay transparent even after the
    // others have their pictures.
    const Banner missing = addBanner(run.engine, "NoSuchBanner", 7, false);
    // No frame has run yet: adding the handler is enough to make the image transparent, so an
    // empty white box is never drawn.
    EXPECT_EQ(main.image->color, (Color{1, 1, 1, 0}));
    run.frames(1);
    EXPECT_EQ(main.image->texture(), 0u);
    EXPECT_EQ(main.image->color.a, 0);

    ASSERT_TRUE(run.runUntil([&] { return m.Main_IASReady; }));
    EXPECT_EQ(main.image->texture(), 0u);  // the frame that made the set ready has passed its update
    run.frames(1);
    ASSERT_NE(main.image->texture(), 0u);
    EXPECT_EQ(main.image->textureWidth(), 12);  // position 1 after the reversal
    EXPECT_EQ(main.image->color, (Color{1, 1, 1, 1}));
    run.frames(1);  // the set's new time made the handler look once more; then it settles
    EXPECT_TRUE(main.handler->textureSet);
    // The wait above covered the main set only, so the backscreen banner gets a wait of its own.
    ASSERT_TRUE(run.runUntil([&] { return back.image->texture() != 0; }));
    EXPECT_EQ(missing.image->color.a, 0);

    m.ResetMainBanners();
    run.frames(1);
    EXPECT_EQ(main.image->textureWidth(), 12);  // the old picture stays while the set is fetched again
    // This wait relies on the reset having cleared the ready flag; otherwise it would end at once
    // with the old set. Afterwards banner 1 has moved on to its other entry, from width 12 to
    // width 3.
    ASSERT_TRUE(run.runUntil([&] { return m.Main_IASReady; }));
    run.frames(2);
    EXPECT_EQ(main.image->textureWidth(), 3);
    EXPECT_EQ(main.image->color.a, 1);
}

TEST_F(PromoTest, TappedBannersOpenOnlyWebAddresses) {
    // The digit after the letter selects the banner, so x11, x21 and x31 feed banners 1, 2 and 3,
    // one address kind each.
    const std::string url = serve({{"x31", "file:///etc/passwd", "c.png"},
                                   {"x21", "javascript:alert(1)", "b.png"},
                                   {"x11", "com.quillmoor.a1", "a.png"}});
    GameRun run(data, &bridge);
    registerUiTypes();
    IAS_Manager& m = run.addManager([&](IAS_Manager& m) { m.IAS_AdURL = m.IAS_AdURL_Backscreen = url; });
    const Banner first = addBanner(run.engine, "MainBanner", 1, false);
    const Banner script = addBanner(run.engine, "ScriptBanner", 2, false);
    const Banner file = addBanner(run.engine, "FileBanner", 3, false);

    first.handler->FncBtnPress();  // not ready yet: nothing opens
    EXPECT_TRUE(Log::contains("MainBanner: I am clicked."));
    EXPECT_TRUE(run.host.opened.empty());

    ASSERT_TRUE(run.runUntil([&] { return ready(m); }));
    first.handler->FncBtnPress();
    script.handler->FncBtnPress();
    file.handler->FncBtnPress();
    EXPECT_TRUE(Log::contains("ScriptBanner: I am clicked."));
    // Comparing the whole list shows that the web address opened exactly once, and that neither
    // the early press nor the script and file addresses added anything.
    EXPECT_EQ(run.host.opened, (std::vector<std::string>{adurl("com.quillmoor.a1")}));
}

TEST_F(PromoTest, WithoutAManagerBannersStayHiddenAndTapsDoNothing) {
    GameRun run(data, &bridge);
    registerUiTypes();
    const Banner b = addBanner(run.engine, "Lonely", 1, false);
    // Several frames run so that a handler which finds no manager is updated repeatedly, not just
    // started.
    run.frames(5);
    b.handler->FncBtnPress();
    EXPECT_EQ(b.image->texture(), 0u);
    EXPECT_EQ(b.image->color.a, 0);
    EXPECT_TRUE(run.host.opened.empty());
}

// The bundled demonstration scene: a main banner at the bottom and three backscreen banners on a quit
// card, drawn by the user interface and tapped with the pointer.
TEST_F(PromoTest, BannerSceneDrawsAndOpensBundledBanners) {
    GameRun run(data, &bridge);
    registerUiTypes();
    // The scene's components come from a file and not from addComponent calls, so the promotion
    // types have to be registered before it is loaded.
    registerCrossPromoTypes(TypeRegistry::global());
    run.engine.setSceneList({std::string(EMBERLIFT_ASSETS_DIR) + "/promo/banner_scene.json"});
    run.engine.loadScene(0);
    run.frames(1);
    auto* ui = run.engine.system<UiSystem>();
    // Only image draws with a texture are counted. Banners still waiting for a picture add
    // nothing, so the count goes from 0 to 4: one main banner and three on the quit card.
    auto imageDraws = [&] {
        return std::count_if(ui->drawList().begin(), ui->drawList().end(),
                             [](const Draw2D& d) { return d.kind == Draw2D::Kind::Image && d.texture != 0; });
    };
    EXPECT_EQ(imageDraws(), 0);
    IAS_Manager* m = IAS_Manager::Instance.get();
    ASSERT_NE(m, nullptr);
    const bool shown = run.runUntil([&] { return imageDraws() == 4; });
    ASSERT_TRUE(shown);

    GameObject* banner = run.engine.find("Canvas/MainBanner");
    ASSERT_NE(banner, nullptr);
    const Rect2 r = ui->rectOf(*banner).value();
    // Press and release fall in separate frames at the centre of the banner's rectangle, so the
    // tap takes the same path as a real pointer and the handler is not called directly.
    Input::injectPointer(PointerAction::Down, r.x + r.w / 2, r.y + r.h / 2);
    run.frames(1);
    Input::injectPointer(PointerAction::Up, r.x + r.w / 2, r.y + r.h / 2);
    run.frames(2);
    EXPECT_TRUE(Log::contains("MainBanner: I am clicked."));
    // The expected address is read from the manager, so the test does not depend on what the
    // bundled catalogue lists.
    EXPECT_EQ(run.host.opened, (std::vector<std::string>{m->Main_BannerURLs[0]}));
}

TEST_F(PromoTest, JarLoaderWithoutAJavaSide) {
    GameRun run(data, nullptr);
    run.host.screenDpi = 160.5f;
    EXPECT_EQ(JarLoader::GetPackageList("com.quillmoor."), "");
    EXPECT_EQ(JarLoader::GetDensity(), 160);  // halves go to the even neighbour
    run.host.screenDpi = 161.5f;
    EXPECT_EQ(JarLoader::GetDensity(), 162);
    JarLoader::DisplayToastMessage("hello");
    JarLoader::CancelToastMessage();
    // Ready means that the loader has finished starting, not that Java is there: JavaClass stays
    // false without a bridge.
    EXPECT_TRUE(JarLoader::ScriptReady);
    EXPECT_FALSE(JarLoader::JavaClass);
    // The test never creates this object; the static calls above brought it into being.
    GameObject* loader = run.engine.find("JarLoaderObj");
    ASSERT_NE(loader, nullptr);
    EXPECT_NE(loader->getComponent<JarLoader>(), nullptr);

    const std::string url = serve({{"x11", "com.quillmoor.a1", "a.png"}});
    IAS_Manager& m = run.addManager([&](IAS_Manager& m) { m.IAS_AdURL = m.IAS_AdURL_Backscreen = url; });
    ASSERT_TRUE(run.runUntil([&] { return ready(m); }));
    // With no package list nothing counts as installed, so the catalogue's single entry is kept
    // and the banners still work.
    EXPECT_TRUE(m.InstalledApps.empty());
    EXPECT_EQ(m.Main_BannerURLs, (std::vector<std::string>{adurl("com.quillmoor.a1")}));
}

TEST_F(PromoTest, JarLoaderTalksToThePackageLister) {
    GameRun run(data, &bridge);
    bridge.attachResult = -1;
    EXPECT_EQ(JarLoader::GetPackageList("com.quillmoor."), "");
    EXPECT_EQ(JarLoader::GetPackageList("com.quillmoor."), "");
    EXPECT_EQ(bridge.attachCalls, 2);  // each attempt attaches again
    // A failed attach ends the call before any Java method is reached, and the caller gets the
    // same empty text as without a bridge.
    EXPECT_EQ(bridge.callCount("GetPackageList"), 0);

    bridge.attachResult = 0;
    bridge.installedPackages = {"com.quillmoor.a", "com.Zandolo.b", "com.quillmoor.c"};
    // Names with another prefix are left out, and a comma follows each name, the last one too.
    EXPECT_EQ(JarLoader::GetPackageList("com.quillmoor."), "com.quillmoor.a,com.quillmoor.c,");
    EXPECT_EQ(JarLoader::GetDensity(), 320);
    JarLoader::DisplayToastMessage("hi");
    JarLoader::CancelToastMessage();
    // Two failed attempts and one that worked make three; the four calls made since then share
    // that one attachment.
    EXPECT_EQ(bridge.attachCalls, 3);  // attached once, then kept
    // The calls are recorded in order: package list, density, show toast, cancel toast. That is
    // why the toast is at index 2 and its cancel at index 3.
    ASSERT_EQ(bridge.calls.size(), 4u);
    const auto& toast = bridge.calls[2];
    EXPECT_EQ(toast.method, "DisplayToast");
    ASSERT_EQ(toast.args.size(), 3u);
    // The Java method takes its arguments by position: activity, text, number. std::get throws if
    // an argument holds another type, so the types are checked along with the values.
    EXPECT_EQ(std::get<JavaRef>(toast.args[0]).id, FakeJavaBridge::activity.id);
    EXPECT_EQ(std::get<std::string>(toast.args[1]), "hi");
    EXPECT_EQ(std::get<int>(toast.args[2]), 5);
    EXPECT_EQ(bridge.calls[3].method, "ForceEndToast");
    EXPECT_TRUE(bridge.calls[3].args.empty());

    // A second loader removes its own object.
    GameObject* duplicate = run.engine.createObject("Duplicate");
    duplicate->addComponent<JarLoader>();
    run.frames(1);
    EXPECT_EQ(run.engine.find("Duplicate"), nullptr);
    // The loader that came first has to be the survivor, because the static calls go on using it.
    EXPECT_NE(run.engine.find("JarLoaderObj"), nullptr);
}

TEST_F(PromoTest, InstalledAppsAnswers) {
    struct Case {
        std::optional<std::string> answer;  // nullopt: Java returned null
        std::vector<std::string> installed;
        bool emptyLine;
    };
    // Names from the one fixed answer land in the list twice, in order, so repeats are not
    // removed. A lone comma is an answer without names and writes the log line, while an empty or
    // null answer leaves the list empty silently.
    const Case cases[] = {
        {"com.quillmoor.a, com.quillmoor.b,",
         {"com.quillmoor.a", "com.quillmoor.b", "com.quillmoor.a", "com.quillmoor.b"},
         false},
        {",", {}, true},
        {"", {}, false},
        {std::nullopt, {}, false},
    };
    for (const Case& c : cases) {
        // The second row writes the line that the third and fourth expect to be absent, so the log
        // has to be emptied for each row.
        Log::clear();
        GameRun run(data, &bridge);
        bridge.packageListAnswer = c.answer;
        bridge.packageListReturnsNull = !c.answer;
        auto& m = run.addManager([](IAS_Manager&) {});
        m.UpdateInstalledPackages();
        EXPECT_EQ(m.InstalledApps, c.installed) << c.answer.value_or("null");
        EXPECT_EQ(Log::contains("Installed package array length was 0"), c.emptyLine)
            << c.answer.value_or("null");
    }
}
