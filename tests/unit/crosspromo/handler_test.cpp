/*
 * Tests the cross-promotion banners and the Java bridge behind them, from a served ad list to the
 * picture on a surface and the address a tap opens. A test serves a list, builds a GameRun, adds a
 * manager pointed at that list, and then advances frames until the manager reports its set ready.
 * Banner handlers pick up their picture in a later frame, so readiness and display are checked
 * separately. The loader tests call its static methods with no bridge, a failing bridge and a
 * working one.
 */
#include "game/crosspromo/IAS_Handler.h"
#include "game/crosspromo/JarLoader.h"
#include "platform/core/math.h"
#include "promo_fixture.h"

using namespace engine;

namespace {

// Stands in for the user-interface raw image.
class TestSurface : public Component, public BannerSurface {
public:
    void setTexture(ImagePtr image) override { image_ = std::move(image); }
    ImagePtr texture() const override { return image_; }
    void setColor(const Color& color) override { color_ = color; }
    Color color() const override { return color_; }

private:
    ImagePtr image_;
    Color color_;
};

// Both pointers are borrowed from the engine's object, so a Banner is only for use while its
// GameRun is alive.
struct Banner {
    TestSurface* surface;
    IAS_Handler* handler;
};

// The surface is added before the handler that draws on it. The handler's two settings are filled
// in before the next frame runs.
Banner addBanner(Engine& engine, const std::string& name, int bannerID, bool backscreen) {
    GameObject* object = engine.createObject(name);
    auto* surface = object->addComponent<TestSurface>();
    auto* handler = object->addComponent<IAS_Handler>();
    handler->bannerID = bannerID;
    handler->backscreen_ad = backscreen;
    return {surface, handler};
}

// Reads the red byte of the first pixel, which tells the test pictures apart: 'a' for a.png and
// 'b' for b.png. The texture must already be set.
char shade(const Banner& b) {
    return char(b.surface->texture()->rgba[0]);
}

}  // namespace

TEST_F(PromoTest, BannerStaysHiddenUntilItsSetIsReadyAndRefreshesAfterAReset) {
    // Both entries are candidates for bannerID 1: the first fetch shows b.png, and the fetch after
    // the reset shows a.png.
    const std::string url =
        serve({{"x12", "com.quillmoor.a2", "b.png"}, {"x11", "com.quillmoor.a1", "a.png"}});
    GameRun run(data, &bridge);
    IAS_Manager& m = run.addManager([&](IAS_Manager& m) {
        // The main and back-screen sets read the same list, so one served file feeds both kinds of
        // banner.
        m.IAS_AdURL = m.IAS_AdURL_Backscreen = url;
        m.isAd1 = true;
    });
    const Banner main = addBanner(run.engine, "MainBanner", 1, false);
    const Banner back = addBanner(run.engine, "QuitBanner", 1, true);
    // No entry in the list belongs to bannerID 7, so this banner has to stay transparent even when
    // the set is ready.
    const Banner missing = addBanner(run.engine, "NoSuchBanner", 7, false);
    // Checked before any frame has run: the handler must hide the surface at once, or an empty
    // white rectangle would flash up.
    EXPECT_EQ(main.surface->color(), (Color{1, 1, 1, 0}));
    run.frames(1);
    EXPECT_EQ(main.surface->texture(), nullptr);
    EXPECT_EQ(main.surface->color().a, 0);

    ASSERT_TRUE(run.runUntil([&] { return m.Main_IASReady; }));
    EXPECT_EQ(main.surface->texture(), nullptr);  // the frame that made the set ready has passed its update
    run.frames(1);
    ASSERT_NE(main.surface->texture(), nullptr);
    EXPECT_EQ(shade(main), 'b');  // position 1 after the reversal
    EXPECT_EQ(main.surface->color(), (Color{1, 1, 1, 1}));
    run.frames(1);  // the set's new time made the handler look once more; then it settles
    EXPECT_TRUE(main.handler->textureSet);
    // The back-screen banner gets a wait of its own, because its set need not be ready together
    // with the main one.
    ASSERT_TRUE(run.runUntil([&] { return back.surface->texture() != nullptr; }));
    EXPECT_EQ(missing.surface->color().a, 0);

    m.ResetMainBanners();
    run.frames(1);
    EXPECT_EQ(shade(main), 'b');  // the old picture stays while the set is fetched again
    ASSERT_TRUE(run.runUntil([&] { return m.Main_IASReady; }));
    // One frame lets the handler take the new picture, and the second lets it settle, as after the
    // first fetch.
    run.frames(2);
    EXPECT_EQ(shade(main), 'a');
    EXPECT_EQ(main.surface->color().a, 1);
}

// A package name is turned into a web address, while entries that carry their own file: or
// javascript: scheme must open nothing. All three taps reach their handlers, so it is the address
// that decides.
TEST_F(PromoTest, TappedBannersOpenOnlyWebAddresses) {
    const std::string url = serve({{"x31", "file:///etc/passwd", "c.png"},
                                   {"x21", "javascript:alert(1)", "b.png"},
                                   {"x11", "com.quillmoor.a1", "a.png"}});
    GameRun run(data, &bridge);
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
    // Comparing the whole list also proves that the early tap was not queued and opened later.
    EXPECT_EQ(run.host.opened, (std::vector<std::string>{adurl("com.quillmoor.a1")}));
}

// The handler runs both its update and its tap code with no manager to ask, and must come through
// both without a picture or an opened page.
TEST_F(PromoTest, WithoutAManagerBannersStayHiddenAndTapsDoNothing) {
    GameRun run(data, &bridge);
    const Banner b = addBanner(run.engine, "Lonely", 1, false);
    run.frames(5);
    b.handler->FncBtnPress();
    EXPECT_EQ(b.surface->texture(), nullptr);
    EXPECT_EQ(b.surface->color().a, 0);
    EXPECT_TRUE(run.host.opened.empty());
}

TEST_F(PromoTest, JarLoaderWithoutAJavaSide) {
    // The null bridge stands for a platform without Java, where each loader call needs an answer
    // of its own.
    GameRun run(data, nullptr);
    run.host.screenDpi = 160.5f;
    EXPECT_EQ(JarLoader::GetPackageList("com.quillmoor."), "");
    EXPECT_EQ(JarLoader::GetDensity(), 160);  // halves go to the even neighbour
    // The two densities together pin the rounding down. Rounding halves up would turn 160.5 into
    // 161, and cutting off the fraction would turn 161.5 into 161.
    run.host.screenDpi = 161.5f;
    EXPECT_EQ(JarLoader::GetDensity(), 162);
    JarLoader::DisplayToastMessage("hello");
    JarLoader::CancelToastMessage();
    EXPECT_TRUE(JarLoader::ScriptReady);
    EXPECT_FALSE(JarLoader::JavaClass);
    // The test adds no loader itself, yet one must exist under this name after the static calls.
    GameObject* loader = run.engine.find("JarLoaderObj");
    ASSERT_NE(loader, nullptr);
    EXPECT_NE(loader->getComponent<JarLoader>(), nullptr);

    const std::string url = serve({{"x11", "com.quillmoor.a1", "a.png"}});
    IAS_Manager& m = run.addManager([&](IAS_Manager& m) { m.IAS_AdURL = m.IAS_AdURL_Backscreen = url; });
    ASSERT_TRUE(run.runUntil([&] { return ready(m); }));
    // An empty package list counts as nothing installed, so the advert is still offered.
    EXPECT_TRUE(m.InstalledApps.empty());
    EXPECT_EQ(m.Main_BannerURLs, (std::vector<std::string>{adurl("com.quillmoor.a1")}));
}

TEST_F(PromoTest, JarLoaderTalksToThePackageLister) {
    GameRun run(data, &bridge);
    // A failed attach gives an empty list and is not remembered as final, so the next call may try
    // again.
    bridge.attachResult = -1;
    EXPECT_EQ(JarLoader::GetPackageList("com.quillmoor."), "");
    EXPECT_EQ(JarLoader::GetPackageList("com.quillmoor."), "");
    EXPECT_EQ(bridge.attachCalls, 2);  // each attempt attaches again
    EXPECT_EQ(bridge.callCount("GetPackageList"), 0);

    bridge.attachResult = 0;
    bridge.installedPackages = {"com.quillmoor.a", "com.Zandolo.b", "com.quillmoor.c"};
    // A comma follows each name, the last one included, so whoever splits this text must cope with
    // an empty tail.
    EXPECT_EQ(JarLoader::GetPackageList("com.quillmoor."), "com.quillmoor.a,com.quillmoor.c,");
    EXPECT_EQ(JarLoader::GetDensity(), 320);
    JarLoader::DisplayToastMessage("hi");
    JarLoader::CancelToastMessage();
    // Two failed attaches and one that worked make three. The four calls after it share that
    // connection.
    EXPECT_EQ(bridge.attachCalls, 3);  // attached once, then kept
    ASSERT_EQ(bridge.calls.size(), 4u);
    // The recorded calls are the package list, the density, the toast and its cancel, so the toast
    // is at index 2.
    const auto& toast = bridge.calls[2];
    EXPECT_EQ(toast.method, "DisplayToast");
    ASSERT_EQ(toast.args.size(), 3u);
    EXPECT_EQ(std::get<JavaRef>(toast.args[0]).id, FakeJavaBridge::activity.id);
    EXPECT_EQ(std::get<std::string>(toast.args[1]), "hi");
    EXPECT_EQ(std::get<int>(toast.args[2]), 5);
    EXPECT_EQ(bridge.calls[3].method, "ForceEndToast");
    EXPECT_TRUE(bridge.calls[3].args.empty());

    // A second loader removes its own object.
    GameObject* duplicate = run.engine.createObject("Duplicate");
    // The first loader is already in place, so the newcomer has to go within a frame and leave the
    // first one alone.
    duplicate->addComponent<JarLoader>();
    run.frames(1);
    EXPECT_EQ(run.engine.find("Duplicate"), nullptr);
    EXPECT_NE(run.engine.find("JarLoaderObj"), nullptr);
}

TEST_F(PromoTest, InstalledAppsAnswers) {
    struct Case {
        std::optional<std::string> answer;  // nullopt: Java returned null
        std::vector<std::string> installed;
        bool emptyLine;
    };
    // The first row shows that the space after a comma is trimmed and that the trailing comma adds
    // no empty name. A lone comma is an answer without names and logs the zero-length line, while
    // an empty or null answer logs nothing.
    const Case cases[] = {
        {"com.quillmoor.a, com.quillmoor.b,",
         {"com.quillmoor.a", "com.quillmoor.b", "com.quillmoor.a", "com.quillmoor.b"},
         false},
        {",", {}, true},
        {"", {}, false},
        {std::nullopt, {}, false},
    };
    for (const Case& c : cases) {
        // The log outlives a GameRun, so without this a line from an earlier row could satisfy or
        // spoil the check below.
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
