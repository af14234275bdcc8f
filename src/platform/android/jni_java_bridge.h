#pragma once
// The Java bridge over JNI: Android's virtual machine, or OpenJDK's on the desktop for tests.
//
// Construct it on a Java thread (on Android the SDL main thread, which Java started): there FindClass
// sees the app's own class loader. A thread attached from native code sees only the system class
// loader, which does not know the app's classes, so the classes the game names are looked up once
// here and kept as global references for every thread.
//
// Methods are found through reflection by name, argument kinds and result, so the Java side may
// declare an object parameter as it likes (an Activity or a Context, say). A Java exception is logged and
// cleared and the call answers none, 0 or nothing.
#include <jni.h>

#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/android/java_bridge.h"

namespace engine {

class JniJavaBridge final : public JavaBridge {
public:
    // `javaThreadEnv` belongs to the calling thread; classes that cannot be found are logged and
    // left out.
    JniJavaBridge(JavaVM* vm, JNIEnv* javaThreadEnv, const std::vector<std::string>& classNames);
    ~JniJavaBridge() override;
    JniJavaBridge(const JniJavaBridge&) = delete;
    JniJavaBridge& operator=(const JniJavaBridge&) = delete;

    // A thread attached here is detached again when it ends.
    int attachCurrentThread() override;
    JavaRef getStaticObjectField(const std::string& className, const std::string& field) override;
    JavaRef findClass(const std::string& className) override;
    std::optional<std::string> callStaticString(JavaRef cls, const std::string& method,
                                                const std::vector<JavaArg>& args) override;
    int callStaticInt(JavaRef cls, const std::string& method, const std::vector<JavaArg>& args) override;
    void callStaticVoid(JavaRef cls, const std::string& method, const std::vector<JavaArg>& args) override;

private:
    enum class Result { String, Int, Void };
    struct Answer {
        std::optional<std::string> text;
        int number = 0;
    };
    JavaRef keep(JNIEnv* env, jobject object);
    jobject object(JavaRef ref) const;
    jmethodID staticMethod(JNIEnv* env, JavaRef cls, const std::string& name,
                           const std::vector<JavaArg>& args, Result result);
    // One call inside its own local frame: a native thread never returns to Java, so local
    // references would pile up otherwise.
    Answer call(JavaRef cls, const std::string& method, const std::vector<JavaArg>& args, Result result);

    JavaVM* vm_;
    std::unordered_map<std::string, JavaRef> classes_;
    std::unordered_map<uint64_t, jobject> refs_;  // global references handed out as JavaRef ids
    // By class, name and the kinds of the arguments and the result.
    std::map<std::tuple<uint64_t, std::string, std::string>, jmethodID> methods_;
    uint64_t nextId_ = 1;
};

}  // namespace engine
