#pragma once
// The bridge to the platform-side class "com.tolv.PackageLister.PackageLister" of the Android layer,
// reached through the engine's Java bridge. All state is shared by the program; the first use
// creates the bridge's scene object. Where the Java side is missing (the desktop), every attempt to
// attach fails and the operations fall back: no installed packages, the screen's own density.
#include <string>

#include "platform/android/java_bridge.h"
#include "platform/core/component.h"
#include "platform/core/reflection.h"

class JarLoader : public engine::Component {
public:
    static bool LoggingEnabled;
    static bool ScriptReady;
    static engine::JavaRef ActivityContext;
    static engine::JavaRef JavaClass;

    // The engine's Android player class and its activity field.
    static constexpr const char* kPlayerClass = "com.emberlift.EmberliftActivity";
    static constexpr const char* kPackageListerClass = "com.tolv.PackageLister.PackageLister";

    void awake() override;
    void onDestroy() override;

    static void GetInstance();
    static std::string GetPackageList(const std::string& searchString);
    static int GetDensity();
    static void DisplayToastMessage(const std::string& inString);
    static void CancelToastMessage();
    static void DebugLog(const std::string& Message);

private:
    static JarLoader* live_;
};
