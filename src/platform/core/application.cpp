#include "platform/core/application.h"

#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <cassert>
#include <cstdlib>
#include <thread>

#include "platform/core/engine.h"
#include "platform/core/log.h"

extern char** environ;

namespace engine {

bool isWebAddress(const std::string& url) {
    auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
    if (!starts("http://") && !starts("https://")) return false;
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7f) return false;  // no spaces or control characters
    return true;
}

void ApplicationHost::openURL(const std::string& url) {
    if (!isWebAddress(url)) {
        Log::warning(fmt::format("not opening '{}': only http and https addresses are opened", url));
        return;
    }
    opened.push_back(url);
    Log::info(fmt::format("Opening URL: {}", url));
    if (!launchBrowser) return;
    // Straight to the program with the address as one argument: no shell ever sees it.
    pid_t pid;
    std::string program = browser;
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        Log::warning(fmt::format("could not start {} to open the address", program));
        return;
    }
    // Reaped whenever it ends, so no finished launcher lingers as a zombie.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

namespace {
ApplicationHost& host() {
    auto* h = Engine::current().services().get<ApplicationHost>();
    assert(h && "the engine has no application host");
    return *h;
}
}  // namespace

void Application::quit() {
    Engine::current().requestQuit();
}
void Application::openURL(const std::string& url) {
    host().openURL(url);
}
const std::string& Application::persistentDataPath() {
    return host().dataPath;
}
NetworkReachability Application::internetReachability() {
    return host().reachability();
}
int Screen::width() {
    return host().screenWidth;
}
int Screen::height() {
    return host().screenHeight;
}
float Screen::dpi() {
    return host().screenDpi;
}
void Screen::setKeepAwake(bool on) {
    host().keepAwake = on;
}

std::string defaultDataPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/emberlift";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/emberlift";
}

}  // namespace engine
