/*
 * Offers static calls into a Java class and creates what they need on first use. Each operation
 * except logging goes through GetInstance(), which makes one lasting scene object and looks up the
 * activity and the class, then falls back if either lookup it needs is empty. The references live
 * in static members until the loader in use is destroyed.
 */
#include "game/crosspromo/JarLoader.h"

#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/math.h"

using namespace engine;

bool JarLoader::LoggingEnabled = false;
bool JarLoader::ScriptReady = false;
JavaRef JarLoader::ActivityContext;
JavaRef JarLoader::JavaClass;
JarLoader* JarLoader::live_ = nullptr;

void JarLoader::awake() {
    // A second loader placed in a scene removes its whole object and leaves the first in charge.
    if (ScriptReady && live_ != this) {
        Engine::current().destroy(&gameObject());
        return;
    }
    ScriptReady = true;
    live_ = this;
}

void JarLoader::onDestroy() {
    // Only the loader in use: a duplicate going away leaves the bridge as it is.
    if (live_ != this) return;
    live_ = nullptr;
    ScriptReady = false;
    ActivityContext = {};
    JavaClass = {};
}

void JarLoader::GetInstance() {
    if (!ScriptReady) {
        Engine& engine = Engine::current();
        GameObject* object = engine.createObject("JarLoaderObj");
        // live_ is set before ScriptReady, so an awake() that runs later finds itself registered
        // and does not take itself for a duplicate.
        live_ = object->addComponent<JarLoader>();
        ScriptReady = true;
        engine.dontDestroyOnLoad(object);
    }
    // Found references are reused. As long as one is missing, each call tries the lookup again.
    if (ActivityContext && JavaClass) return;
    JavaBridge& bridge = javaBridge();
    if (bridge.attachCurrentThread() < 0) {
        DebugLog("Attaching to the Java virtual machine failed");
        return;
    }
    ActivityContext = bridge.getStaticObjectField(kPlayerClass, "currentActivity");
    JavaClass = bridge.findClass(kPackageListerClass);
}

std::string JarLoader::GetPackageList(const std::string& searchString) {
    GetInstance();
    if (!JavaClass || !ActivityContext) return "";
    DebugLog("GetPackageList " + searchString);
    // A failed Java call gives the same empty text as a missing Java side.
    return javaBridge()
        .callStaticString(JavaClass, "GetPackageList", {ActivityContext, searchString})
        .value_or("");
}

int JarLoader::GetDensity() {
    GetInstance();
    if (JavaClass && ActivityContext)
        return javaBridge().callStaticInt(JavaClass, "GetDensity", {ActivityContext});
    // Halves go to the even neighbour: 160.5 gives 160.
    return int(roundHalfEven(Screen::dpi()));
}

void JarLoader::DisplayToastMessage(const std::string& inString) {
    GetInstance();
    if (JavaClass) javaBridge().callStaticVoid(JavaClass, "DisplayToast", {ActivityContext, inString, 5});
}

void JarLoader::CancelToastMessage() {
    GetInstance();
    if (JavaClass) javaBridge().callStaticVoid(JavaClass, "ForceEndToast", {});
}

void JarLoader::DebugLog(const std::string& Message) {
    if (LoggingEnabled) Log::info(Message);
}
