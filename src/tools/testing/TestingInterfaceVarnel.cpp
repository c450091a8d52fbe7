/*
 * Puts questions and commands about a co-building session to the running experience as debug
 * requests, and turns the answers into plain values for the caller. Yes-or-no questions mostly go
 * through Ask, step questions through StepNameIn, while the scene, display and control checks read
 * the engine or the base class directly. Settings that arrive as text are converted first and then
 * sent by the typed method, so both entry points build the same request. No answer is kept between
 * calls.
 */
#include "tools/testing/TestingInterfaceVarnel.h"

#include "co-building/handover/HandoverDebugRequests.h"
#include "co-building/simulated-server/LocalServer.h"
#include "co-building/step-views/TimelineViewControl.h"
#include "co-building/troubleshooter/ITroubleshooterTimelineViewControl.h"
#include "co-building/vocabulary/VarnelDebugRequests.h"
#include "engine/scene/Scene.h"
#include "engine/text/Strings.h"
#include "services/events/PlatformDebugRequests.h"
#include "timeline/data/TimelineStep.h"
#include "ui-kit/display/DisplayUtility.h"
#include "ui-kit/display/OrientationHandler.h"

namespace QudaPlatform {

using namespace Engine;
using namespace CoBuilding;

namespace {

constexpr auto TESTER_SCENE = "VarnelTester";
constexpr auto HUB_CONTROL = "DuzeControl";

// Only the letter case is forgiven: "TRUE" gives true, but "1", "yes" and "true" with a space
// around it give false.
bool FlagNamed(const std::string& text) { return Strings::ToLower(text) == "true"; }

// Only names are understood here, unlike the function of the same name for the single-user
// experience, which also reads numbers. An unknown or empty name does not raise an error but
// becomes NONE, so a misspelt back end shows up only in the request that is sent.
ServiceBackend BackendNamed(std::string_view text) {
    return EnumFromName<ServiceBackend>(text).value_or(ServiceBackend::NONE);
}

ScreenOrientation CurrentOrientation() { return DisplayUtility::GetOrientationHandler()->GetCurrentOrientation(); }

// An empty handle becomes an empty text, so callers cannot tell a missing step from a step whose
// name is empty.
std::string StepNameIn(const DebugAnswer& answer) {
    const Handle<TimelineStep> step = DebugRequestResult<Handle<TimelineStep>>::In(answer);
    return step ? step->Name() : "";
}

} // namespace

// Gives true only when an answer came back, it holds a bool and that bool is true. No answer, or
// an answer of another type, gives false, so false can mean "no" as well as "nobody replied". A
// question whose safe reading is "yes" should therefore not be asked through this method.
bool TestingInterfaceVarnel::Ask(const DebugRequest& request) const {
    const DebugAnswer answer = Send(request);
    // The result is a view into the answer, which the local variable above keeps alive until the
    // bool has been read.
    const auto* result = dynamic_cast<const DebugRequestResult<bool>*>(answer.get());
    return result && result->Result;
}

void TestingInterfaceVarnel::SetVarnelTesterSettingsStrings(
    const std::string& sku, const std::string& sessionId, const std::string& offlineModeString,
    const std::string& vnWebBackendString, const std::string& qudaWebBackEndString, const std::string& subModel,
    const std::string& revision, const std::string& startStep, const std::string& startSubModel,
    const std::string& cleanCacheString) {
    // Two flags and two back ends sit among many strings here, so keep the order of the typed
    // method: the co-building back end comes before the other one.
    SetVarnelTesterSettings(sku, sessionId, FlagNamed(offlineModeString), BackendNamed(vnWebBackendString),
                            BackendNamed(qudaWebBackEndString), subModel, revision, startStep, startSubModel,
                            FlagNamed(cleanCacheString));
}

void TestingInterfaceVarnel::SetVarnelTesterSettings(const std::string& sku, const std::string& sessionId,
                                                     bool offlineMode, ServiceBackend vnWebBackend,
                                                     ServiceBackend qudaWebBackEnd, const std::string& subModel,
                                                     const std::string& revision, const std::string& startStep,
                                                     const std::string& startSubModel, bool cleanCache) {
    // The fields are set by name because several neighbours share a type; a new setting has to be
    // added here as well as to both parameter lists, or it never reaches the receiver.
    VarnelLobbyTesterSettingsRequest request;
    request.sku = sku;
    request.subModel = subModel;
    request.revision = revision;
    request.sessionId = sessionId;
    request.startStep = startStep;
    request.startSubModel = startSubModel;
    request.cleanCache = cleanCache;
    request.offlineMode = offlineMode;
    request.vnWebBackend = vnWebBackend;
    request.qudaWebBackEnd = qudaWebBackEnd;
    Send(request);
}

bool TestingInterfaceVarnel::IsInVarnelTesterScene() const { return Scene::Active()->Name() == TESTER_SCENE; }

bool TestingInterfaceVarnel::IsInVarnelCelebrationScreen() { return Ask(VarnelCelebrationScreenStateRequest()); }

bool TestingInterfaceVarnel::IsVarnelSessionFinished() { return Ask(VarnelSessionFinishedStateRequest()); }

void TestingInterfaceVarnel::HandleLocalServerDebugRequest(const std::string& method, const std::string& parameter) {
    Send(LocalServerDebugRequest(method, parameter));
}

std::string TestingInterfaceVarnel::GetActiveFullscreenHandoverStep() {
    return StepNameIn(Send(DebugRequestActiveFullscreenHandoverStep()));
}

std::string TestingInterfaceVarnel::GetActiveHandoverNotificationStep() {
    return StepNameIn(Send(DebugRequestActiveHandoverNotificationStep()));
}

bool TestingInterfaceVarnel::HasActiveFullscreenHandover() { return Ask(DebugRequestHasActiveFullscreenHandover()); }

bool TestingInterfaceVarnel::HasActiveNoMoreSteps() { return Ask(DebugRequestHasActiveNoMoreSteps()); }

bool TestingInterfaceVarnel::IsDuzeActive() { return IsControlActive(HUB_CONTROL); }

bool TestingInterfaceVarnel::IsWaitingForStepCompletedResponse() {
    return Ask(DebugRequestIsWaitingForStepCompletedResponse());
}

void TestingInterfaceVarnel::ExitVarnelExperience() { Send(DebugRequestExitExperience()); }

bool TestingInterfaceVarnel::IsTroubleshooterModeActive() { return Ask(DebugRequestIsTroubleshooterActive()); }

bool TestingInterfaceVarnel::IsTroubleshooterButtonActive() { return Ask(DebugRequestIsTroubleshooterButtonActive()); }

// A timeline view may already be active while the loading screen still covers it, so both
// conditions are needed before building counts as begun.
bool TestingInterfaceVarnel::IsInBuildingState() { return IsTimelineViewActive() && !IsLoadingScreenActive(); }

bool TestingInterfaceVarnel::IsInLauncherState() { return Ask(LauncherStateRequest()); }

ILocalServerController* TestingInterfaceVarnel::GetLocalServerController() {
    // The caller receives the bare pointer without the handle, so it must check for null and gains
    // no ownership.
    return DebugRequestResult<Handle<ILocalServerController>>::In(Send(LocalServerDebugRequestInstance())).Get();
}

bool TestingInterfaceVarnel::IsTablet() const { return DisplayUtility::IsTablet(); }

bool TestingInterfaceVarnel::IsLandscape() const { return Engine::IsLandscape(CurrentOrientation()); }

bool TestingInterfaceVarnel::IsPortrait() const { return Engine::IsPortrait(CurrentOrientation()); }

} // namespace QudaPlatform
