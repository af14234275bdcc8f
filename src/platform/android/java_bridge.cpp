/*
 * Holds one shared pointer that javaBridge() reads afresh on each call, falling back when it is
 * null.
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

}  // namespace engine
