#pragma once
// The bridge to the Android Java side: attach the thread to the Java virtual machine, read a static
// field, open a class and call its static methods. Calls are synchronous. Game code reaches the bridge
// through javaBridge(); the desktop build has no virtual machine, so attaching always fails there.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/application.h"

namespace engine {

// A Java object or class held on the bridge's side; id 0 is none.
struct JavaRef {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

using JavaArg = std::variant<JavaRef, std::string, int>;

class JavaBridge {
public:
    virtual ~JavaBridge() = default;
    // Attaches the calling thread to the virtual machine: 0 on success, negative on failure.
    virtual int attachCurrentThread() = 0;
    // The static object field `field` of `className`, or none.
    virtual JavaRef getStaticObjectField(const std::string& className, const std::string& field) = 0;
    virtual JavaRef findClass(const std::string& className) = 0;
    // The method's string result; nullopt when it returned null.
    virtual std::optional<std::string> callStaticString(JavaRef cls, const std::string& method,
                                                        const std::vector<JavaArg>& args) = 0;
    virtual int callStaticInt(JavaRef cls, const std::string& method, const std::vector<JavaArg>& args) = 0;
    virtual void callStaticVoid(JavaRef cls, const std::string& method, const std::vector<JavaArg>& args) = 0;
};

// No virtual machine: attaching fails, nothing is found, calls do nothing.
class DesktopJavaBridge final : public JavaBridge {
public:
    int attachCurrentThread() override { return -1; }
    JavaRef getStaticObjectField(const std::string&, const std::string&) override { return {}; }
    JavaRef findClass(const std::string&) override { return {}; }
    std::optional<std::string> callStaticString(JavaRef, const std::string&,
                                                const std::vector<JavaArg>&) override {
        return std::nullopt;
    }
    int callStaticInt(JavaRef, const std::string&, const std::vector<JavaArg>&) override { return 0; }
    void callStaticVoid(JavaRef, const std::string&, const std::vector<JavaArg>&) override {}
};

// The display's safe area as the activity reports it (its static "GetSafeInsets"); none where there is
// no Java side or its answer is not four numbers.
std::optional<ScreenInsets> displaySafeInsets();

// The bridge in use: the one installed with setJavaBridge, else a desktop bridge.
JavaBridge& javaBridge();
// Installs `bridge` (not owned; nullptr goes back to the desktop bridge).
void setJavaBridge(JavaBridge* bridge);

}  // namespace engine
