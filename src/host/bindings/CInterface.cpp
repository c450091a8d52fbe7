/*
 * Carries a host's plain C calls into the engine and hands its events back as C structs. Most
 * calls that work on engine state run through Call, which refuses nesting, stops exceptions and
 * refreshes the height used to flip touches. Loading comes first, since it claims the main thread
 * and describes the device; frames follow, and unloading lets go of the window and the voice host.
 * Commands are queued for the frame loop, so they can also be sent from an event handler.
 * Positions cross with y counted from the top, while the engine counts from the bottom.
 */
#include "host/bindings/CInterface.h"

#include "engine/async/Wait.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Collections.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/graphics/Display.h"
#include "engine/graphics/GpuResource.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/input/Accessibility.h"
#include "engine/input/Input.h"
#include "engine/input/ScreenSearch.h"
#include "engine/json/JsonValue.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Settings.h"
#include "engine/text/Strings.h"
#include "engine/tween/Tweens.h"
#include "host/EntryPoint.h"
#include "ui-kit/accessibility/AccessibilityFacade.h"
#include "ui-kit/keyboard/ExternalInput.h"

#include <atomic>

using namespace QudaPlatform;

namespace {

// True while Call runs its work, so an event handler that calls back in is refused instead of
// re-entering a half-finished frame. It is a plain bool, which is enough only because Call belongs
// to the main thread.
bool isInsideCall = false;
/// For turning touches the right way up on any thread.
std::atomic<int> screenHeight = 0;

/// Runs a main-thread call, and says whether it ended well. Nothing that it throws reaches the host.
template <class Work>
bool Call(Work&& work, Log::Origin origin = Log::Origin::current()) noexcept {
    if (isInsideCall) {
        Log::Error("This call cannot be made from inside an event.", origin);
        return false;
    }
    isInsideCall = true;
    bool succeeded = false;
    Guarded(
        [&] {
            work();
            // Reached only when the work did not throw; Guarded itself does not tell.
            succeeded = true;
        },
        origin);
    // Refreshed after failed work too, as the work may have resized the screen before it threw.
    screenHeight = Screen::Height();
    isInsideCall = false;
    return succeeded;
}

std::string Text(const char* text) { return text ? text : ""; }

ScreenInsets ToScreenInsets(QudaInsets insets) { return {insets.top, insets.right, insets.bottom, insets.left}; }

QudaInsets ToQudaInsets(ScreenInsets insets) { return {insets.Top, insets.Right, insets.Bottom, insets.Left}; }

/// The result points into the facts.
QudaDevice ToQudaDevice(const DeviceFacts& facts) {
    // The long side is given as the width, so a simulated device is described as held sideways.
    const DisplayFacts& display = facts.Display;
    return {.name = facts.Name.c_str(),
            .model = facts.Model.c_str(),
            .identifier = facts.UniqueIdentifier.c_str(),
            .memory_megabytes = facts.MemoryMegabytes,
            .width = display.LongSide,
            .height = display.ShortSide,
            .density = display.Density,
            .dpi = display.Dpi,
            .refresh_rate = display.RefreshRate,
            .portrait_insets = ToQudaInsets(display.PortraitInsets),
            .landscape_insets = ToQudaInsets(display.LandscapeInsets)};
}

void DescribeDevice(const QudaDevice& device) {
    // Written as a negation so that a density of NaN is refused as well.
    if (device.width <= 0 || device.height <= 0 || !(device.density > 0))
        throw ArgumentException("The device needs a size and a density.");
    Device::Describe({.Name = Text(device.name),
                      .Model = Text(device.model),
                      .UniqueIdentifier = Text(device.identifier),
                      .MemoryMegabytes = device.memory_megabytes,
                      .Display = {.Density = device.density,
                                  .Dpi = device.dpi,
                                  .RefreshRate = device.refresh_rate,
                                  .PortraitInsets = ToScreenInsets(device.portrait_insets),
                                  .LandscapeInsets = ToScreenInsets(device.landscape_insets)}});
    // The description above leaves out the sides; the size goes in here, once the density and the
    // insets are known.
    Device::Resize(device.width, device.height);
}

// Looks a key up without regard to case, in a table built on first use. The table starts at code 1
// and stops before WheelUp, so the wheel codes from there on cannot be pressed by name.
std::optional<KeyCode> KeyNamed(std::string_view name) {
    static const auto KEYS = [] {
        std::map<std::string, KeyCode> keys;
        for (int code = 1; code < static_cast<int>(KeyCode::WheelUp); ++code) {
            const std::string keyName = ToString(static_cast<KeyCode>(code));
            // A code without a name prints as its own digits and is left out. Should two names be
            // equal in lower case, emplace keeps the lower code.
            if (keyName != std::to_string(code)) keys.emplace(Strings::ToLower(keyName), static_cast<KeyCode>(code));
        }
        return keys;
    }();
    const KeyCode* key = Find(KEYS, Strings::ToLower(name));
    return key ? std::optional(*key) : std::nullopt;
}

QudaRect ToQudaRect(RectInt rect) { return {rect.x, rect.y, rect.width, rect.height}; }

VoiceAccessHost VoiceAccessOf(const QudaHost& host) {
    // The callbacks and the context are copied, and the lambdas capture those copies, so the
    // QudaHost may go after loading. What the context points to has to last until unloading.
    const QudaVoiceAccess voice = host.voice_access;
    void* context = host.context;
    // All three or none: a host that gives only some of them counts as having no voice access.
    if (!voice.register_node || !voice.update_frame || !voice.unregister_node) return {};
    return {
        .RegisterNode = [=](int handle, const std::string& label,
                            RectInt frame) { voice.register_node(context, handle, label.c_str(), ToQudaRect(frame)); },
        .UnregisterNode = [=](int handle) { voice.unregister_node(context, handle); },
        .UpdateFrame = [=](int handle, RectInt frame) { voice.update_frame(context, handle, ToQudaRect(frame)); },
    };
}

/// Null when there is none at that place in the reading order.
const AccessibilityNode* ReadableNode(int index) {
    // The index counts active nodes only. With three nodes of which the middle one is inactive,
    // index 1 is the third and index 2 gives null. It is worked out anew each time, so it can mean
    // another node once the hierarchy has changed.
    const AccessibilityHierarchy* hierarchy = ScreenReader::ActiveHierarchy();
    if (!hierarchy) return nullptr;
    const std::vector<AccessibilityNode*> nodes = Filter(hierarchy->AllNodes(), &AccessibilityNode::IsActive);
    return index >= 0 && index < Count(nodes) ? nodes[index] : nullptr;
}

} // namespace

bool QudaPlatform::LoadLibrary(const QudaHost& host, NativeBridge::EventSink sink) noexcept {
    return Call([&] {
        // Checked before anything else, so that a second load leaves the running library's device,
        // folders and window alone.
        if (EntryPoint::IsLoaded()) throw InvalidOperationException("The library is loaded already.");
        FrameLoop::ClaimMainThread();
        DescribeDevice(host.device);
        if (host.settings_json) Settings::Override(JsonValue::Parse(host.settings_json));
        if (host.data_folder) Folders::SetRoot(host.data_folder);
        if (host.streaming_folder) Folders::SetStreaming(host.streaming_folder);
        // Follows the folders, so that whatever it reads comes after the host's choice of root.
        Preferences::Reload();
        if (host.native_window) Display::SetWindow(NativeWindow{host.native_display, host.native_window});
        if (host.use_sound_card) AudioOutput::OpenSoundCard();
        AndroidVoiceActivationBridge::SetHost(VoiceAccessOf(host));
        // Comes last, so that the library starts with its device, settings, folders, window and
        // sound in place.
        EntryPoint::OnInitialized(std::move(sink));
    });
}

QudaDevice quda_simulated_phone() {
    // Static because the returned struct holds pointers to these texts, which must outlive the
    // call.
    static const DeviceFacts PHONE = Device::SimulatedPhone();
    return ToQudaDevice(PHONE);
}

QudaDevice quda_simulated_tablet() {
    static const DeviceFacts TABLET = Device::SimulatedTablet();
    return ToQudaDevice(TABLET);
}

bool quda_load(const QudaHost* host) {
    if (!host || !host->on_event) {
        Log::Error("A host needs an event handler.");
        return false;
    }
    // Captures the handler and the context, not the host pointer, which need not stay valid after
    // this call.
    return LoadLibrary(*host, [onEvent = host->on_event, context = host->context](const EventMessage& message) {
        const std::string name = EnumName(message.Event);
        // The event and its texts live only while the handler runs, so a handler that keeps them
        // has to copy them. An absent argument is a null pointer, which keeps a missing number
        // apart from 0.
        const QudaEvent event{.name = name.c_str(),
                              .text = message.Text ? message.Text->c_str() : nullptr,
                              .second_text = message.SecondText ? message.SecondText->c_str() : nullptr,
                              .number = message.Number ? &*message.Number : nullptr};
        onEvent(context, &event);
    });
}

void quda_unload() {
    Call([] {
        // Runs while the voice host and the window are still set, so that the library can use them
        // as it shuts down.
        EntryPoint::OnUnload();
        AndroidVoiceActivationBridge::SetHost({});
        Display::SetWindow(std::nullopt);
    });
}

void quda_run_frame() {
    Call([] { FrameLoop::RunFrame(); });
}

// A target rate set by the library wins, then the screen's own rate, then 60. With no target and a
// screen of 120 the answer is 120.
int quda_target_frame_rate() {
    constexpr int USUAL_RATE = 60;
    if (FrameLoop::TargetFrameRate() > 0) return FrameLoop::TargetFrameRate();
    return Screen::RefreshRate() > 0 ? Screen::RefreshRate() : USUAL_RATE;
}

void quda_run_simulated_frame(double seconds) {
    Call([&] {
        // The negated test also refuses NaN, which a plain test for less than zero would let
        // through.
        if (!(seconds >= 0)) throw ArgumentException("A frame cannot have a negative length.");
        // Background work is waited for before the frame, so that what it has finished by then is
        // there for the frame to pick up.
        FrameLoop::WaitForBackgroundWork(Seconds(seconds));
        FrameLoop::RunFrame(Seconds(seconds));
    });
}

// True means that the command and its argument were understood and queued, not that the command
// has run. "OnSetModelPreviewerDragValue" with "12" is queued; with "abc" it gives false and
// nothing is queued.
bool quda_send(const char* command, const char* argument) {
    const std::optional<HostCommand> known = EnumFromName<HostCommand>(Text(command));
    const std::optional<CommandMessage> message = known ? CommandMessage::Parse(*known, Text(argument)) : std::nullopt;
    if (message) NativeBridge::Receive(*message);
    return message.has_value();
}

bool quda_is_command(const char* name) { return EnumFromName<HostCommand>(Text(name)).has_value(); }

bool quda_is_event(const char* name) { return EnumFromName<HostEvent>(Text(name)).has_value(); }

// Does without Call, so it can come from any thread and reads the stored height instead of the
// screen. At a height of 1000 a touch at y 200 becomes 800. Negative fingers and positions that
// are not finite are dropped.
void quda_touch(QudaTouchPhase phase, int finger, float x, float y) {
    if (finger < 0 || !std::isfinite(x) || !std::isfinite(y)) return;
    const Vector2 position(x, static_cast<float>(screenHeight) - y);
    switch (phase) {
    case QUDA_TOUCH_DOWN: return InputInjection::PointerDown(finger, position);
    case QUDA_TOUCH_MOVE: return InputInjection::PointerMove(finger, position);
    case QUDA_TOUCH_UP: return InputInjection::PointerUp(finger, position);
    case QUDA_TOUCH_CANCEL: return InputInjection::PointerCancel(finger);
    }
}

bool quda_key(const char* name, bool is_down) {
    const std::optional<KeyCode> key = KeyNamed(Text(name));
    if (key) (is_down ? InputInjection::KeyDown : InputInjection::KeyUp)(*key);
    return key.has_value();
}

void quda_type(const char* text) {
    if (text) InputInjection::Type(text);
}

void quda_external_key(const char* report, bool is_down) {
    Call([&] {
        // The component is made on the first report, and the lines below rely on its creation
        // having set Instance.
        if (!ExternalInput::Instance) SceneObject::Create("ExternalInput")->AddComponent<ExternalInput>();
        if (is_down)
            ExternalInput::Instance->pressesBegan(Text(report));
        else
            ExternalInput::Instance->pressesEnded(Text(report));
    });
}

void quda_resize(int width, int height) {
    Call([&] { Device::Resize(width, height); });
}

void quda_screen_size(int* width, int* height) {
    if (width) *width = Screen::Width();
    if (height) *height = Screen::Height();
}

// Takes the insets as the device is held now and turns them into the stored way of holding it. In
// LandscapeRight a left of 0 and a right of 40 are stored as left 40 and right 0.
void quda_set_safe_insets(QudaInsets insets) {
    Call([&] {
        // Hosts may call this before every frame, as the Android binding does; unchanged insets
        // stop here, so the device is not described again each time.
        if (ToScreenInsets(insets) == Screen::SafeInsets()) return;
        // The facts describe the upright and the left-hand way of holding the device.
        if (Screen::Orientation() == ScreenOrientation::LandscapeRight) std::swap(insets.left, insets.right);
        if (Screen::Orientation() == ScreenOrientation::PortraitUpsideDown) std::swap(insets.top, insets.bottom);
        // Works on a copy of all the facts, so that the insets of the other shape and the rest of
        // the description survive.
        DeviceFacts facts = Device::Facts();
        const bool isWide = Screen::Width() > Screen::Height();
        (isWide ? facts.Display.LandscapeInsets : facts.Display.PortraitInsets) = ToScreenInsets(insets);
        Device::Describe(std::move(facts));
    });
}

void quda_set_paused(bool is_paused) {
    Call([&] { FrameLoop::PauseChanged()(is_paused); });
}

void quda_set_focused(bool is_focused) {
    Call([&] { FrameLoop::FocusChanged()(is_focused); });
}

void quda_set_battery_level(float level) { Device::SetBatteryLevel(level); }

void quda_set_acceleration(float x, float y, float z) { InputInjection::SetAcceleration({x, y, z}); }

void quda_trim_memory() { Call(EntryPoint::ReleaseCaches); }

void quda_activate_voice_node(int handle) { AndroidVoiceActivationBridge::OnActivated(handle); }

void quda_set_screen_reader(bool is_on) {
    Call([&] { ScreenReader::SetEnabled(is_on); });
}

// A host can count up from 0 until this gives false to read the whole screen. The label points
// into the node, so it should be copied before the next frame runs.
bool quda_screen_reader_node(int index, QudaScreenReaderNode* node) {
    const AccessibilityNode* found = ReadableNode(index);
    if (!found || !node) return false;
    const Rect& frame = found->Frame;
    *node = {.label = found->Label.c_str(),
             .frame = {Math::RoundToInt(frame.x), Math::RoundToInt(frame.y), Math::RoundToInt(frame.width),
                       Math::RoundToInt(frame.height)},
             .is_enabled = found->State != AccessibilityState::Disabled};
    return true;
}

void quda_activate_screen_reader_node(int index) {
    Call([&] {
        if (const AccessibilityNode* node = ReadableNode(index)) ScreenReader::Activate(*node);
    });
}

// The point has its y flipped back, so it can go straight into quda_touch: a centre at 800 on a
// height of 1000 comes out as 200. When nothing is found, x and y stay untouched.
bool quda_find_object(const char* path, float* x, float* y) {
    std::optional<Vector2> center;
    Call([&] {
        if (const SceneObject* object = ScreenSearch::FindTappable(Text(path)))
            center = ScreenSearch::TouchPointOf(object);
    });
    if (center && x) *x = center->x;
    if (center && y) *y = static_cast<float>(Screen::Height()) - center->y;
    return center.has_value();
}

bool quda_has_object(const char* path) {
    bool isThere = false;
    Call([&] { isThere = !ScreenSearch::FindActive(Text(path)).empty(); });
    return isThere;
}

// The index picks among the active objects that match the path, and one past the end gives false.
// A null drawn only asks whether the object is there.
bool quda_drawn_object(const char* path, int index, bool count_pixels, QudaDrawnObject* drawn) {
    std::optional<ScreenSearch::Drawn> found;
    Call([&] {
        const std::vector<SceneObject*> objects = ScreenSearch::FindActive(Text(path));
        if (index >= 0 && index < static_cast<int>(objects.size()))
            found = ScreenSearch::LookAt(objects[index], count_pixels);
    });
    if (!found) return false;
    if (drawn)
        *drawn = {.x = found->ScreenRect.XMin(),
                  .y = static_cast<float>(Screen::Height()) - found->ScreenRect.YMax(),
                  .width = found->ScreenRect.width,
                  .height = found->ScreenRect.height,
                  .opacity = found->Opacity,
                  .seen = found->Seen};
    return true;
}

// The text belongs to this function and holds until its next call. It is cleared before Call, so a
// refused call gives an empty list instead of the last one. Each name ends with a line break.
const char* quda_tappable_names() {
    static std::string names;
    names.clear();
    Call([&] {
        for (const std::string& name : ScreenSearch::TappableButtonNames()) names += name + '\n';
    });
    return names.c_str();
}

const char* quda_object_words(const char* path) {
    static std::string words;
    words.clear();
    Call([&] {
        for (const std::string& text : ScreenSearch::WordsOf(Text(path))) words += text + '\n';
    });
    return words.c_str();
}

bool quda_save_screenshot(const char* path) {
    return Call(
        [&] { Files::WriteBytes(std::filesystem::absolute(Text(path)), ImageCodec::EncodePng(Display::Capture())); });
}

bool quda_start_exporter(const char* settings_name, const char* option_words) {
    // True says that the start did not throw, not that the export has finished.
    return Call([&] { EntryPoint::StartExporterRun(Text(settings_name), Text(option_words)); });
}

// Does without Call, so it can also be asked from inside an event. The first three lines are
// fixed; one line for each type of live object follows.
const char* quda_live_counts() {
    static std::string text;
    text = fmt::format("tasks: {}\ntweens: {}\nGL resources: {}\n", PendingTaskCount(), Tweens::ActiveCount(),
                       GpuResource::LiveCount());
    for (const auto& [type, count] : LiveObjectsByType()) text += fmt::format("{}: {}\n", type, count);
    return text.c_str();
}
