/*
 * Lets an outside test harness query and drive the running experience. Most calls build a debug
 * request, pass it through Send to the handler given to SetDebugHandler, and unpack the typed
 * answer; without a handler or a fitting answer nearly all fall back to a default. The parts
 * panel, step navigation and bag view are remembered between calls, so their last state can still
 * be reported once they are gone. Scene, camera, profiling and device calls work directly on the
 * engine and need no handler. OnUpdate counts frames and, while granular profiling runs, adds one
 * row per frame to a text buffer.
 */
#include "tools/testing/TestingInterface.h"

#include <cmath>
#include <functional>
#include <limits>

#include "agents/bag/BagVisualizerPresentation.h"
#include "agents/settings-panel/ISettingsPanelControl.h"
#include "agents/step-screen/IBaseTimelineViewControl.h"
#include "content/product/SkuInfo.h"
#include "directing/TransitionSequence.h"
#include "directing/contracts/IElementOverviewControl.h"
#include "directing/contracts/IVideoPlayerControl.h"
#include "engine/device/Device.h"
#include "engine/device/ProcessMemory.h"
#include "engine/device/Profiler.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Settings.h"
#include "engine/text/Format.h"
#include "engine/text/Strings.h"
#include "engine/ui/Image.h"
#include "engine/ui/widgets/Selectable.h"
#include "framework/agents/Control.h"
#include "framework/agents/ControlTypes.h"
#include "rendering/cameras/PlatformMainCamera.h"
#include "services/events/PlatformDebugRequests.h"
#include "services/events/PlatformEvents.h"
#include "services/settings/Persistence.h"
#include "services/settings/PlatformAppSettingsController.h"
#include "timeline/data/BiStep.h"
#include "tools/finder/ObjectFinder.h"
#include "visualizer/camera-actions/ICameraActionsControl.h"
#include "visualizer/navigation/StepNavigationEvents.h"
#include "visualizer/navigation/StepNavigationPresentation.h"
#include "visualizer/step-view/StepVisualizerEvents.h"

namespace QudaPlatform {

using namespace Engine;

namespace {

// The static is local to the function, so the handle is built on first use and does not depend on
// the order in which files initialise their statics.
Handle<TestingInterface>& LiveInstance() {
    static Handle<TestingInterface> instance;
    return instance;
}

/// The events that a harness may create by name: those that carry nothing.
using EventMaker = std::function<std::shared_ptr<EventArgument>()>;

// Pairs a type with a maker that builds a fresh event on each call; T must be
// default-constructible, or the lambda does not compile.
template <class T>
std::pair<Type, EventMaker> Creatable() {
    return {TypeOf<T>(), [] { return std::make_shared<T>(); }};
}

// The empty maker tests false, which lets the caller tell a known type that cannot be built from
// an unknown name.
template <class T>
std::pair<Type, EventMaker> NotCreatable() {
    return {TypeOf<T>(), {}};
}

// A new event without values needs a row here before a harness can send it by name, since event
// names are looked up in this table alone.
const std::vector<std::pair<Type, EventMaker>>& NamedEvents() {
    static const std::vector<std::pair<Type, EventMaker>> events{
        Creatable<NextButtonClickedEventArgument>(),
        Creatable<BackButtonClickedEventArgument>(),
        Creatable<NextButtonRepeatEventArgument>(),
        Creatable<BackButtonRepeatEventArgument>(),
        Creatable<SliderReleaseEventArgument>(),
        Creatable<AutoplayAdvanceEventArgument>(),
        Creatable<ResetCameraButtonClickedEventArgument>(),
        Creatable<ShowSettingsPanelEventArgument>(),
        Creatable<HideSettingsPanelEventArgument>(),
        Creatable<VideoClosedEventArgument>(),
        Creatable<ExitTimelineEventArgument>(),
        Creatable<ExitExperienceEventArgument>(),
        // These carry values, which a name cannot give.
        NotCreatable<ShowHideControlEventArgument>(),
        NotCreatable<EventArgument>(),
    };
    return events;
}

/// "QudaPlatform.Foo, Module" names "QudaPlatform.Foo".
std::string WithoutModule(std::string_view name) {
    // Without a comma the whole name is used. Blanks are trimmed either way, so "Foo , Bar" gives
    // "Foo".
    const auto comma = name.find(',');
    return Strings::Trim(comma == std::string_view::npos ? name : name.substr(0, comma));
}

/// A class that no control can have, for names that name nothing.
constexpr std::string_view NO_TYPE = "<no type>";

// An unknown name is not an error here: it becomes NO_TYPE, so the request still goes out but
// names a class that no control has.
std::string ResolveControl(const std::string& name) {
    const auto type = ControlTypes::Find(WithoutModule(name));
    return type ? type->FullName() : std::string(NO_TYPE);
}

// A blank name means that no parent was given, while an unknown one stays a parent that nothing
// matches. Turning it into nullopt as well would drop the restriction the caller asked for.
std::optional<std::string> ResolveParent(const std::string& name) {
    if (Strings::IsBlank(name)) return std::nullopt;
    return ResolveControl(name);
}

// T must be the very type the handler answered with: an answer made for int does not come out as
// bool. A null answer and one of another type both give nullopt, so callers choose one default for
// both.
template <class T>
std::optional<T> AnswerOf(const DebugAnswer& answer) {
    const auto* typed = dynamic_cast<const DebugRequestResult<T>*>(answer.get());
    return typed ? std::optional<T>(typed->Result) : std::nullopt;
}

std::optional<bool> BoolAnswer(const DebugAnswer& answer) { return AnswerOf<bool>(answer); }

// An unknown size becomes -1, which no real size can be. Sizes beyond the signed maximum are
// capped there, since a plain cast would turn 2^63 into a negative number.
std::int64_t BytesOr(std::optional<std::uint64_t> bytes) {
    return bytes ? static_cast<std::int64_t>(std::min<std::uint64_t>(*bytes, std::numeric_limits<std::int64_t>::max()))
                 : -1;
}

// Looked up afresh on each call, so no camera pointer is kept across scene loads. Callers must
// expect null when the scene has no such camera.
PlatformMainCamera* MainCamera() {
    SceneObject* object = ObjectFinder::FindObject(ObjectFinder::By::Component, "PlatformMainCamera", true);
    return object ? object->GetComponent<PlatformMainCamera>() : nullptr;
}

// Null counts as gone, and so does a control that has been disposed while its object still exists.
// An object that is no ControlBase is judged by IsDestroyed alone.
bool IsGone(const Object* object) {
    if (!object || object->IsDestroyed()) return true;
    const auto* control = dynamic_cast<const ControlBase*>(object);
    return control && control->IsDisposed();
}

} // namespace

TestingInterface* TestingInterface::Instance() { return LiveInstance().Get(); }

// A second instance gives up its whole scene object, not just this component, and returns before
// it can register itself.
void TestingInterface::OnCreate() {
    if (LiveInstance()) {
        GetSceneObject()->Destroy();
        return;
    }
    LiveInstance() = this;
    Scene::KeepAcrossLoads(GetSceneObject());
}

void TestingInterface::OnDestroy() {
    // Only the registered instance clears the entry, so a rejected duplicate leaves the live one
    // in place.
    if (LiveInstance().Get() == this) LiveInstance() = nullptr;
}

void TestingInterface::OnUpdate() {
    // Counted even when no profiling runs, because GetAverageFPS divides this total by the elapsed
    // time.
    ++_framesSinceStart;
    if (!_isGranularProfiling) return;
    // A row holds the frame number, the frame time, then reserved, allocated and graphics memory
    // in bytes, for example "120;0.02;1000;800;-1", where -1 marks an unknown size. The buffer
    // grows by a row each frame until it is cleared.
    _currentGranularProfileSlice += Format("{0};{1};{2};{3};{4}\n", _framesSinceStart, Time::Delta(), GetTotalMemory(),
                                           GetAllocatedMemory(), GetGfxMemory());
}

void TestingInterface::SetDebugHandler(IDebugRequestHandler* handler) { _debugRequesterHandler = handler; }

DebugAnswer TestingInterface::Send(const DebugRequest& request) const {
    // Null stands both for a missing handler and for a handler that answered with null.
    // GetActivePopupDescription tests the handler itself to tell the two apart.
    return _debugRequesterHandler ? _debugRequesterHandler->HandleDebugRequest(request) : nullptr;
}

bool TestingInterface::IsControlActive(const std::string& controlType, const TypeName& parentControlType) {
    return BoolAnswer(Send(DebugRequestControlStatus(controlType, parentControlType))).value_or(false);
}

bool TestingInterface::SetControlState(const std::string& controlType, const TypeName& parentControlType, bool enable,
                                       bool immediate) {
    // True means that some answer came back. Its content is not looked at, so this does not tell
    // whether the control reached the requested state.
    return Send(DebugRequestControlSetState(controlType, parentControlType, enable, immediate)) != nullptr;
}

void TestingInterface::SendControlEventArgument(const std::string& controlType, const TypeName& parentControlType,
                                                std::shared_ptr<EventArgument> eventArgument) {
    Send(DebugRequestControlSendEventArgument(controlType, parentControlType, std::move(eventArgument)));
}

Handle<IControl> TestingInterface::GetControlActiveInstance(const std::string& controlType,
                                                            const TypeName& parentControlType) {
    return GetControlActiveInstance(_debugRequesterHandler.Get(), controlType, parentControlType);
}

// Being static, this lets code that holds a handler look up a control without an instance of this
// class; the member overload passes its own handler here.
Handle<IControl> TestingInterface::GetControlActiveInstance(IDebugRequestHandler* handler,
                                                            const std::string& controlType,
                                                            const TypeName& parentControlType) {
    if (!handler) return nullptr;
    const DebugAnswer answer =
        handler->HandleDebugRequest(DebugRequestControlActiveInstance(controlType, parentControlType));
    return AnswerOf<Handle<IControl>>(answer).value_or(nullptr);
}

// The name is that of the control, not of its view: "StepNavigationControl" is what leads to a
// StepNavigationPresentation.
Handle<IPresentation> TestingInterface::GetPresentationActiveInstance(const std::string& controlType,
                                                                      const TypeName& parentControlType) {
    const DebugAnswer answer = Send(DebugRequestPresentationActiveInstance(controlType, parentControlType));
    return AnswerOf<Handle<IPresentation>>(answer).value_or(nullptr);
}

bool TestingInterface::IsControlActiveString(const std::string& controlTypeString,
                                             const std::string& parentControlTypeString) {
    return IsControlActive(ResolveControl(controlTypeString), ResolveParent(parentControlTypeString));
}

bool TestingInterface::SetControlStateString(const std::string& controlTypeString,
                                             const std::string& parentControlTypeString, bool enable, bool immediate) {
    return SetControlState(ResolveControl(controlTypeString), ResolveParent(parentControlTypeString), enable,
                           immediate);
}

// Checks the control, then the event name, then whether the event can be made; the first failure
// is logged and nothing is sent. An unknown control is thus an error here, where the two methods
// above send NO_TYPE, but an unknown parent still becomes NO_TYPE.
void TestingInterface::SendControlEventArgumentString(const std::string& controlTypeString,
                                                      const std::string& parentControlTypeString,
                                                      const std::string& eventArgumentTypeString) {
    const auto control = ControlTypes::Find(WithoutModule(controlTypeString));
    if (!control) return Log::Error("Could not find type " + controlTypeString);
    const std::string eventName = WithoutModule(eventArgumentTypeString);
    const auto& events = NamedEvents();
    // The full dotted name must match exactly, once the module has been cut off.
    const auto named = std::ranges::find_if(events, [&](const auto& row) { return row.first.FullName() == eventName; });
    if (named == events.end()) return Log::Error("Could not find type " + eventArgumentTypeString);
    // ShowHideControlEventArgument, for one, is listed with an empty maker and stops here;
    // SetUiState is the call that sends it, with its value.
    if (!named->second) return Log::Error("Could not create instance of type " + eventArgumentTypeString);
    SendControlEventArgument(control->FullName(), ResolveParent(parentControlTypeString), named->second());
}

// This and the shortcuts below hand fixed class names straight on, without going through
// ResolveControl, and their setters ask for an immediate change.
bool TestingInterface::IsEopControlActive() { return IsControlActive("ElementOverviewControl"); }
bool TestingInterface::SetEopControlState(bool enable) {
    return SetControlState("ElementOverviewControl", {}, enable, true);
}
bool TestingInterface::IsStepNavigationControlActive() { return IsControlActive("StepNavigationControl"); }
bool TestingInterface::SetStepNavigationControlState(bool enable) {
    return SetControlState("StepNavigationControl", {}, enable, true);
}
// The parent narrows the question to the top panel that sits under the timeline view.
bool TestingInterface::IsTopPanelControlTimelineViewControlActive() {
    return IsControlActive("TopPanelControl", "BaseTimelineViewControl");
}
bool TestingInterface::SetTopPanelControlTimelineViewControlState(bool enable) {
    return SetControlState("TopPanelControl", "BaseTimelineViewControl", enable, true);
}
bool TestingInterface::IsTimelineViewActive() { return IsControlActive("BaseTimelineViewControl"); }
bool TestingInterface::IsLoadingScreenActive() { return IsControlActive("LoadingScreenControl"); }
// Goes out as an event to the timeline view, not as a state change through SetControlState.
void TestingInterface::SetUiState(bool show) {
    SendControlEventArgument("BaseTimelineViewControl", {}, std::make_shared<ShowHideControlEventArgument>(show));
}

// The answers to these three commands are dropped, so a caller that needs the outcome has to ask
// for it, for example with HasActivePopup.
void TestingInterface::ClosePopUp() { Send(DebugRequestClosePopup()); }
void TestingInterface::PrimaryActionPopUp() { Send(DebugRequestPrimaryPopupAction()); }
void TestingInterface::SecondaryActionPopUp() { Send(DebugRequestSecondaryPopupAction()); }
bool TestingInterface::HasActivePopup() { return BoolAnswer(Send(DebugRequestHasActivePopup())).value_or(false); }

std::string TestingInterface::GetActivePopupDescription() {
    // Send would give null for a missing handler too; testing for it first gives that case its own
    // exception. As no default text is returned, an empty string can only be the popup's own
    // description.
    if (!_debugRequesterHandler) throw InvalidOperationException("The testing interface has no debug handler.");
    const DebugAnswer answer = Send(DebugRequestActivePopupDescription());
    const auto* description = dynamic_cast<const DebugActivePopupDescriptionResponse*>(answer.get());
    if (!description) throw InvalidCastException("The answer carries no popup description.");
    return description->PopupDescription;
}

void TestingInterface::JumpToStep(const std::string& stepName) { Send(DebugRequestGoToStep(stepName)); }

namespace {

// A missing answer, an answer of another type and an empty handle all end as null, so each caller
// needs just one test.
const BiStep* CurrentStep(const DebugAnswer& answer) {
    const auto step = AnswerOf<Handle<BiStep>>(answer);
    return step ? step->Get() : nullptr;
}

} // namespace

std::string TestingInterface::GetCurrentStepInfoName() {
    const BiStep* step = CurrentStep(Send(DebugRequestCurrentStepInfo()));
    return step ? step->Name() : std::string();
}

std::string TestingInterface::GetCurrentStepInfoId() {
    const BiStep* step = CurrentStep(Send(DebugRequestCurrentStepInfo()));
    return step ? step->Id() : std::string();
}

// Gives -1 when there is no current step.
int TestingInterface::GetCurrentStepIndex() {
    const BiStep* step = CurrentStep(Send(DebugRequestCurrentStepInfo()));
    return step ? step->IndexInCurrentTimeline() : -1;
}

// Without a current step this is false, so a harness that steps on until the last one does not
// stop early for want of an answer.
bool TestingInterface::IsLastSubBuildStep() {
    const BiStep* step = CurrentStep(Send(DebugRequestCurrentStepInfo()));
    return step && step->IsLastInCurrentTimeline();
}

// Either layer can be empty, the answer itself or the reference inside it, and both cases give an
// empty string. The text returned is the product's Id.
std::string TestingInterface::GetCurrentSkuName() {
    const auto sku = AnswerOf<Ref<SkuInfo>>(Send(DebugRequestCurrentSkuInfo()));
    return sku && *sku ? (*sku)->Id : std::string();
}

std::string TestingInterface::GetCurrentSubModelName() {
    const auto model = AnswerOf<Ref<SubModelInfo>>(Send(DebugRequestCurrentSubModel()));
    return model && *model ? (*model)->Name : std::string();
}

std::string TestingInterface::GetCurrentSubModelVXID() {
    const auto model = AnswerOf<Ref<SubModelInfo>>(Send(DebugRequestCurrentSubModel()));
    return model && *model ? (*model)->VxId : std::string();
}

std::string TestingInterface::GetCurrentPathName() {
    return AnswerOf<std::string>(Send(DebugRequestCurrentPath())).value_or("");
}

bool TestingInterface::IsStepTransitionFinished() {
    const DebugAnswer answer = Send(DebugRequestCurrentTransition());
    // The co-building step screen answers whether its transition plays; a sequence answers for itself.
    if (const auto playing = BoolAnswer(answer)) return !*playing;
    // No answer, an answer of another type and an empty handle all count as finished, because
    // nothing is known to play. Only a sequence that says it is playing gives false.
    const auto sequence = AnswerOf<Handle<ITransitionSequence>>(answer);
    return !(sequence && *sequence && (*sequence)->IsPlaying());
}

std::string TestingInterface::GetBuildVersion() { return Settings::GetString("application.version"); }

// Returns whether a state has ever been read. A live control is reused without a lookup; once it
// is gone a new one is asked for, and if none is found, Last keeps what was read before. A panel
// read as Open and then disposed, for example, is still reported as Open.
bool TestingInterface::RefreshEop() {
    auto& remembered = _elementOverviewController;
    // The interface is cast across to Object because IsGone reads the destroyed flag there and the
    // disposed flag on ControlBase.
    if (IsGone(dynamic_cast<const Object*>(remembered.Object.Get()))) {
        const Handle<IControl> found = GetControlActiveInstance("ElementOverviewControl");
        if (auto* control = dynamic_cast<IElementOverviewControl*>(found.Get())) remembered.Object = control;
    }
    IElementOverviewControl* control = remembered.Object.Get();
    // Tested again, since the search may have found nothing and left the old control in place,
    // which must not be asked for its state any more.
    if (control && !IsGone(dynamic_cast<const Object*>(control)))
        remembered.Last = {static_cast<int>(control->State()), control->InStateTransition(), true};
    return remembered.Last.Known;
}

// The refresh comes first so that a panel which replaced a closed one is picked up before the
// pointer is handed out.
IElementOverviewControl* TestingInterface::GetEopWidgetController() {
    RefreshEop();
    return _elementOverviewController.Object.Get();
}

// The order around && matters: RefreshEop updates Last before it is compared. Until a panel has
// been seen, this and IsEopHidden are both false.
bool TestingInterface::IsEopOpen() {
    return RefreshEop() && _elementOverviewController.Last.State == static_cast<int>(ElementOverviewState::Open);
}

bool TestingInterface::IsEopHidden() {
    return RefreshEop() && _elementOverviewController.Last.State == static_cast<int>(ElementOverviewState::Hidden);
}

bool TestingInterface::IsEopTransition() { return RefreshEop() && _elementOverviewController.Last.InTransition; }

// Open is the answer until a panel has been seen, whereas IsEopOpen is false then.
int TestingInterface::GetElementOverviewState() {
    return RefreshEop() ? _elementOverviewController.Last.State : static_cast<int>(ElementOverviewState::Open);
}

// Follows the same scheme as RefreshEop but returns the visibility itself. Last is empty until a
// view has been seen, which reads as not showing.
bool TestingInterface::RefreshStepNavigation() {
    auto& remembered = _stepNavigationPresentation;
    if (IsGone(remembered.Object.Get())) {
        const Handle<IPresentation> found = GetPresentationActiveInstance("StepNavigationControl");
        if (auto* view = dynamic_cast<StepNavigationPresentation*>(found.Get())) remembered.Object = view;
    }
    if (!IsGone(remembered.Object.Get())) remembered.Last = remembered.Object->IsShowing();
    return remembered.Last.value_or(false);
}

StepNavigationPresentation* TestingInterface::GetStepNavigationPresentation() {
    RefreshStepNavigation();
    return _stepNavigationPresentation.Object.Get();
}

bool TestingInterface::IsStepNavigationShowing() { return RefreshStepNavigation(); }

// The bag view has its own memory, so its closing does not affect what step navigation reports. A
// view that was showing when last read still reads as showing after its screen has closed.
bool TestingInterface::RefreshBagVisualizer() {
    auto& remembered = _bagVisualizerPresentation;
    if (IsGone(remembered.Object.Get())) {
        const Handle<IPresentation> found = GetPresentationActiveInstance("BagVisualizerControl");
        if (auto* view = dynamic_cast<BagVisualizerPresentation*>(found.Get())) remembered.Object = view;
    }
    if (!IsGone(remembered.Object.Get())) remembered.Last = remembered.Object->IsShowing();
    return remembered.Last.value_or(false);
}

BagVisualizerPresentation* TestingInterface::GetBagVisualizerPresentation() {
    RefreshBagVisualizer();
    return _bagVisualizerPresentation.Object.Get();
}

bool TestingInterface::IsShowingBag() { return RefreshBagVisualizer(); }

void TestingInterface::ExitTimelineView() { Send(ExitTimelineDebugRequest()); }
void TestingInterface::ExitQudaManager() { Send(ExitQudaManagerDebugRequest()); }

// Any active scene with this word in its name counts, such as "MyTesterScene".
bool TestingInterface::IsInTesterScene() { return Strings::Contains(Scene::Active()->Name(), "Tester"); }

// A missing image counts as no confetti.
bool TestingInterface::HasActiveConfetti() {
    const RawImage* image = ObjectFinder::FindObject<RawImage>(ObjectFinder::By::Path, "//ConfettiRawImage");
    return image && image->GetSceneObject()->ActiveSelf();
}

void TestingInterface::ToggleDebugButton(bool enable) {
    if (Button* button = ObjectFinder::FindObject<Button>(ObjectFinder::By::Path, "//TogglePanelButton"))
        button->GetSceneObject()->SetActive(enable);
}

// Both keys carry the given value, so the curve holds no other. The earlier curve is overwritten
// and not kept, so a caller that wants it back must save it first.
void TestingInterface::SetForcedOutlineIntensity(float value) {
    if (PlatformMainCamera* camera = MainCamera()) camera->OutlineAnimationCurve = Curve{{0, value}, {0, value}};
}

void TestingInterface::ToggleOutline(bool show) {
    if (PlatformMainCamera* camera = MainCamera()) camera->EnableOutline = show;
}

// Text that does not parse as an HTML colour gives opaque white instead of leaving the old colour.
// The special clear mode is switched off as well, and neither change is undone later by this
// class.
void TestingInterface::SetBackgroundForcedColor(const std::string& cameraOverlayColorString) {
    PlatformMainCamera* camera = MainCamera();
    if (!camera) return;
    camera->SpecialClearMode = TRPSpecialClearMode::None;
    if (auto* engineCamera = camera->GetComponent<Camera>())
        engineCamera->BackgroundColor = Color::ParseHtml(cameraOverlayColorString).value_or(Color{1, 1, 1, 1});
}

// The argument is the number of an ElementOverviewState, in the same numbering that
// GetElementOverviewState returns. It works through a settings controller of its own and sends no
// request, so it needs no handler.
void TestingInterface::SetElementOverviewPreferredState(int brickPreviewStatus) {
    const auto settings = Make<PlatformAppSettingsController>(PersistenceFactory::CreatePlayerPrefsPersistence());
    // Load has to come before the change, or the loaded values could overwrite it, and Save after
    // it, or the change would not be stored.
    settings->Load();
    settings->SetElementOverviewPreferredState(static_cast<ElementOverviewState>(brickPreviewStatus));
    settings->Save();
}

void TestingInterface::ToggleEopBagAnimation(bool enable) { Send(DebugRequestToggleEopBagAnimation(enable)); }
void TestingInterface::ToggleBags(bool enable) { Send(DebugRequestToggleBags(enable)); }
void TestingInterface::SetDisableOdr(bool disable) { Send(DebugRequestSetDisableOdr(disable)); }
// Defaults to true, where the other yes-or-no queries default to false, so a missing answer reads
// as active.
bool TestingInterface::IsOdrActive() { return BoolAnswer(Send(DebugRequestIsOdrActive())).value_or(true); }
void TestingInterface::ToggleSkipConfetti(bool skip) { Send(DebugRequestToggleSkipConfetti(skip)); }
void TestingInterface::ToggleSkipTransitions(bool skip) { Send(DebugRequestToggleSkipTransitions(skip)); }

// The profiler is switched on before anything else changes. If that throws, the method returns
// false, and an earlier recording keeps both its rows and its running state. On success the buffer
// starts empty.
bool TestingInterface::StartGranularProfiling() {
    try {
        Profiler::SetEnabled(true);
    } catch (const std::exception&) {
        return false;
    }
    _currentGranularProfileSlice.clear();
    _isGranularProfiling = true;
    return true;
}

// The recording flag is left alone, so a running recording goes on with the next frame in an empty
// buffer. This lets a harness fetch a long recording in pieces, reading the slice and clearing it
// in turn.
bool TestingInterface::ClearCurrentGranularProfilingData() {
    _currentGranularProfileSlice.clear();
    return true;
}

// The rows stay readable through GetCurrentGranularProfilingSlice until they are cleared or a new
// recording starts.
bool TestingInterface::EndGranularProfiling() {
    _isGranularProfiling = false;
    return true;
}

// This is an average over the whole run, not over recent frames: 600 frames with Time::Real() at
// 10 give 60. Fractions are cut off, so 59.9 gives 59.
int TestingInterface::GetAverageFPS() const {
    const float average = static_cast<float>(_framesSinceStart) / static_cast<float>(Time::Real());
    // At the start this is 0 / 0; a cast of NaN or of what does not fit would be undefined.
    if (std::isnan(average)) return 0;
    // As a float the int maximum, 2147483647, rounds up to 2147483648, so a value equal to it no
    // longer fits and the test must be >= rather than >. Infinity, from counted frames over a zero
    // time, ends here too.
    if (average >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (average <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(average);
}

// These three give bytes, or -1 when the size is unknown, and also fill the last three columns of
// a profiling row.
std::int64_t TestingInterface::GetTotalMemory() const { return BytesOr(ReservedHeapBytes()); }
std::int64_t TestingInterface::GetAllocatedMemory() const { return BytesOr(AllocatedHeapBytes()); }
std::int64_t TestingInterface::GetGfxMemory() const { return BytesOr(GraphicsDriverMemoryBytes()); }

std::string TestingInterface::GetDeviceInfo() const {
    const DeviceFacts& device = Device::Facts();
    const std::pair<std::string_view, std::string> lines[] = {
        {"deviceName", device.Name},
        {"deviceModel", device.Model},
        {"deviceUniqueIdentifier", device.UniqueIdentifier},
        {"batteryLevel", Format("{0}", device.BatteryLevel)},
        {"graphicsDeviceName", device.Graphics.Name},
        {"graphicsDeviceType", Engine::ToString(device.Graphics.Type)},
        {"graphicsDeviceVendor", device.Graphics.Vendor},
        {"graphicsMemorySize", Format("{0}", device.Graphics.MemoryMegabytes)},
        {"graphicsShaderLevel", Format("{0}", device.Graphics.ShaderLevel)},
        {"supportsRawShadowDepthSampling", device.Graphics.SupportsRawShadowDepthSampling ? "True" : "False"},
    };
    std::string info;
    // Each fact takes one line in the order of the table, so a battery level of 0.5 reads
    // "batteryLevel = 0.5", and the last line ends with a newline as well.
    for (const auto& [key, value] : lines) info += Format("{0} = {1}\n", key, value);
    return info;
}

} // namespace QudaPlatform
