// The JNI bridge against a real virtual machine (OpenJDK) hosting Java stand-ins for the platform's
// package lister and the game's activity. The bridge is made on the thread that started the virtual
// machine, as on Android it is made on a Java thread, and used from a thread attached from native code.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "game/crosspromo/JarLoader.h"
#include "platform/android/jni_java_bridge.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

using namespace engine;

namespace {

constexpr const char* kLister = "com.tolv.PackageLister.PackageLister";
constexpr const char* kActivity = "com.emberlift.EmberliftActivity";

// One virtual machine for the whole run: JNI allows no second one in a process.
struct JavaMachine : ::testing::Environment {
    static inline JavaVM* vm = nullptr;
    static inline JNIEnv* env = nullptr;

    void SetUp() override {
        std::string classPath = std::string("-Djava.class.path=") + STAND_IN_CLASSES;
        JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr},
                                  {const_cast<char*>("-Xrs"), nullptr}};  // leave signals to the tests
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        ASSERT_EQ(JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args), JNI_OK);
    }
};
const auto* machine = ::testing::AddGlobalTestEnvironment(new JavaMachine);

struct JniBridge : ::testing::Test {
    JniJavaBridge bridge{JavaMachine::vm, JavaMachine::env, {kLister, kActivity, "com.missing.Nothing"}};

    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
    }
    // Runs `work` on a fresh native thread, as the game's own threads are.
    static void onNativeThread(const std::function<void()>& work) { std::thread(work).join(); }
    std::string shownToast() {
        return bridge.callStaticString(bridge.findClass(kLister), "ShownToast", {}).value_or("(none)");
    }
};

TEST_F(JniBridge, AnswersTheFourCallsFromANativeThread) {
    onNativeThread([&] {
        ASSERT_EQ(bridge.attachCurrentThread(), 0);
        JavaRef activity = bridge.getStaticObjectField(kActivity, "currentActivity");
        JavaRef lister = bridge.findClass(kLister);
        ASSERT_TRUE(activity);
        ASSERT_TRUE(lister);

        struct Case {
            std::string prefix;
            std::string installed;
        };
        for (const Case& c :
             {Case{"com.quillmoor.", "com.quillmoor.a1,com.quillmoor.b2,"}, Case{"org.", "org.other.app,"},
              Case{"net.", ""}, Case{"", "com.quillmoor.a1,org.other.app,com.quillmoor.b2,"}})
            EXPECT_EQ(bridge.callStaticString(lister, "GetPackageList", {activity, c.prefix}), c.installed)
                << c.prefix;
        EXPECT_EQ(bridge.callStaticInt(lister, "GetDensity", {activity}), 420);
        bridge.callStaticVoid(lister, "DisplayToast", {activity, std::string("Hi"), 5});
        EXPECT_EQ(shownToast(), "Hi/5/true");
        bridge.callStaticVoid(lister, "ForceEndToast", {});
        EXPECT_EQ(shownToast(), "");
    });
}

// Each failure answers nothing and leaves no pending exception behind to break the next call.
TEST_F(JniBridge, SurvivesWhatTheJavaSideDoesWrong) {
    onNativeThread([&] {
        ASSERT_EQ(bridge.attachCurrentThread(), 0);
        JavaRef activity = bridge.getStaticObjectField(kActivity, "currentActivity");
        JavaRef lister = bridge.findClass(kLister);
        EXPECT_EQ(bridge.callStaticString(lister, "GetPackageList", {activity, std::string("!")}),
                  std::nullopt);
        EXPECT_TRUE(Log::contains("SecurityException"));
        EXPECT_EQ(bridge.callStaticString(lister, "NoSuchMethod", {activity}), std::nullopt);
        EXPECT_EQ(bridge.callStaticString(lister, "GetPackageList", {activity, 7}), std::nullopt)
            << "an int where the Java side wants a String";
        EXPECT_EQ(bridge.callStaticString(lister, "GetDensity", {activity}), std::nullopt)
            << "an int result read as a String";
        EXPECT_FALSE(bridge.findClass("com.missing.Nothing"));
        EXPECT_FALSE(bridge.getStaticObjectField(kActivity, "noSuchField"));
        EXPECT_EQ(bridge.callStaticString(lister, "GetPackageList", {activity, std::string("org.")}),
                  "org.other.app,")
            << "the bridge still works";
    });
}

TEST_F(JniBridge, JarLoaderLeavesInstalledGamesOutThroughIt) {
    Engine engine;
    ApplicationHost host;
    engine.services().set<ApplicationHost>(&host);
    setJavaBridge(&bridge);
    onNativeThread([&] {
        EXPECT_EQ(JarLoader::GetPackageList("com.quillmoor."), "com.quillmoor.a1,com.quillmoor.b2,");
        EXPECT_EQ(JarLoader::GetDensity(), 420);
        JarLoader::DisplayToastMessage("Saved");
        EXPECT_EQ(shownToast(), "Saved/5/true");
        JarLoader::CancelToastMessage();
        EXPECT_EQ(shownToast(), "");
    });
    setJavaBridge(nullptr);
}

}  // namespace
