#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/application.h"
#include "platform/core/log.h"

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

}  // namespace
