// The Java binding: the native half of src/host/java.

#include "engine/core/Log.h"
#include "host/bindings/CInterface.h"

#include <jni.h>
#include <unicode/unistr.h>

namespace QudaPlatform {
namespace {

constexpr auto BRIDGE_CLASS = "com/tavovexelintegration/AndroidBridge";
constexpr auto CALLBACK_CLASS = "com/tavovexelintegration/AndroidVexelCallback";
constexpr auto PLAYER_CLASS = "com/tavovexelintegration/VexelPlayer";
constexpr auto DISPLAY_CLASS = "com/tavo/sdk/quda/tools/ui/DisplayUtility";

// Set once in JNI_OnLoad, before the first JavaCall, which reads it to find its thread's
// environment.
JavaVM* machine = nullptr;
// This and the two classes below are global references, because local ones would end with the
// JavaCall that made them. They are kept for later loads.
jobject androidBridgeObject = nullptr;
jclass androidBridgeClass = nullptr;
/// Null for a host that has no cut-outs to report.
jclass displayClass = nullptr;

/// A visit to Java from a thread that Java has called: it frees its references and turns Java's failures into ours.
class JavaCall {
public:
    JavaCall() {
        // GetEnv leaves null for a thread that is not attached to the virtual machine, hence the
        // Require before the first use.
        machine->GetEnv(reinterpret_cast<void**>(&_env), JNI_VERSION_1_6);
        // Room for at least eight local references. A first load needs seven: two classes and two
        // objects from New, the bridge's class from GetObjectClass, and the two classes that
        // InitializeAndroidBridgeClass looks up.
        Require(_env).PushLocalFrame(8);
    }
    JavaCall(const JavaCall&) = delete;
    // Every local reference made since the constructor ends here, so a jobject that must live
    // longer needs NewGlobalRef first.
    ~JavaCall() { _env->PopLocalFrame(nullptr); }

    JNIEnv* operator->() const { return _env; }

    // Belongs after each call that can raise a Java exception, since few JNI functions may be
    // called while one is pending. ExceptionDescribe prints the exception and also clears it, so
    // Java can be called again after the throw.
    void Check(std::string_view subject) const {
        if (!_env->ExceptionCheck()) return;
        _env->ExceptionDescribe();
        throw InvalidOperationException(fmt::format("The host's '{}' is missing or has failed.", subject));
    }

    jclass Class(const char* name) const {
        const jclass type = _env->FindClass(name);
        Check(name);
        return type;
    }

    jobject New(const char* className) const {
        const jclass type = Class(className);
        const jmethodID constructor = _env->GetMethodID(type, "<init>", "()V");
        Check(className);
        const jobject object = _env->NewObject(type, constructor);
        Check(className);
        return object;
    }

private:
    JNIEnv* _env = nullptr;
};

// Texts cross as UTF-16, because Java's own UTF-8 functions garble what lies outside the basic plane.

jstring ToJava(const JavaCall& java, const std::string& text) {
    // The length counts UTF-16 units, not characters: an emoji outside the basic plane is one
    // character but two units.
    const icu::UnicodeString units = icu::UnicodeString::fromUTF8(text);
    return java->NewString(reinterpret_cast<const jchar*>(units.getBuffer()), units.length());
}

// Keeps a null text apart from an empty one: null becomes nullopt and then, through OrNull, a null
// pointer again, while an empty text arrives as "".
std::optional<std::string> FromJava(JNIEnv* env, jstring text) {
    if (!text) return std::nullopt;
    std::u16string units(env->GetStringLength(text), u'\0');
    env->GetStringRegion(text, 0, static_cast<jsize>(units.size()), reinterpret_cast<jchar*>(units.data()));
    std::string result;
    icu::UnicodeString(units.data(), static_cast<int>(units.size())).toUTF8String(result);
    return result;
}

// The pointer borrows from the optional, so it is good only while that optional lives.
const char* OrNull(const std::optional<std::string>& text) { return text ? text->c_str() : nullptr; }

// The global is assigned last, after the callbacks are set. A failure on the way leaves it null,
// and the next load tries again from the start.
void InitializeAndroidBridgeObject(const JavaCall& java) {
    if (androidBridgeObject) return;
    const jobject bridge = java.New(BRIDGE_CLASS);
    const jmethodID setCallbacks = java->GetMethodID(java->GetObjectClass(bridge), "SetVexelCallbacks",
                                                     "(Lcom/tavovexelintegration/IVexelCallbacks;)V");
    java.Check("SetVexelCallbacks");
    java->CallVoidMethod(bridge, setCallbacks, java.New(CALLBACK_CLASS));
    java.Check("SetVexelCallbacks");
    androidBridgeObject = java->NewGlobalRef(bridge);
}

void InitializeAndroidBridgeClass(const JavaCall& java) {
    if (androidBridgeClass) return;
    androidBridgeClass = static_cast<jclass>(java->NewGlobalRef(java.Class(BRIDGE_CLASS)));
    // This class is optional, so its lookup goes around Class, which would throw. The exception of
    // a failed lookup has to be cleared before the next JNI call.
    const jclass display = java->FindClass(DISPLAY_CLASS);
    java->ExceptionClear();
    if (display) displayClass = static_cast<jclass>(java->NewGlobalRef(display));
}

/// An event is the bridge class's static method of that name.
void SendToJava(const EventMessage& message) {
    // Builds the method signature and the argument list in step, so the order here is the order of
    // the Java parameters: texts first, then the number. A message with Text and Number looks for
    // "(Ljava/lang/String;I)V"; one without arguments looks for "()V".
    const JavaCall java;
    std::string signature = "(";
    std::vector<jvalue> arguments;
    for (const auto* text : {&message.Text, &message.SecondText}) {
        if (!*text) continue;
        signature += "Ljava/lang/String;";
        arguments.push_back({.l = ToJava(java, **text)});
    }
    if (message.Number) {
        signature += 'I';
        arguments.push_back({.i = *message.Number});
    }

    const std::string name = EnumName(message.Event);
    const jmethodID method = java->GetStaticMethodID(androidBridgeClass, name.c_str(), (signature + ")V").c_str());
    java.Check(name);
    java->CallStaticVoidMethodA(androidBridgeClass, method, arguments.data());
    java.Check(name);
}

// Asks Java for the four insets and passes them on in the order of the array. A null answer counts
// as four zeros.
void ReadSafeAreas() {
    constexpr auto METHOD = "TavoInterfaceToolsGetDisplaySafeAreas";
    if (!displayClass) return;
    const JavaCall java;
    const jmethodID method = java->GetStaticMethodID(displayClass, METHOD, "()[I");
    java.Check(METHOD);
    const auto answer = static_cast<jintArray>(java->CallStaticObjectMethod(displayClass, method));
    java.Check(METHOD);
    jint sides[4] = {};
    if (answer) java->GetIntArrayRegion(answer, 0, std::size(sides), sides);
    // An array shorter than four raises an exception in GetIntArrayRegion, which ends the reading
    // here instead of passing on half an answer.
    java.Check(METHOD);
    quda_set_safe_insets({sides[0], sides[1], sides[2], sides[3]});
}

jboolean Load(JNIEnv* env, jclass, jlong nativeWindow, jint width, jint height, jfloat density, jfloat dpi,
              jint refreshRate, jint memoryMegabytes, jstring dataFolder, jstring settingsJson) {
    // Stays false when anything below throws, so Java gets a plain false and no C++ exception
    // crosses into it.
    bool isLoaded = false;
    Guarded([&] {
        const JavaCall java;
        InitializeAndroidBridgeObject(java);
        InitializeAndroidBridgeClass(java);
        const std::optional<std::string> folder = FromJava(env, dataFolder);
        const std::optional<std::string> settings = FromJava(env, settingsJson);
        // The text pointers borrow from folder and settings above, which outlive the LoadLibrary
        // call. A window of 0 loads without a window and without the sound card.
        const QudaHost host{.device = {.memory_megabytes = memoryMegabytes,
                                       .width = width,
                                       .height = height,
                                       .density = density,
                                       .dpi = dpi,
                                       .refresh_rate = refreshRate},
                            .native_window = static_cast<uintptr_t>(nativeWindow),
                            .data_folder = OrNull(folder),
                            .settings_json = OrNull(settings),
                            .use_sound_card = nativeWindow != 0};
        // Each event has its own guard, so a Java method that is missing or fails costs that one
        // event and does not unwind through the library code that sent it.
        isLoaded = LoadLibrary(host, [](const EventMessage& message) { Guarded([&] { SendToJava(message); }); });
    });
    return isLoaded;
}

void RunFrame(JNIEnv*, jclass) {
    // Runs before the frame and not inside it, because quda_set_safe_insets is a main-thread call
    // of its own and would be refused there. Its guard lets the frame run even when the reading
    // fails.
    Guarded(ReadSafeAreas);
    quda_run_frame();
}

void Send(JNIEnv* env, jclass, jstring command, jstring argument) {
    // The temporary optionals live until the end of this full expression. Storing the OrNull
    // results in variables first would leave them dangling.
    quda_send(OrNull(FromJava(env, command)), OrNull(FromJava(env, argument)));
}

void Touch(JNIEnv*, jclass, jint phase, jint finger, jfloat x, jfloat y) {
    // The number comes from Java unchecked, so one outside the range of phases is dropped before
    // the cast.
    if (phase >= QUDA_TOUCH_DOWN && phase <= QUDA_TOUCH_CANCEL) quda_touch(QudaTouchPhase(phase), finger, x, y);
}

// The cast to void* drops the function's type, so the compiler cannot compare it with the
// signature: "(IIFF)V" has to match Touch's phase, finger, x and y by hand. Lambdas are passed
// with a leading plus, which makes them the function pointers that auto* can deduce.
JNINativeMethod Native(const char* name, const char* signature, auto* function) {
    return {const_cast<char*>(name), const_cast<char*>(signature), reinterpret_cast<void*>(function)};
}

bool RegisterNatives(const JavaCall& java) {
    const JNINativeMethod methods[] = {
        Native("load", "(JIIFFIILjava/lang/String;Ljava/lang/String;)Z", Load),
        Native(
            "unload", "()V", +[](JNIEnv*, jclass) { quda_unload(); }),
        Native("runFrame", "()V", RunFrame),
        Native(
            "targetFrameRate", "()I", +[](JNIEnv*, jclass) { return quda_target_frame_rate(); }),
        Native("send", "(Ljava/lang/String;Ljava/lang/String;)V", Send),
        Native("touch", "(IIFF)V", Touch),
        Native(
            "key", "(Ljava/lang/String;Z)V",
            +[](JNIEnv* env, jclass, jstring name, jboolean isDown) { quda_key(OrNull(FromJava(env, name)), isDown); }),
        Native(
            "type", "(Ljava/lang/String;)V",
            +[](JNIEnv* env, jclass, jstring text) { quda_type(OrNull(FromJava(env, text))); }),
        Native(
            "resize", "(II)V", +[](JNIEnv*, jclass, jint width, jint height) { quda_resize(width, height); }),
        Native(
            "setPaused", "(Z)V", +[](JNIEnv*, jclass, jboolean isPaused) { quda_set_paused(isPaused); }),
        Native(
            "setFocused", "(Z)V", +[](JNIEnv*, jclass, jboolean isFocused) { quda_set_focused(isFocused); }),
        Native(
            "setBatteryLevel", "(F)V", +[](JNIEnv*, jclass, jfloat level) { quda_set_battery_level(level); }),
        Native(
            "setAcceleration", "(FFF)V",
            +[](JNIEnv*, jclass, jfloat x, jfloat y, jfloat z) { quda_set_acceleration(x, y, z); }),
    };
    // A missing player class throws from Class; a method that the class does not declare as native
    // makes the result differ from JNI_OK. Both end in JNI_ERR.
    return java->RegisterNatives(java.Class(PLAYER_CLASS), methods, std::size(methods)) == JNI_OK;
}

} // namespace
} // namespace QudaPlatform

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* machine, void*) {
    QudaPlatform::machine = machine;
    bool isBound = false;
    // The empty braces construct the JavaCall, which already needs the machine stored above.
    // JNI_ERR makes Java's loading of the library fail at once, instead of at the first native
    // call.
    Engine::Guarded([&] { isBound = QudaPlatform::RegisterNatives({}); });
    return isBound ? JNI_VERSION_1_6 : JNI_ERR;
}
