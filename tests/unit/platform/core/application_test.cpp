// The operating system's side as the game meets it: its shipped files through SDL's file streams,
// the data folder from SDL's preferences path, addresses handed to the system browser.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include <SDL.h>

#include "platform/core/application.h"
#include "platform/core/asset_reader.h"
#include "platform/core/log.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Children of this process that have ended but were never waited for.
int zombieChildren() {
    int zombies = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // pid (name) state ppid ...; the name may hold spaces, so read after its closing parenthesis.
        const size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        int parent = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) == 2 && state == 'Z' &&
            parent == ::getpid())
            ++zombies;
    }
    return zombies;
}

TEST(ApplicationHost, LaunchedBrowsersAreReapedWhenTheyEnd) {
    Log::setEcho(false);
    ApplicationHost host;
    host.browser = "true";  // ends at once, as xdg-open does once it has handed the address over
    for (int i = 0; i < 5; ++i) host.openURL("https://example.com/" + std::to_string(i));
    EXPECT_EQ(host.opened.size(), 5u);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    while (zombieChildren() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(zombieChildren(), 0);
}

struct TempFolder {
    fs::path path =
        fs::temp_directory_path() / ("emberlift_application_" + std::to_string(::getpid()) + "_" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempFolder() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() { fs::remove_all(path); }
};

// Sets an environment variable for one test and puts the old value back.
struct ScopedEnv {
    std::string name;
    std::optional<std::string> old;
    ScopedEnv(std::string n, const char* value) : name(std::move(n)) {
        if (const char* v = std::getenv(name.c_str())) old = v;
        value ? setenv(name.c_str(), value, 1) : unsetenv(name.c_str());
    }
    ~ScopedEnv() { old ? setenv(name.c_str(), old->c_str(), 1) : unsetenv(name.c_str()); }
};

std::string slurp(const fs::path& file) {
    std::stringstream s;
    s << std::ifstream(file).rdbuf();
    return s.str();
}

TEST(Assets, ReadThroughTheOneReaderUnderTheAssetRoot) {
    TempFolder dir;
    std::string bytes("{\"a\":1}\0tail", 12);
    std::ofstream(dir.path / "data.json", std::ios::binary) << bytes;
    std::string before = assetRoot();
    setAssetRoot(dir.path.string());
    EXPECT_EQ(assetPath("data.json"), (dir.path / "data.json").string());
    EXPECT_EQ(assetPath("/elsewhere/x.json"), "/elsewhere/x.json");
    EXPECT_EQ(readAsset(assetPath("data.json")), bytes) << "binary content comes back whole";
    EXPECT_FALSE(readAsset(assetPath("missing.json")));
    std::ofstream(dir.path / "empty.json");
    EXPECT_EQ(readAsset(assetPath("empty.json")), "");
    setAssetRoot(before);
}

TEST(Assets, TheGameShipsItsFonts) {
    for (const char* font : {"fonts/DejaVuSans.ttf", "fonts/DejaVuSans-Bold.ttf", "fonts/LICENSE"}) {
        auto bytes = readAsset(assetPath(font));
        ASSERT_TRUE(bytes) << font;
        EXPECT_GT(bytes->size(), 1000u) << font;
    }
}

// Existing players keep their store: the folder is where it always was.
TEST(DataFolder, IsWhereItAlwaysWasAndExists) {
    TempFolder dir;
    std::string home = (dir.path / "home").string();
    std::string xdg = (dir.path / "xdg").string();
    struct Case {
        const char* what;
        std::optional<std::string> xdgValue;
        std::string expected;
    };
    const Case cases[] = {
        {"XDG_DATA_HOME set", xdg, xdg + "/emberlift"},
        {"XDG_DATA_HOME with a trailing slash", xdg + "/", xdg + "/emberlift"},
        {"XDG_DATA_HOME unset", std::nullopt, home + "/.local/share/emberlift"},
        {"XDG_DATA_HOME empty", "", home + "/.local/share/emberlift"},
    };
    ScopedEnv homeEnv("HOME", home.c_str());
    for (const Case& c : cases) {
        ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdgValue ? c.xdgValue->c_str() : nullptr);
        std::string path = defaultDataPath();
        EXPECT_EQ(fs::path(path), fs::path(c.expected)) << c.what;
        EXPECT_TRUE(fs::is_directory(path)) << c.what;
    }
}

// The address reaches the system's opener as one argument, untouched by any shell.
TEST(OpenUrl, HandsTheAddressToTheSystemOpenerAsIs) {
    TempFolder dir;
    fs::path received = dir.path / "received";
    fs::path opener = dir.path / "xdg-open";
    // Written aside and renamed, so the test never reads a file the opener has only begun.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << received.string() << ".part' && mv '"
                          << received.string() << ".part' '" << received.string() << "'\n";
    fs::permissions(opener, fs::perms::owner_all);
    ScopedEnv path("PATH", (dir.path.string() + ":/usr/bin:/bin").c_str());
    Log::setEcho(false);

    ApplicationHost host;
    std::string url = "https://example.com/a?b=1&c=$(touch${IFS}" + (dir.path / "hacked").string() + ")";
    host.openURL(url);
    for (int i = 0; i < 200 && !fs::exists(received); ++i) SDL_Delay(10);
    EXPECT_EQ(slurp(received), "1|" + url);
    EXPECT_FALSE(fs::exists(dir.path / "hacked"));

    host.openURL("file:///etc/passwd");
    EXPECT_EQ(host.opened, std::vector<std::string>{url}) << "only web addresses are opened";
}

}  // namespace
