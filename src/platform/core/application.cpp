#include "platform/core/application.h"

#include <SDL.h>
#include <fmt/format.h>
#ifndef __ANDROID__
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <cassert>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {

std::optional<ScreenInsets> parseScreenInsets(std::string_view text) {
    // Whole pixels: libc++ (the NDK's) has no floating-point from_chars.
    int side[4];
    for (int i = 0; i < 4; ++i) {
        size_t end = i < 3 ? text.find(',') : text.size();
        if (end == text.npos) return std::nullopt;
        std::string_view number = text.substr(0, end);
        auto [last, ec] = std::from_chars(number.data(), number.data() + number.size(), side[i]);
        if (ec != std::errc() || last != number.data() + number.size() || side[i] < 0 || side[i] > 100000)
            return std::nullopt;
        text.remove_prefix(i < 3 ? end + 1 : end);
    }
    return ScreenInsets{float(side[0]), float(side[1]), float(side[2]), float(side[3])};
}

ScreenInsets usableInsets(const ScreenInsets& insets, float width, float height) {
    bool room =
        width - insets.left - insets.right >= width / 2 && height - insets.top - insets.bottom >= height / 2;
    return room ? insets : ScreenInsets{};
}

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
#ifdef __ANDROID__
    // SDL turns the address into a view intent; no process of ours is started.
    if (SDL_OpenURL(url.c_str()) != 0)
        Log::warning(fmt::format("could not open the address: {}", SDL_GetError()));
#else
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
#endif
}

std::vector<std::string> systemPreferredLocales() {
    std::vector<std::string> out;
    SDL_Locale* list = SDL_GetPreferredLocales();
    for (SDL_Locale* l = list; l && l->language; ++l)
        out.push_back(l->country ? fmt::format("{}_{}", l->language, l->country) : std::string(l->language));
    SDL_free(list);
    return out;
}

void ApplicationHost::setKeepAwake(bool on) {
    keepAwake = on;
    // Without SDL's video these do nothing; on Android they hold the screen on.
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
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
ScreenInsets Screen::safeInsets() {
    return usableInsets(host().safeInsets, float(host().screenWidth), float(host().screenHeight));
}
bool Screen::touchScreen() {
    return host().touchScreen;
}
void Screen::setKeepAwake(bool on) {
    host().setKeepAwake(on);
}

std::string defaultDataPath() {
    // An empty XDG_DATA_HOME means unset; SDL would read before its start.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && !*xdg) unsetenv("XDG_DATA_HOME");
    // $XDG_DATA_HOME/emberlift or ~/.local/share/emberlift here, the app's private storage on Android.
    std::unique_ptr<char, decltype(&SDL_free)> pref(SDL_GetPrefPath("", "emberlift"), SDL_free);
    if (!pref) {
        Log::warning(fmt::format("no preferences folder ({}): keeping data in ./emberlift", SDL_GetError()));
        return "emberlift";
    }
    std::string path = pref.get();
    if (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace engine
