/*
 * Holds the one bridge in use, with a desktop bridge to fall back on, and asks the activity
 * through it for the screen's insets.
 */
#include "platform/android/java_bridge.h"

namespace engine {

namespace {
JavaBridge* installed = nullptr;
}

JavaBridge& javaBridge() {
    static DesktopJavaBridge desktop;
    return installed ? *installed : desktop;
}

void setJavaBridge(JavaBridge* bridge) {
    installed = bridge;
}

std::optional<ScreenInsets> displaySafeInsets() {
    constexpr const char* activityClass = "com.emberlift.EmberliftActivity";
    JavaBridge& bridge = javaBridge();
    JavaRef activity = bridge.getStaticObjectField(activityClass, "currentActivity");
    JavaRef cls = bridge.findClass(activityClass);
    // The desktop bridge finds neither, so there the answer is none and no method is called.
    if (!activity || !cls) return std::nullopt;
    std::optional<std::string> answer = bridge.callStaticString(cls, "GetSafeInsets", {activity});
    return answer ? parseScreenInsets(*answer) : std::nullopt;
}

}  // namespace engine
