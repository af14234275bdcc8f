#pragma once
// A scriptable Java side for tests: an activity and the package-lister class
// "com.tolv.PackageLister.PackageLister", answering "GetPackageList", "GetDensity", "DisplayToast" and
// "ForceEndToast" the way the platform-side class does, and the game's activity answering "GetSafeInsets".
#include <string>
#include <vector>

#include "platform/android/java_bridge.h"

namespace engine {

class FakeJavaBridge final : public JavaBridge {
public:
    struct Call {
        std::string method;
        std::vector<JavaArg> args;
    };

    // What the script sets.
    int attachResult = 0;
    bool hasPackageLister = true;
    bool hasActivity = true;
    std::vector<std::string> installedPackages;
    bool packageListReturnsNull = false;
    // When set, "GetPackageList" answers exactly this, whatever the prefix.
    std::optional<std::string> packageListAnswer;
    int density = 320;
    // The activity's "GetSafeInsets" answer; null when unset.
    std::optional<std::string> safeInsets;

    // What the test reads back.
    int attachCalls = 0;
    std::vector<Call> calls;

    static constexpr JavaRef activity{1};
    static constexpr JavaRef packageLister{2};
    static constexpr JavaRef activityClass{3};

    int attachCurrentThread() override;
    JavaRef getStaticObjectField(const std::string& className, const std::string& field) override;
    JavaRef findClass(const std::string& className) override;
    std::optional<std::string> callStaticString(JavaRef cls, const std::string& method,
                                                const std::vector<JavaArg>& args) override;
    int callStaticInt(JavaRef cls, const std::string& method, const std::vector<JavaArg>& args) override;
    void callStaticVoid(JavaRef cls, const std::string& method, const std::vector<JavaArg>& args) override;

    int callCount(const std::string& method) const;
};

}  // namespace engine
