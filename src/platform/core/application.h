#pragma once
// What the game asks of the operating system: quit, open an address, where to keep data, whether the
// network is reachable, the screen and keep-awake.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class NetworkReachability { NotReachable, ViaCarrierData, ViaLocalArea };

// How far in from each edge of the screen, in pixels, the display's cut-outs (a notch, a camera hole)
// and rounded corners reach: the user interface keeps its content inside.
struct ScreenInsets {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const ScreenInsets&) const = default;
};
// "left,top,right,bottom", each a whole number of pixels from 0 on; nullopt for anything else.
std::optional<ScreenInsets> parseScreenInsets(std::string_view text);
// The insets on a screen of that size, or none when they would leave less than half of it either way
// (a mistaken report, rather than a layout folded into a corner).
ScreenInsets usableInsets(const ScreenInsets& insets, float width, float height);

// The desktop host; tests and the headless runner use it with launching disabled.
class ApplicationHost {
public:
    virtual ~ApplicationHost() = default;
    // Opens http and https addresses in the browser; anything else is refused with a log line.
    virtual void openURL(const std::string& url);
    virtual NetworkReachability reachability() const { return reachability_; }
    // Holds the screen on while set (the game sets it while it runs).
    void setKeepAwake(bool on);

    std::string dataPath;              // persistent data folder
    bool launchBrowser = true;         // false: only record and log what would be opened
    std::string browser = "xdg-open";  // the program that opens an address, given it as its one argument
    std::vector<std::string> opened;   // addresses passed to openURL that were allowed
    NetworkReachability reachability_ = NetworkReachability::ViaLocalArea;
    int screenWidth = 1280;
    int screenHeight = 720;
    float screenDpi = 160;
    ScreenInsets safeInsets;
    bool touchScreen = false;  // the player plays on a touch screen (a phone or a tablet)
    bool keepAwake = false;
    // The system's languages, most wanted first ("de_DE", "fr"); empty in automated runs, which play
    // in English unless the store or an option says otherwise.
    std::vector<std::string> preferredLocales;
};

class Application {
public:
    static void quit();
    static void openURL(const std::string& url);
    static const std::string& persistentDataPath();
    static NetworkReachability internetReachability();
};

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    // The display's safe area: where the user interface is laid out (usableInsets of the host's).
    static ScreenInsets safeInsets();
    static bool touchScreen();
    static void setKeepAwake(bool on);
};

// SDL's preferences folder for the game, created when missing: $XDG_DATA_HOME/emberlift, or
// ~/.local/share/emberlift, on the desktop; the app's own storage on Android.
std::string defaultDataPath();
// What SDL reports as the user's preferred locales, "language" or "language_REGION".
std::vector<std::string> systemPreferredLocales();
bool isWebAddress(const std::string& url);

}  // namespace engine
