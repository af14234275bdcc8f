/*
 * Plays the Java side from plain fields: a test sets what exists and what is answered, the code
 * under test calls in through the bridge interface, and the test then reads the recorded calls
 * back.
 */
#include "platform/android/fake_java_bridge.h"

#include <algorithm>

namespace engine {

int FakeJavaBridge::attachCurrentThread() {
    ++attachCalls;
    return attachResult;
}

JavaRef FakeJavaBridge::getStaticObjectField(const std::string&, const std::string& field) {
    return hasActivity && field == "currentActivity" ? activity : JavaRef{};
}

JavaRef FakeJavaBridge::findClass(const std::string& className) {
    // Found even when hasActivity is false, so a test can have the class without a current
    // activity.
    if (className == "com.emberlift.EmberliftActivity") return activityClass;
    return hasPackageLister && className == "com.tolv.PackageLister.PackageLister" ? packageLister
                                                                                   : JavaRef{};
}

std::optional<std::string> FakeJavaBridge::callStaticString(JavaRef cls, const std::string& method,
                                                            const std::vector<JavaArg>& args) {
    // Recorded before any check, so callCount also counts calls that get no answer.
    calls.push_back({method, args});
    if (cls.id == activityClass.id && method == "GetSafeInsets" && args.size() == 1) return safeInsets;
    if (cls.id != packageLister.id || method != "GetPackageList" || args.size() != 2) return std::nullopt;
    // Goes before packageListAnswer: with both set, the result is null.
    if (packageListReturnsNull) return std::nullopt;
    if (packageListAnswer) return packageListAnswer;
    const auto* prefix = std::get_if<std::string>(&args[1]);
    if (!prefix) return std::nullopt;
    std::string answer;
    for (const std::string& p : installedPackages) {
        // A comma follows every name, the last included: two matches give "a.x,a.y,". No match
        // gives an empty string, not null.
        if (p.starts_with(*prefix)) answer += p + ",";
    }
    return answer;
}

int FakeJavaBridge::callStaticInt(JavaRef cls, const std::string& method, const std::vector<JavaArg>& args) {
    calls.push_back({method, args});
    return cls.id == packageLister.id && method == "GetDensity" ? density : 0;
}

void FakeJavaBridge::callStaticVoid(JavaRef, const std::string& method, const std::vector<JavaArg>& args) {
    calls.push_back({method, args});
}

int FakeJavaBridge::callCount(const std::string& method) const {
    return int(std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.method == method; }));
}

}  // namespace engine
