/*
 * Turns the bridge's calls into JNI calls on the calling thread, which must already be attached:
 * otherwise currentEnv() gives null and the calls answer empty. Java objects are filed by keep()
 * as global references under numeric ids, and object() turns an id back into a reference. A static
 * call goes through call(), which asks staticMethod() for a method id, packs the arguments, makes
 * the call and copies the result out before its local frame closes. Classes and method ids are
 * cached for the life of the bridge. After calls that may throw, threw() clears the exception so
 * that the next JNI call is allowed.
 */
#include "platform/android/jni_java_bridge.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/log.h"

namespace engine {

namespace {

// Only asks, never attaches: GetEnv fails on a thread the virtual machine does not know, and the
// null result serves as the "not attached" test throughout.
JNIEnv* currentEnv(JavaVM* vm) {
    void* env = nullptr;
    return vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK ? static_cast<JNIEnv*>(env) : nullptr;
}

// `s` must not be null. The characters belong to the virtual machine until they are released, so
// they are copied into the string first.
std::string javaString(JNIEnv* env, jstring s) {
    const char* chars = env->GetStringUTFChars(s, nullptr);
    std::string text = chars;
    env->ReleaseStringUTFChars(s, chars);
    return text;
}

// True, with the exception logged and cleared, when the last JNI call threw.
bool threw(JNIEnv* env, const std::string& what) {
    if (!env->ExceptionCheck()) return false;
    // The throwable is fetched before the clear, which would lose it, and the clear comes before
    // the lookups below, because JNI forbids most calls while an exception is pending.
    jthrowable error = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string text = "unknown";
    jclass throwable = env->FindClass("java/lang/Throwable");
    jmethodID toString =
        throwable ? env->GetMethodID(throwable, "toString", "()Ljava/lang/String;") : nullptr;
    if (toString) {
        // toString() is Java code and may throw as well; the text then stays "unknown".
        if (auto s = static_cast<jstring>(env->CallObjectMethod(error, toString));
            s && !env->ExceptionCheck())
            text = javaString(env, s);
    }
    // Clears whatever the lookups or toString() left pending, so the caller can go on making JNI
    // calls.
    env->ExceptionClear();
    Log::warning(fmt::format("Java bridge: {} threw {}", what, text));
    return true;
}

// FindClass wants "java/lang/String" where Java source and Class.getName() write
// "java.lang.String".
std::string slashed(std::string className) {
    std::replace(className.begin(), className.end(), '.', '/');
    return className;
}

// Detaches, when its thread ends, a thread that the bridge attached.
struct AttachedThread {
    // Stays null on a thread that was already attached, so the destructor leaves that thread
    // alone.
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
// One per thread, because DetachCurrentThread acts on the thread that calls it and so has to run
// while that same thread is ending.
thread_local AttachedThread attachedHere;

}  // namespace

JniJavaBridge::JniJavaBridge(JavaVM* vm, JNIEnv* env, const std::vector<std::string>& classNames) : vm_(vm) {
    for (const std::string& name : classNames) {
        jclass cls = env->FindClass(slashed(name).c_str());
        // threw() comes first in the test so that a failed lookup leaves no exception pending for
        // the next name.
        if (threw(env, "looking up " + name) || !cls) continue;
        classes_[name] = keep(env, cls);
        env->DeleteLocalRef(cls);
    }
}

JniJavaBridge::~JniJavaBridge() {
    JNIEnv* env = currentEnv(vm_);
    if (!env) return;  // the references go with the virtual machine
    // The entries in classes_ need no release of their own: they are ids of references held in
    // refs_.
    for (auto& [id, ref] : refs_) env->DeleteGlobalRef(ref);
}

int JniJavaBridge::attachCurrentThread() {
    // A thread that Java started, or that was attached earlier, ends here without being marked for
    // detaching.
    if (currentEnv(vm_)) return JNI_OK;
    JNIEnv* env = nullptr;
#ifdef __ANDROID__
    // Android's jni.h declares the first parameter as JNIEnv**, OpenJDK's as void**, hence the two
    // spellings.
    jint result = vm_->AttachCurrentThread(&env, nullptr);
#else
    jint result = vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
#endif
    if (result == JNI_OK) attachedHere.vm = vm_;
    return result;
}

// Files a new global reference under the next id. Ids start at 1, leaving 0 for "none", and are
// not reused; the same object kept twice gets two ids. The reference lasts until the bridge is
// destroyed, and the local one stays the caller's to delete.
JavaRef JniJavaBridge::keep(JNIEnv* env, jobject local) {
    if (!local) return {};
    JavaRef ref{nextId_++};
    refs_[ref.id] = env->NewGlobalRef(local);
    return ref;
}

// Id 0 and unknown ids give null, so an empty JavaRef passed as an argument reaches Java as null.
jobject JniJavaBridge::object(JavaRef ref) const {
    auto it = refs_.find(ref.id);
    return it == refs_.end() ? nullptr : it->second;
}

JavaRef JniJavaBridge::findClass(const std::string& className) {
    // Keyed by the name exactly as passed in. A hit needs no JNIEnv, so it also answers on a
    // thread that is not attached. Failed lookups are not cached and are tried, and logged, again.
    if (auto it = classes_.find(className); it != classes_.end()) return it->second;
    JNIEnv* env = currentEnv(vm_);
    if (!env) return {};
    // Not looked up on the Java thread: this thread's loader may still know it (system classes).
    jclass cls = env->FindClass(slashed(className).c_str());
    if (threw(env, "looking up " + className) || !cls) return {};
    JavaRef ref = keep(env, cls);
    env->DeleteLocalRef(cls);
    classes_[className] = ref;
    return ref;
}

JavaRef JniJavaBridge::getStaticObjectField(const std::string& className, const std::string& field) {
    JNIEnv* env = currentEnv(vm_);
    JavaRef cls = findClass(className);
    // Both are tested because a cached class can be found without an environment.
    if (!env || !cls) return {};
    // From here on every path must reach PopLocalFrame, which drops the local references made in
    // between.
    env->PushLocalFrame(8);
    JavaRef result;
    // Through reflection, so the field's declared type does not matter.
    jclass classClass = env->FindClass("java/lang/Class");
    jmethodID getField =
        env->GetMethodID(classClass, "getField", "(Ljava/lang/String;)Ljava/lang/reflect/Field;");
    // Class.getField sees public fields only, inherited ones included; for another name it throws,
    // which threw() turns into an empty result.
    jobject reflected = env->CallObjectMethod(object(cls), getField, env->NewStringUTF(field.c_str()));
    if (!threw(env, className + "." + field) && reflected) {
        jfieldID id = env->FromReflectedField(reflected);
        jobject value = env->GetStaticObjectField(static_cast<jclass>(object(cls)), id);
        // keep() makes a global reference, so the value outlives the frame popped below. A field
        // holding null gives none.
        if (!threw(env, className + "." + field)) result = keep(env, value);
    }
    env->PopLocalFrame(nullptr);
    return result;
}

namespace {

// Class.getName() of a reflected type: "int", "void", "java.lang.String", ...
std::string typeName(JNIEnv* env, jobject type) {
    jclass classClass = env->FindClass("java/lang/Class");
    jmethodID getName = env->GetMethodID(classClass, "getName", "()Ljava/lang/String;");
    return javaString(env, static_cast<jstring>(env->CallObjectMethod(type, getName)));
}

// Whether a value of this kind can be passed where `type` is declared.
bool accepts(JNIEnv* env, jobject type, const JavaArg& arg) {
    // The kind must fit exactly for numbers: an int argument fills only the int member of a
    // jvalue, so a parameter declared long or float is refused. For a JavaRef only primitives are
    // ruled out; the caller must pass an object of a class the parameter accepts.
    std::string name = typeName(env, type);
    if (std::holds_alternative<int>(arg)) return name == "int";
    if (std::holds_alternative<std::string>(arg))
        return name == "java.lang.String" || name == "java.lang.Object" || name == "java.lang.CharSequence";
    jclass classClass = env->FindClass("java/lang/Class");
    return !env->CallBooleanMethod(type, env->GetMethodID(classClass, "isPrimitive", "()Z"));
}

}  // namespace

jmethodID JniJavaBridge::staticMethod(JNIEnv* env, JavaRef cls, const std::string& name,
                                      const std::vector<JavaArg>& args, Result result) {
    // The shape has one letter per argument, then one for the result: a JavaRef and a string with
    // a void result give "OSV". The letters follow the order of the alternatives in JavaArg and of
    // the values in Result, so a change there must be made here too.
    std::string shape;
    for (const JavaArg& arg : args) shape += "OSI"[arg.index()];
    shape += "SIV"[int(result)];
    auto key = std::make_tuple(cls.id, name, shape);
    // A null id is cached as well, so a missing method is searched for and logged once per class,
    // name and shape.
    if (auto it = methods_.find(key); it != methods_.end()) return it->second;

    // A wrong guess at a signature is undefined behaviour in JNI, not an error: match the declaration.
    const char* returns = result == Result::String ? "java.lang.String"
                          : result == Result::Int  ? "int"
                                                   : "void";
    jclass classClass = env->FindClass("java/lang/Class");
    jclass methodClass = env->FindClass("java/lang/reflect/Method");
    jclass modifierClass = env->FindClass("java/lang/reflect/Modifier");
    // getMethods lists public methods, inherited ones included, in no promised order. The first
    // match wins, so overloads that fit the same shape should not be relied on to resolve one way.
    jmethodID getMethods = env->GetMethodID(classClass, "getMethods", "()[Ljava/lang/reflect/Method;");
    jmethodID getName = env->GetMethodID(methodClass, "getName", "()Ljava/lang/String;");
    jmethodID getParameterTypes = env->GetMethodID(methodClass, "getParameterTypes", "()[Ljava/lang/Class;");
    jmethodID getReturnType = env->GetMethodID(methodClass, "getReturnType", "()Ljava/lang/Class;");
    jmethodID getModifiers = env->GetMethodID(methodClass, "getModifiers", "()I");
    jmethodID isStatic = env->GetStaticMethodID(modifierClass, "isStatic", "(I)Z");
    auto methods = static_cast<jobjectArray>(env->CallObjectMethod(object(cls), getMethods));
    jmethodID found = nullptr;
    for (jsize i = 0; methods && !found && i < env->GetArrayLength(methods); ++i) {
        // A frame for each method keeps the references of a long method list from adding up.
        env->PushLocalFrame(16);
        jobject m = env->GetObjectArrayElement(methods, i);
        auto params = static_cast<jobjectArray>(env->CallObjectMethod(m, getParameterTypes));
        // The count is compared before the argument loop runs, which keeps its index inside
        // `params`.
        bool match =
            javaString(env, static_cast<jstring>(env->CallObjectMethod(m, getName))) == name &&
            env->CallStaticBooleanMethod(modifierClass, isStatic, env->CallIntMethod(m, getModifiers)) &&
            size_t(env->GetArrayLength(params)) == args.size() &&
            typeName(env, env->CallObjectMethod(m, getReturnType)) == returns;
        for (size_t a = 0; match && a < args.size(); ++a)
            match = accepts(env, env->GetObjectArrayElement(params, jsize(a)), args[a]);
        // A method id is not a local reference, so it survives the pop. It stays valid while its
        // class is loaded, which the global reference in refs_ ensures.
        if (match) found = env->FromReflectedMethod(m);
        env->PopLocalFrame(nullptr);
    }
    if (threw(env, "looking up " + name)) found = nullptr;
    if (!found)
        Log::warning(fmt::format("Java bridge: no static method {} returning {} for these {} arguments", name,
                                 returns, args.size()));
    methods_[key] = found;
    return found;
}

JniJavaBridge::Answer JniJavaBridge::call(JavaRef cls, const std::string& method,
                                          const std::vector<JavaArg>& args, Result result) {
    Answer answer;
    JNIEnv* env = currentEnv(vm_);
    // An answer left at its defaults is nullopt and 0, the same as after a Java exception.
    if (!env || !object(cls)) return answer;
    // Leaves room for the references staticMethod() makes plus one new string per argument.
    env->PushLocalFrame(static_cast<jint>(32 + args.size()));
    if (jmethodID id = staticMethod(env, cls, method, args, result)) {
        std::vector<jvalue> values(args.size());
        for (size_t i = 0; i < args.size(); ++i) {
            // A jvalue is a union: the member filled here has to be the one accepts() matched
            // against the declared parameter.
            if (auto* ref = std::get_if<JavaRef>(&args[i])) values[i].l = object(*ref);
            if (auto* text = std::get_if<std::string>(&args[i]))
                values[i].l = env->NewStringUTF(text->c_str());
            if (auto* number = std::get_if<int>(&args[i])) values[i].i = *number;
        }
        auto jcls = static_cast<jclass>(object(cls));
        switch (result) {
            case Result::String: {
                auto s = static_cast<jstring>(env->CallStaticObjectMethodA(jcls, id, values.data()));
                // The exception is tested before the result is used, since the result means
                // nothing after a throw.
                if (!threw(env, method) && s) answer.text = javaString(env, s);
                break;
            }
            case Result::Int: {
                jint n = env->CallStaticIntMethodA(jcls, id, values.data());
                if (!threw(env, method)) answer.number = n;
                break;
            }
            case Result::Void:
                env->CallStaticVoidMethodA(jcls, id, values.data());
                // Called for its effect: it logs and clears the exception, and there is no result
                // to guard.
                threw(env, method);
                break;
        }
    }
    env->PopLocalFrame(nullptr);
    return answer;
}

std::optional<std::string> JniJavaBridge::callStaticString(JavaRef cls, const std::string& method,
                                                           const std::vector<JavaArg>& args) {
    return call(cls, method, args, Result::String).text;
}

// A 0 may be the method's own answer or stand for a failed call; the log tells them apart.
int JniJavaBridge::callStaticInt(JavaRef cls, const std::string& method, const std::vector<JavaArg>& args) {
    return call(cls, method, args, Result::Int).number;
}

void JniJavaBridge::callStaticVoid(JavaRef cls, const std::string& method, const std::vector<JavaArg>& args) {
    call(cls, method, args, Result::Void);
}

}  // namespace engine
