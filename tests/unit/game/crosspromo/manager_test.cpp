/*
 * Drives the banner manager frame by frame against a test server and checks which games it picks,
 * what it downloads, stores and caches, and how it takes bad input. A test usually serves a
 * catalogue, creates a GameRun, adds a manager whose addresses are set in the callback, and runs
 * frames until the ready flags allow a look at the results. The main set shows one game per screen
 * by a rotation position kept in Prefs, while the backscreen set collects distinct games; both use
 * one image cache. Server request counts add up over all runs within a test, so later expectations
 * include earlier downloads.
 */
#include <fstream>
#include <set>

#include "platform/core/asset_reader.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/net/web_reader.h"
#include "promo_fixture.h"

using namespace engine;
using Slots = std::vector<PromoTest::Slot>;

namespace {

// Reads raw bytes, so a cached file can be compared with what the server sent. A file that cannot
// be opened reads as an empty string.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Looks one level deep and lists folders and links as well as files, so an expected set has to
// name them too. The set removes the undefined order of directory entries.
std::set<std::string> filesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// The cache takes a file's modification time as its last use, so moving that time back makes a
// file look unused for the given number of days.
void age(const fs::path& p, int days) {
    fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::hours(24 * days));
}

}  // namespace

// Served highest screen first, as the catalogue server does.
const Slots kThreeScreens = {
    {"x32", "com.quillmoor.c2", "c.png"}, {"x31", "com.quillmoor.c1", "d.png"},
    {"x21", "com.quillmoor.b1", "b.png"}, {"x12", "com.quillmoor.a2", "e.png"},
    {"x11", "com.quillmoor.a1", "a.png"},
};

// In an id such as x12 the first digit is the screen and the second the entry on it. With isAd1
// set, screen 1 stores its position: it starts with entry 2 (position 1), and the reset moves on
// past the end to entry 1 (position 0). Screens 2 and 3 store nothing and so come out the same
// both times.
TEST_F(PromoTest, MainBannersFollowScreenOrderAndRotateOnEachReset) {
    const std::string url = serve(kThreeScreens);
    GameRun run(data, &bridge);
    IAS_Manager& m = run.addManager([&](IAS_Manager& m) {
        m.IAS_AdURL = m.IAS_AdURL_Backscreen = url;
        m.isAd1 = true;
    });
    ASSERT_TRUE(run.runUntil([&] { return ready(m); }));
    EXPECT_EQ(IAS_Manager::Instance, &m);
    // Nothing stored: screens with two entries show their second, the single one its only entry.
    EXPECT_EQ(m.Main_BannerURLs,
              (std::vector<std::string>{adurl("com.quillmoor.a2"), adurl("com.quillmoor.b1"),
                                        adurl("com.quillmoor.c2")}));
    ASSERT_EQ(m.Main_BannerTextures.size(), 3u);
    for (const ImagePtr& image : m.Main_BannerTextures) {
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width, 8);
    }
    // Banner numbers count from 1, so 2 gives the second address. Numbers outside the set, here 4
    // and 0, give an empty address or a null texture.
    EXPECT_EQ(m.GetAdURL(2, false), adurl("com.quillmoor.b1"));
    EXPECT_EQ(m.GetAdURL(4, false), "");
    EXPECT_EQ(m.GetAdTexture(0, false), nullptr);
    EXPECT_TRUE(Log::contains("GetAdTexture requested! bannerIndex:0, isBackscreen:False"));
    EXPECT_TRUE(Log::contains("BannerIndex>>>>>>>>>>>4"));
    EXPECT_EQ(Prefs::getInt("IAS_ADSlot_0", -1), 1);
    // Only isAd1 was set, so the other screens must leave no key behind.
    EXPECT_FALSE(Prefs::hasKey("IAS_ADSlot_1"));
    EXPECT_FALSE(Prefs::hasKey("IAS_ADSlot_2"));
    const float firstReady = m.MainLastUpdated;
    EXPECT_GT(firstReady, 0);

    // The key asks for a new main set. One frame has to run before the wait: until the key is
    // handled the ready flag is still true from the first set, and waiting for it would prove
    // nothing.
    Input::injectKeyDown(Key::G);
    run.frames(1);
    EXPECT_FALSE(m.Main_IASReady);
    ASSERT_TRUE(run.runUntil([&] { return m.Main_IASReady; }));
    // Screen 1 kept its position and moves on; screen 3 did not, so it shows position 1 again.
    EXPECT_EQ(m.Main_BannerURLs,
              (std::vector<std::string>{adurl("com.quillmoor.a1"), adurl("com.quillmoor.b1"),
                                        adurl("com.quillmoor.c2")}));
    EXPECT_EQ(Prefs::getInt("IAS_ADSlot_0", -1), 0);
    EXPECT_GT(m.MainLastUpdated, firstReady);
    EXPECT_EQ(server.requestCount("/ad/1.json"), 2);  // once per set, never again for a reset
}

// Screen 1 has three entries, and the position shown is the stored one plus one: 1 leads to
// position 2, which is a3, and 2 runs past the end and returns to 0, which is a1. Values out of
// range, -7 and 99, also end at 0 instead of indexing outside the list. With nothing stored the
// result is the same as for a stored 0.
TEST_F(PromoTest, StoredRotationPositions) {
    // An empty stored means that the key is not written at all, which is a different case from a
    // stored 0.
    struct Case {
        std::optional<int> stored;
        std::string shown;
        int storedAfter;
    };
    const Case cases[] = {
        {std::nullopt, "com.quillmoor.a2", 1},
        {0, "com.quillmoor.a2", 1},
        {1, "com.quillmoor.a3", 2},
        {2, "com.quillmoor.a1", 0},
        {-7, "com.quillmoor.a1", 0},
        {99, "com.quillmoor.a1", 0},
    };
    const std::string url = serve({{"x21", "com.quillmoor.b1", "b.png"},
                                   {"x13", "com.quillmoor.a3", "c.png"},
                                   {"x12", "com.quillmoor.a2", "d.png"},
                                   {"x11", "com.quillmoor.a1", "a.png"}});
    for (const Case& c : cases) {
        // Positions live in the store folder, so it is removed before each case; otherwise the
        // position left by one case would be the start of the next.
        fs::remove_all(data / "store");
        GameRun run(data, &bridge);
        // Written after the GameRun exists and before the manager is added, so the first pick
        // already sees it.
        if (c.stored) Prefs::setInt("IAS_ADSlot_0", *c.stored);
        IAS_Manager& m = run.addManager([&](IAS_Manager& m) {
            m.IAS_AdURL = m.IAS_AdURL_Backscreen = url;
            m.isAd1 = m.isAd2 = true;
        });
        ASSERT_TRUE(run.runUntil([&] { return m.Main_IASReady; }));
        ASSERT_EQ(m.Main_BannerURLs.size(), 2u);
        // In the failure message -100 marks the case with nothing stored; as a default below, it
        // makes a missing key differ from the expected positions.
        EXPECT_EQ(m.Main_BannerURLs[0], adurl(c.shown)) << c.stored.value_or(-100);
        EXPECT_EQ(Prefs::getInt("IAS_ADSlot_0", -100), c.storedAfter);
        EXPECT_EQ(m.Main_BannerURLs[1], adurl("com.quillmoor.b1"));
        EXPECT_EQ(Prefs::getInt("IAS_ADSlot_1", -100), 0);  // a single entry: always position 0
    }
}

// Screen 1 has a1 installed and a2 not, so a2 is its one candidate. On screen 2 both games are
// installed; leaving both out would empty the screen, so both count again and the usual start at
// the second entry gives b2.
TEST_F(PromoTest, InstalledGamesAreLeftOutUntilAScreenHasNoneLeft) {
    // org.other.x is on the device too, but must not turn up in InstalledApps below.
    bridge.installedPackages = {"com.quillmoor.a1", "com.quillmoor.b1", "com.quillmoor.b2", "org.other.x"};
    const std::string url = serve({{"x22", "com.quillmoor.b2", "c.png"},
                                   {"x21", "com.quillmoor.b1", "b.png"},
                                   {"x12", "com.quillmoor.a2", "d.png"},
                                   {"x11", "com.quillmoor.a1", "a.png"}});
    GameRun run(data, &bridge);
    IAS_Manager& m = run.addManager([&](IAS_Manager& m) { m.IAS_AdURL = m.IAS_AdURL_Backscreen = url; });
    ASSERT_TRUE(run.runUntil([&] { return ready(m); }));
    EXPECT_EQ(m.InstalledApps,
              (std::vector<std::string>{"com.quillmoor.a1", "com.quillmoor.b1", "com.quillmoor.b2"}));
    EXPECT_TRUE(Log::contains("All games in slot installed (Main) Screen ID: 2"));
    EXPECT_FALSE(Log::contains("All games in slot installed (Main) Screen ID: 1"));
    // Screen 1 still leaves its installed game out; screen 2 counts both of its installed games.
    EXPECT_EQ(m.Main_BannerURLs,
              (std::vector<std::string>{adurl("com.quillmoor.a2"), adurl("com.quillmoor.b2")}));
    EXPECT_EQ(server.requestCount("/ad/1.json"), 2);
    // Three refreshes of the list with two calls each make six.
    EXPECT_EQ(bridge.callCount("GetPackageList"), 2 * 3);  // at start and after each set
}

// An installed game may come back when its screen has nothing else, but this game may not. In the
// mixed catalogue screen 2 holds this game and the installed b1, so b1 is shown. In the other one
// screen 2 holds this game alone, and the main set never becomes ready, while the backscreen set
// still does.
TEST_F(PromoTest, ThisGameIsNeverAMainBannerButCanBeABackscreenOne) {
    bridge.installedPackages = {"com.quillmoor.b1"};
    const std::string own = kGameId;  // the manager's own id unless a scene says otherwise
    const std::string mixed = serve(
        {{"x22", own, "c.png"}, {"x21", "com.quillmoor.b1", "b.png"}, {"x11", "com.quillmoor.a1", "a.png"}},
        "/ad/mixed.json");
    const std::string onlyOwn =
        serve({{"x21", own, "c.png"}, {"x11", "com.quillmoor.a1", "a.png"}}, "/ad/own.json");
    {
        GameRun run(data, &bridge);
        IAS_Manager& m =
            run.addManager([&](IAS_Manager& m) { m.IAS_AdURL = m.IAS_AdURL_Backscreen = mixed; });
        ASSERT_TRUE(run.runUntil([&] { return ready(m); }));
        EXPECT_EQ(m.Main_BannerURLs,
                  (std::vector<std::string>{adurl("com.quillmoor.a1"), adurl("com.quillmoor.b1")}));
        EXPECT_NE(std::find(m.Backscreen_BannerURLs.begin(), m.Backscreen_BannerURLs.end(), adurl(own)),
                  m.Backscreen_BannerURLs.end());
    }
    // The first run can have logged the same message about screen 2, which would satisfy the check
    // below without the second run doing anything.
    Log::clear();
    GameRun run(data, &bridge);
    IAS_Manager& m = run.addManager([&](IAS_Manager& m) { m.IAS_AdURL = m.IAS_AdURL_Backscreen = onlyOwn; });
    // The main set never becomes ready here, so ready(m) would wait in vain; the log message marks
    // the point where the main set was given up.
    ASSERT_TRUE(
        run.runUntil([&] { return m.Backscreen_IASReady && Log::contains("advertises only this game"); }));
    run.frames(5);
    EXPECT_FALSE(m.Main_IASReady);
    EXPECT_TRUE(Log::contains("All games in slot installed (Main) Screen ID: 2"));
    // A reset of a set that never became ready must not fetch the catalogue again: the count stays
    // at one request for each of the two sets.
    m.ResetMainBanners();
    run.frames(5);
    EXPECT_EQ(server.requestCount("/ad/own.json"), 2);
}

TEST_F(PromoTest, IncludedScreensAloneGetTheirImage) {
    const std::string main =
        serve({{"x21", "com.quillmoor.b1", "b.png"}, {"x11", "com.quillmoor.a1", "a.png"}});
    // A catalogue of its own keeps the backscreen set from requesting a.png, which would spoil the
    // count of 0 below.
    const std::string back = serve({{"x11", "com.quillmoor.z1", "c.png"}}, "/ad/2.json");
    GameRun run(data, &bridge);
    IAS_Manager& m = run.addManager([&](IAS_Manager& m) {
        m.IAS_AdURL = main;
        m.IAS_AdURL_Backscreen = back;
        m.includedScreenIDs = {2};
    });
    ASSERT_TRUE(run.runUntil([&] { return ready(m); }));
    ASSERT_EQ(m.Main_BannerTextures.size(), 2u);
    ASSERT_NE(m.Main_BannerTextures[0], nullptr);
    EXPECT_EQ(m.Main_BannerTextures[0]->width, 100);
    EXPECT_EQ(m.Main_BannerTextures[0]->height, 100);
    EXPECT_EQ(m.Main_BannerTextures[1]->width, 8);
    EXPECT_EQ(server.requestCount("/img/a.png"), 0);
    EXPECT_EQ(server.requestCount("/img/b.png"), 1);
    // A catalogue with fewer games than the limit gives a smaller backscreen set.
    EXPECT_EQ(m.Backscreen_BannerTextures.size(), 1u);
}

// The number after the question mark is the image's version and becomes part of the cache name:
// b.png?17 is stored as b_17.png, and a.png without a number as a_0.png. A new number therefore
// means a new file and a new download, while the old file stays until it has gone unused long
// enough. Three runs on one data folder show first download, reuse and version change.
TEST_F(PromoTest, ImageVersionsAreDownloadedOnceAndKeptAcrossRuns) {
    const std::string v1 =
        serve({{"x21", "com.quillmoor.b1", "b.png?17"}, {"x11", "com.quillmoor.a1", "a.png"}});
    {
        GameRun run(data, &bridge);
        IAS_Manager& m = run.addManager([&](IAS_Manager& m) { m.IAS_AdURL = m.IAS_AdURL_Backscreen = v1; });
        ASSERT_TRUE(run.runUntil([&] { return ready(m); }));
        // Both sets want both images at the same time; each is fetched from the web once.
        EXPECT_EQ(server.requestCount("/img/a.png"), 1);
        EXPECT_EQ(server.requestCount("/img/b.png"), 1);
        // The key is the address without its version, and the version is the value.
        EXPECT_EQ(m.CachedURLs.at(startServer() + "/img/b.png"), 17);
        EXPECT_EQ(m.Backscreen_BannerTextures.size(), 2u);
    }
    // The cache holds the downloaded bytes as they came, not a picture encoded again.
    EXPECT_EQ(readFile(cache / "a_0.png"), pngBytes(8, 4, 'a'));
    EXPECT_EQ(readFile(cache / "b_17.png"), pngBytes(8, 4, 'b'));
    // Older than the 30 days the clean-up allows. The next run must read the files and thereby
    // renew their time before it cleans up, or it would delete banners that are in use.
    age(cache / "a_0.png", 40);
    age(cache / "b_17.png", 40);
    {
        GameRun run(data, &bridge);
        IAS_Manager& m = run.addManager([&](IAS_Manager& m) { m.IAS_AdURL = m.IAS_AdURL_Backscreen = v1; });
        ASSERT_TRUE(run.runUntil([&] { return ready(m); }));
        // The two requests are those of the first run.
        EXPECT_EQ(imageRequests(), 2);  // nothing new from the web
        ASSERT_NE(m.Main_BannerTextures[0], nullptr);
        // The test pictures are filled with a letter, so the first colour byte tells which picture
        // was loaded.
        EXPECT_EQ(m.Main_BannerTextures[0]->rgba[0], 'a');
        EXPECT_TRUE(m.CacheCleanedThisSession);
    }
    // Read this run, so their last use is now and the clean-up kept them.
    for (const char* name : {"a_0.png", "b_17.png"}) {
        ASSERT_TRUE(fs::exists(cache / name)) << name;
        EXPECT_LT(fs::file_time_type::clock::now() - fs::last_write_time(cache / name), std::chrono::hours(1));
    }
    const std::string v2 =
        serve({{"x21", "com.quillmoor.b1", "b.png?18"}, {"x11", "com.quillmoor.a1", "a.png"}}, "/ad/v2.json");
    GameRun run(data, &bridge);
    IAS_Manager& m = run.addManager([&](IAS_Manager& m) {
        m.IAS_AdURL = m.IAS_AdURL_Backscreen = v2;
        m.includedScreenIDs = {1};  // the new version comes through the backscreen set alone
    });
    ASSERT_TRUE(run.runUntil([&] { return ready(m); }));
    // One request for version 17 in the first run and one for version 18 here.
    EXPECT_EQ(server.requestCount("/img/b.png"), 2);
    EXPECT_TRUE(Log::contains("Filename: b"));
    EXPECT_TRUE(Log::contains("Filetype: .png"));
    EXPECT_TRUE(Log::contains("FullFilename: b_18.png"));
    EXPECT_TRUE(Log::contains("LocalName: " + (cache / "b_18.png").string()));
    EXPECT_TRUE(fs::exists(cache / "b_18.png"));
    EXPECT_TRUE(fs::exists(cache / "b_17.png"));  // unused for less than 30 days
}

TEST_F(PromoTest, CorruptCacheFilesAreReplacedAndFailedDownloadsWriteNothing) {
    // Planted under exactly the name that a.png?3 maps to, so the manager finds it and tries it
    // before going to the web.
    std::ofstream(cache / "a_3.png", std::ios::binary) << "not a picture";
    const std::string url =
        serve({{"x21", "com.quillmoor.b1", "missing.png?2"}, {"x11", "com.quillmoor.a1", "a.png?3"}});
    GameRun run(data, &bridge);
    IAS_Manager& m = run.addManager([&](IAS_Manager& m) { m.IAS_AdURL = m.IAS_AdURL_Backscreen = url; });
    ASSERT_TRUE(run.runUntil([&] { return ready(m); }));
    EXPECT_EQ(readFile(cache / "a_3.png"), pngBytes(8, 4, 'a'));
    // Both sets want this image and both meet the broken file, yet it is downloaded once and then
    // replaces the file.
    EXPECT_EQ(server.requestCount("/img/a.png"), 1);
    ASSERT_NE(m.Main_BannerTextures[0], nullptr);
    EXPECT_EQ(m.Main_BannerTextures[0]->rgba[0], 'a');
    // The missing image: no file, no picture, and no second try in this run.
    EXPECT_FALSE(fs::exists(cache / "missing_2.png"));
    EXPECT_EQ(m.Main_BannerTextures[1], nullptr);
    EXPECT_EQ(server.requestCount("/img/missing.png"), 1);
}

TEST_F(PromoTest, HostileImageAddressesCannotLeaveTheDataFolder) {
    // Answers any path below /evil/ with a valid picture, so these images are not refused for
    // their content and do reach the step that names the cache file.
    server.http().Get(R"(/evil/.*)", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(pngBytes(2, 2, 'e'), "image/png");
    });
    const std::string base = startServer();
    // Once decoded, %2F is a slash and %5C a backslash, so the first two addresses would climb out
    // of the cache folder if their names were used as they are; the first aims at the settings
    // store.
    const std::string url =
        serve({{"x31", "com.quillmoor.c1", base + "/evil/..%2F..%2Fstore%2Fsettings.sqlite3?5"},
               {"x21", "com.quillmoor.b1", base + "/evil/..%5C..%5Coutside.png?6"},
               {"x11", "com.quillmoor.a1", "file:///etc/hostname"}});
    // Taken before the manager runs, so any file written beside the data folder shows up as a
    // difference later.
    const auto outsideBefore = filesIn(data.parent_path());
    {
        GameRun run(data, &bridge);
        // Gives the store a value that can be read back at the end. The default used there is 10,
        // so a damaged or replaced store would not pass as 35.
        Prefs::setInt("Cash", 35);
        IAS_Manager& m = run.addManager([&](IAS_Manager& m) { m.IAS_AdURL = m.IAS_AdURL_Backscreen = url; });
        ASSERT_TRUE(run.runUntil([&] { return ready(m); }));
        EXPECT_EQ(m.Main_BannerTextures[0], nullptr);  // a remote catalogue may not read local files
        EXPECT_TRUE(Log::contains("banner image address refused"));
        // The odd address does not cost the banner: it is shown, just cached under a harmless
        // name.
        EXPECT_NE(m.Main_BannerTextures[2], nullptr);
    }
    EXPECT_EQ(filesIn(data), (std::set<std::string>{"store", IAS_Manager::kCacheFolderName}));
    // Dots and percent signs become underscores, so ..%2F turns into ___2F and no separator is
    // left. The ending .sqlite3 is replaced by .img, and the version 5 goes before it.
    EXPECT_EQ(filesIn(cache), (std::set<std::string>{"___2F___2Fstore_2Fsettings_5.img", "___5C___5Coutside_6.png"}));
    EXPECT_EQ(filesIn(data.parent_path()), outsideBefore);
    GameRun again(data, &bridge);
    EXPECT_EQ(Prefs::getInt("Cash", 10), 35);
}

// Each catalogue breaks one rule, and the main set stays unready in all cases. The backscreen set
// does not go by screen numbers or their order, so it still accepts the two catalogues that fail
// just on those.
TEST_F(PromoTest, CatalogueFailuresLeaveTheSetNotReady) {
    // The explicit length is needed because the text contains a zero byte, at which a plain
    // literal would end.
    server.put("/ad/garbage.json", std::string("\x89PNG\x00\x01\xff\xfe garbage", 14));
    // Valid JSON, but the key is "slot" where "slots" is expected.
    server.put("/ad/noslots.json", R"({"slot":[]})");
    server.put("/ad/badslot.json", R"({"slots":[{"slotid":"x1","adurl":"u","imgurl":"a.png"}]})");
    // The id x01 names screen 0, outside the range 1 to 9.
    server.put("/ad/screen0.json", R"({"slots":[{"slotid":"x01","adurl":"u=a","imgurl":"/img/a.png"}]})");
    // Screen 1 comes back after screen 2, so the screens do not run in order.
    server.put("/ad/order.json", R"({"slots":[{"slotid":"x11","adurl":"u","imgurl":"a.png"},
        {"slotid":"x21","adurl":"v","imgurl":"a.png"},{"slotid":"x12","adurl":"w","imgurl":"a.png"}]})");
    server.http().Get("/ad/huge.json", [](const httplib::Request&, httplib::Response& res) {
        // Sends the body in pieces of 65536 bytes up to 104857600 bytes, so the test never holds
        // it whole. The counter belongs to the lambda made for each request, so the two sets'
        // downloads do not share it.
        res.set_chunked_content_provider("application/json",
                                         [sent = size_t(0)](size_t, httplib::DataSink& sink) mutable {
                                             // Spaces may stand before any JSON value, so what has
                                             // to stop this body is its size.
                                             static const std::string chunk(1 << 16, ' ');
                                             if (sent >= (100u << 20)) {
                                                 sink.done();
                                                 return true;
                                             }
                                             sent += chunk.size();
                                             return sink.write(chunk.data(), chunk.size());
                                         });
    });
    struct Case {
        const char* path;
        const char* logPart;
        bool backscreenReady;
    };
    const Case cases[] = {
        {"/ad/missing.json", "the main catalogue could not be read", false},
        {"/ad/garbage.json", "the catalogue is not JSON", false},
        {"/ad/noslots.json", "no \"slots\" array", false},
        {"/ad/badslot.json", "names no screen", false},
        {"/ad/screen0.json", "names no screen 1-9", true},
        {"/ad/order.json", "screens must run 1, 2, 3", true},
        {"/ad/huge.json", "larger than the limit", false},
    };
    const std::string base = startServer();
    for (const Case& c : cases) {
        // Messages of an earlier case would otherwise end the wait too soon: "names no screen" is
        // also the start of the message expected from the next case.
        Log::clear();
        GameRun run(data, &bridge);
        IAS_Manager& m =
            run.addManager([&](IAS_Manager& m) { m.IAS_AdURL = m.IAS_AdURL_Backscreen = base + c.path; });
        // Waits for the message and the backscreen state together, as the main set gives no ready
        // flag to wait for.
        ASSERT_TRUE(run.runUntil([&] {
            return Log::contains(c.logPart) && m.Backscreen_IASReady == c.backscreenReady;
        })) << c.path;
        // Extra frames give a set that wrongly becomes ready the time to do so.
        run.frames(10);
        EXPECT_FALSE(m.Main_IASReady) << c.path;
        EXPECT_EQ(m.Backscreen_IASReady, c.backscreenReady) << c.path;
        m.ResetMainBanners();
        m.ResetBackscreenBanners();
        // Both catalogues were asked for once; on a busy machine the second answer may still be on its way.
        EXPECT_TRUE(run.runUntil([&] { return server.requestCount(c.path) >= 2; })) << c.path;
        run.frames(10);
        EXPECT_EQ(server.requestCount(c.path), 2) << c.path;  // no retry, and resets do nothing
    }
}

// An empty "slots" array is a valid answer and not a failure: the set becomes ready with no
// banners, and asking for banner 1 gives null instead of reading past the list.
TEST_F(PromoTest, EmptyCatalogueGivesAReadyMainSetWithoutBanners) {
    const std::string url = serve({});
    GameRun run(data, &bridge);
    IAS_Manager& m = run.addManager([&](IAS_Manager& m) { m.IAS_AdURL = m.IAS_AdURL_Backscreen = url; });
    ASSERT_TRUE(run.runUntil([&] { return ready(m); }));
    EXPECT_TRUE(m.Main_BannerURLs.empty());
    EXPECT_EQ(m.GetAdTexture(1, false), nullptr);
}

// After one frame neither set is ready yet, so both resets arrive in the middle of the work. They
// must neither start a second fetch nor add entries twice: three screens, five backscreen games
// and one request per set remain.
TEST_F(PromoTest, ResetWhileFetchingChangesNothing) {
    const std::string url = serve(kThreeScreens);
    GameRun run(data, &bridge);
    IAS_Manager& m = run.addManager([&](IAS_Manager& m) { m.IAS_AdURL = m.IAS_AdURL_Backscreen = url; });
    run.frames(1);
    m.ResetMainBanners();
    m.ResetBackscreenBanners();
    ASSERT_TRUE(run.runUntil([&] { return ready(m); }));
    run.frames(10);
    EXPECT_EQ(m.Main_BannerURLs.size(), 3u);
    EXPECT_EQ(m.Backscreen_BannerURLs.size(), 5u);
    EXPECT_EQ(server.requestCount("/ad/1.json"), 2);
}

// A server's catalogue of a hundred thousand distinct games: read off the main thread, cut to the
// entries the game takes, and checked without a frame that stalls.
TEST_F(PromoTest, AHugeCatalogueOfDistinctGamesStallsNoFrame) {
    std::string doc = R"({"slots":[)";
    // The padded number makes all 135000 ids distinct, so none can be dropped early as a repeat.
    // They share one image, which keeps downloads out of the measurement.
    for (int i = 0; i < 135000; ++i)
        doc += fmt::format(R"({}{{"slotid":"y11","adurl":"{}","imgurl":"/img/a.png"}})", i ? "," : "",
                           adurl(fmt::format("g{:06}", i)));
    // Not as JSON: the test server would spend seconds compressing 14 MB.
    server.put("/ad/back.json", doc + "]}", "application/octet-stream");
    const std::string url = startServer() + "/ad/back.json";
    // An empty main catalogue leaves the backscreen set as the one with work to do in the measured
    // frames.
    const std::string none = serve({}, "/ad/empty.json");
    GameRun run(data, &bridge);
    IAS_Manager& m = run.addManager([&](IAS_Manager& m) {
        m.IAS_AdURL = none;
        m.IAS_AdURL_Backscreen = url;
    });
    double worstMs = 0;
    // A limit on the wait, so a set that never becomes ready fails the assertion below instead of
    // hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Runs the frames by hand so that each can be timed. The pause lies outside the measured span
    // and leaves time to the threads that fetch and read the catalogue.
    while (!m.Backscreen_IASReady && std::chrono::steady_clock::now() < deadline) {
        const auto start = std::chrono::steady_clock::now();
        run.engine.frame(1.0 / 60);
        worstMs = std::max(worstMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(m.Backscreen_IASReady);
    // About 6 ms here (the figure is recorded); the bound leaves room for a busy machine and is far
    // below the seconds a check growing with the square of the entries takes.
    RecordProperty("worstFrameMs", std::to_string(worstMs));
    EXPECT_LT(worstMs, 500);
    // The list is cut to the maximum, and the set below has the same size, so the cut list holds
    // no game twice.
    EXPECT_EQ(m.Backscreen_BannerURLs.size(), crosspromo::kMaxBackscreenGames);
    EXPECT_EQ(std::set<std::string>(m.Backscreen_BannerURLs.begin(), m.Backscreen_BannerURLs.end()).size(),
              crosspromo::kMaxBackscreenGames);
}

// The first pass goes through one, one&hl=en, inst and two. The second is the same game as the
// first despite its extra parameter, and inst is installed, which leaves two games for three
// banners and leads to the second pass.
TEST_F(PromoTest, BackscreenTakesDistinctGamesAndFallsBackToInstalledOnes) {
    bridge.installedPackages = {"com.Zandolo.inst"};
    const std::string url = serve({{"x31", "com.quillmoor.one", "a.png"},
                                   {"x21", "com.quillmoor.one&hl=en", "b.png"},
                                   {"x11", "com.Zandolo.inst", "c.png"},
                                   {"x12", "com.quillmoor.two", "d.png"}},
                                  "/ad/back.json");
    const std::string none = serve({}, "/ad/empty.json");
    // Fixes the random choices so that a failure can be repeated. The comparison below uses a set
    // and does not depend on the order.
    Random::seed(7);
    GameRun run(data, &bridge);
    IAS_Manager& m = run.addManager([&](IAS_Manager& m) {
        m.IAS_AdURL = none;
        m.IAS_AdURL_Backscreen = url;
    });
    ASSERT_TRUE(run.runUntil([&] { return m.Backscreen_IASReady; }));
    // Two distinct games not installed are too few for three banners: the re-run adds the installed one.
    const std::set<std::string> taken(m.Backscreen_BannerURLs.begin(), m.Backscreen_BannerURLs.end());
    EXPECT_EQ(taken, (std::set<std::string>{adurl("com.quillmoor.one"), adurl("com.quillmoor.two"),
                                            adurl("com.Zandolo.inst")}));
    EXPECT_EQ(m.Backscreen_BannerURLs.size(), 3u);
    EXPECT_EQ(m.Backscreen_BannerTextures.size(), 3u);
    EXPECT_TRUE(Log::contains("test>>>>>>3"));
    // b.png belongs to the repeated game, which was dropped before any image was requested.
    EXPECT_EQ(server.requestCount("/img/b.png"), 0);
    // The pictures are filled with the letter of their file name: a first byte of 'd' must go with
    // the address of d.png. This catches lists that are reordered separately.
    for (size_t i = 0; i < 3; ++i) {
        const std::string image = m.Backscreen_BannerImageURLs[i];
        const char letter = m.Backscreen_BannerTextures[i]->rgba[0];
        EXPECT_EQ(image, startServer() + "/img/" + letter + ".png");  // each address kept with its image
    }
    EXPECT_EQ(m.GetAdURL(3, true), m.Backscreen_BannerURLs[2]);
}

// The clean-up looks only in the cache's own folder and deletes only old files named as the cache
// names them: a player's files beside it, even ones that look like cache files, are never touched.
TEST_F(PromoTest, CleanUpDeletesOnlyOldBannerCacheFiles) {
    fs::create_directories(data / "store");
    {
        // A short run of its own writes the store, so that its files exist and can be aged before
        // the run that cleans up.
        GameRun run(data, &bridge);
        Prefs::setInt("Cash", 99);
    }
    fs::create_directories(cache);
    const std::vector<const char*> foreign = {"IMG_1234.jpg", "fire_1.png", "notes.txt", "player.log"};
    for (const char* name : foreign) std::ofstream(data / name) << "x";
    for (const char* name : {"fire_1.png", "sky_2.png", "notes.txt", "shot.png", "old_7.jpg"})
        std::ofstream(cache / name) << "x";
    fs::create_directories(cache / "folder_3.png");
    // The target is aged to 400 days below, so if the clean-up followed the link it would find an
    // old file with a fitting name.
    fs::create_symlink(data / "fire_1.png", cache / "link_4.png");
    for (const char* name : foreign) age(data / name, 400);
    for (const char* name : {"fire_1.png", "notes.txt", "shot.png", "old_7.jpg", "folder_3.png"})
        age(cache / name, 31);
    // Makes the store older than the limit as well, so its survival cannot be put down to a recent
    // date.
    for (const auto& e : fs::recursive_directory_iterator(data / "store")) age(e.path(), 400);
    age(data / "store", 400);
    age(cache / "sky_2.png", 29);

    const std::string url = serve({{"x11", "com.quillmoor.a1", "a.png"}});
    GameRun run(data, &bridge);
    IAS_Manager& m = run.addManager([&](IAS_Manager& m) { m.IAS_AdURL = m.IAS_AdURL_Backscreen = url; });
    ASSERT_TRUE(run.runUntil([&] { return ready(m); }));
    EXPECT_EQ(filesIn(data), (std::set<std::string>{"store", IAS_Manager::kCacheFolderName, "IMG_1234.jpg",
                                                    "fire_1.png", "notes.txt", "player.log"}));
    EXPECT_EQ(filesIn(cache), (std::set<std::string>{"sky_2.png", "notes.txt", "shot.png", "folder_3.png",
                                                     "link_4.png", "a_0.png"}));
    // Read from the store written by the first run; a lost store would give the default of 10.
    EXPECT_EQ(Prefs::getInt("Cash", 10), 99);

    // Once per run: a later completion does not clean again.
    std::ofstream(cache / "late_5.png") << "x";
    age(cache / "late_5.png", 60);
    // Completes the main set a second time in the same run, the moment at which another clean-up
    // would remove the 60-day-old file.
    m.ResetMainBanners();
    ASSERT_TRUE(run.runUntil([&] { return m.Main_IASReady; }));
    EXPECT_TRUE(fs::exists(cache / "late_5.png"));
}

// A link where a cache file or the cache folder belongs is never written through, dangling or not.
TEST_F(PromoTest, TheBannerCacheWritesThroughNoLink) {
    const fs::path outside = root / "outside";
    fs::create_directories(outside);
    fs::create_directories(cache);
    // Both links carry the names under which a.png and b.png will be cached. Writing through this
    // one would create a file outside the data folder, and through the second it would overwrite
    // one that exists.
    fs::create_symlink(outside / "planted.png", cache / "a_0.png");  // dangling
    std::ofstream(outside / "kept.png") << "theirs";
    fs::create_symlink(outside / "kept.png", cache / "b_0.png");
    const std::string url = serve({{"x21", "com.quillmoor.b1", "b.png"}, {"x11", "com.quillmoor.a1", "a.png"}});
    {
        GameRun run(data, &bridge);
        IAS_Manager& m = run.addManager([&](IAS_Manager& m) { m.IAS_AdURL = m.IAS_AdURL_Backscreen = url; });
        ASSERT_TRUE(run.runUntil([&] { return ready(m); }));
        EXPECT_NE(m.Main_BannerTextures[0], nullptr) << "the banner is shown, only not cached";
    }
    EXPECT_FALSE(fs::exists(outside / "planted.png"));
    EXPECT_EQ(readFile(outside / "kept.png"), "theirs");
    EXPECT_TRUE(Log::contains("could not write the banner cache file"));

    // The cache folder itself a link: nothing is cached.
    fs::remove_all(cache);
    fs::create_directory_symlink(outside, cache);
    Log::clear();
    {
        GameRun run(data, &bridge);
        IAS_Manager& m = run.addManager([&](IAS_Manager& m) { m.IAS_AdURL = m.IAS_AdURL_Backscreen = url; });
        ASSERT_TRUE(run.runUntil([&] { return ready(m); }));
    }
    // The planted file is still the only one, so nothing was written through the linked folder.
    EXPECT_EQ(filesIn(outside), (std::set<std::string>{"kept.png"}));
    EXPECT_TRUE(Log::contains("banners are not cached"));
}

// The override replaces both addresses of the manager, which is why the bundled name given in the
// callback is never read in the first run. It is static and outlives the GameRun, so the test must
// clear it itself.
TEST_F(PromoTest, CatalogueAddressOverrideAndBundledAddresses) {
    const std::string url = serve({{"x11", "com.quillmoor.a1", "a.png"}}, "/ad/override.json");
    IAS_Manager::setCatalogueAddressOverride(url);
    {
        GameRun run(data, &bridge);
        IAS_Manager& m =
            run.addManager([&](IAS_Manager& m) { m.IAS_AdURL = m.IAS_AdURL_Backscreen = "promo/none.json"; });
        ASSERT_TRUE(run.runUntil([&] { return ready(m); }));
        EXPECT_EQ(server.requestCount("/ad/override.json"), 2);
    }
    IAS_Manager::setCatalogueAddressOverride("");

    // A file address from the command line goes through the web reader, and its images may be local.
    const fs::path folder = root / "my catalogue";
    fs::create_directories(folder / "banners");
    std::ofstream(folder / "banners" / "f.png", std::ios::binary) << pngBytes(8, 4, 'f');
    // The image address is relative and is resolved against the folder of the catalogue; its
    // version 4 gives the cache name f_4.png.
    std::ofstream(folder / "1.json")
        << R"({"slots":[{"slotid":"x11","adurl":"https://play.google.com/store/apps/details?id=com.quillmoor.f","imgurl":"banners/f.png?4"}]})";
    IAS_Manager::setCatalogueAddressOverride(WebReader::fileUrl(folder / "1.json"));
    GameRun run(data, &bridge);
    IAS_Manager& m =
        run.addManager([&](IAS_Manager& m) { m.IAS_AdURL = m.IAS_AdURL_Backscreen = "promo/1.json"; });
    // The result is kept and asserted after the override is cleared: a failed ASSERT leaves the
    // test at once and would leave the override set for the tests that follow.
    const bool done = run.runUntil([&] { return ready(m); });
    IAS_Manager::setCatalogueAddressOverride("");
    ASSERT_TRUE(done);
    EXPECT_EQ(m.Main_BannerImageURLs[0], WebReader::fileUrl(folder / "banners" / "f.png") + "?4");
    ASSERT_NE(m.Main_BannerTextures[0], nullptr);
    EXPECT_EQ(m.Main_BannerTextures[0]->rgba[0], 'f');
    EXPECT_TRUE(fs::exists(cache / "f_4.png"));
}

// The shipped catalogue and its banners come through the asset reader from wherever the assets are
// (inside the APK on a phone), never through a file address or the build's own folder.
TEST_F(PromoTest, BundledCatalogueShowsBannersWithoutNetwork) {
    // In a file address, # and ? would end the path, so the catalogue can be found here only if
    // the folder is used as a plain path.
    const fs::path assets = root / "unpacked #1 ?assets";
    fs::create_directories(assets);
    fs::copy(fs::path(EMBERLIFT_ASSETS_DIR) / "promo", assets / "promo", fs::copy_options::recursive);
    // The asset root is shared by the whole process, so it is put back before the first ASSERT can
    // leave the test.
    const std::string before = assetRoot();
    setAssetRoot(assets.string());
    GameRun run(data, &bridge);
    IAS_Manager& m =
        run.addManager([&](IAS_Manager& m) { m.IAS_AdURL = m.IAS_AdURL_Backscreen = "promo/1.json"; });
    // A second manager in the same run asks for a file that is not there; its failure must not
    // disturb the first.
    IAS_Manager& missing =
        run.addManager([&](IAS_Manager& m) { m.IAS_AdURL = m.IAS_AdURL_Backscreen = "promo/missing.json"; });
    const bool done = run.runUntil([&] { return ready(m) && Log::contains("no such bundled file"); });
    setAssetRoot(before);
    ASSERT_TRUE(done);
    ASSERT_EQ(m.Main_BannerTextures.size(), 3u);
    ASSERT_EQ(m.Backscreen_BannerTextures.size(), 3u);
    for (const auto* list : {&m.Main_BannerTextures, &m.Backscreen_BannerTextures}) {
        for (const ImagePtr& image : *list) {
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->width, 480);
            EXPECT_EQ(image->height, 120);
        }
    }
    EXPECT_EQ(m.Main_BannerURLs[0], adurl("com.quillmoor.skyferry"));
    EXPECT_EQ(m.Main_BannerImageURLs[0], "promo/banners/sky_ferry.png?4");
    EXPECT_TRUE(fs::exists(cache / "sky_ferry_4.png"));
    EXPECT_FALSE(missing.Main_IASReady || missing.Backscreen_IASReady);
    EXPECT_TRUE(
        Log::contains("the main catalogue could not be read: promo/missing.json: no such bundled file"));
    // The server was there to be asked, so a count of 0 shows that the catalogue and its images
    // came from the assets alone.
    EXPECT_EQ(server.totalRequests(), 0);
}
