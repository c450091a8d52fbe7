/*
 * Follows one building session in a record and turns that record into a tracking event. Input and
 * pause signals come from a shared scene component: input renews the time of the last touch, a
 * pause writes the record to the preferences, and a resume deletes it again. A record that is
 * still stored therefore belongs to a run that never came back from its pause, and the factory
 * turns it into an exit event. That has to be read before a new session pauses or resumes, since
 * there is only one storage key. A manual exit hands the record straight to the exit handlers.
 */
#include "experience/TimelineSession.h"

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Guid.h"
#include "services/settings/PlayerPrefsSerializer.h"
#include "services/tracking/TrackingConstants.h"
#include "timeline/data/TimelineStep.h"

namespace QudaPlatform {
namespace {

using Persistence = PlayerPrefsTimelineSessionPersistence;

constexpr auto STORAGE_KEY = "Quda_BuildSession";
/// A pause this close to the foreground timeout is taken for the screen going to sleep.
constexpr double SLEEP_TOLERANCE_SECONDS = 9;

// Made on the first call and then fixed until the process ends, so all sessions of one app run
// share it.
const std::string& AppSessionId() {
    static const std::string id = Guid::NewGuid().ToString();
    return id;
}

// Gives a whole percentage, so 0.834 becomes 83. In the default rounding mode a half goes to the
// even neighbour: 0.125 becomes 12.
float Percent(float level) { return std::nearbyint(level * 100); }

} // namespace

TrackingCustomEventArgument TrackingEventFactory::TimelineSessionExitEvent(const TimelineSessionRecord& record) {
    using namespace TrackingArgumentConstants;
    TrackingCustomEventArgument event(TrackingEventConstants::CUSTOM_TIMELINE_SESSION);
    event.Set(ExitTypeIdentifier, EnumName(record.ExitType))
        .Set(BatteryLevelStartIdentifier, Percent(record.StartBatteryLevel))
        .Set(BatteryLevelEndIdentifier, Percent(record.ExitBatteryLevel))
        .Set(SkuIdentifier, record.SKUId)
        .Set(SubModelIdentifier, record.SubModel)
        .Set(SubModelVxid, Json::ToValue(record.SubModelVxid))
        .Set(PathIdentifier, record.PathName)
        .Set(StartStepIdentifier, record.StartStepId)
        .Set(StartStepIndex, record.StartStepIndex)
        .Set(EndStepIdentifier, record.ExitStepId)
        .Set(EndStepIndex, record.ExitStepIndex)
        .Set(StepCountIdentifier, record.TotalStepsInTimeline)
        .Set(StartTimeIdentifier, record.StartTime.ToString("o"))
        .Set(EndTimeIdentifier, record.EndTime.ToString("o"))
        .Set(AppSessionIdentifier, Json::ToValue(record.AppSession));
    return event;
}

void TimelineSessionAppEvents::Dispose() {
    if (!IsDestroyed()) GetSceneObject()->Destroy();
}

// Runs each frame, so a key held down keeps renewing the touch.
void TimelineSessionAppEvents::OnUpdate() {
    if (Input::AnyKey()) ReceivedInput();
}

void Persistence::Save(const TimelineSessionRecord& record) { PlayerPrefsSerializer::Save(STORAGE_KEY, record); }

std::optional<TimelineSessionRecord> Persistence::TryLoad() {
    if (Preferences::GetString(STORAGE_KEY).empty()) return std::nullopt;
    return PlayerPrefsSerializer::Load<TimelineSessionRecord>(STORAGE_KEY);
}

void Persistence::Clear() { Preferences::DeleteKey(STORAGE_KEY); }

Ref<TimelineSession> TimelineSession::Factory::StartTracking(std::string skuId, std::string subModel,
                                                             std::string subModelVxid, std::string pathName,
                                                             const TimelineStep* startStep) {
    // Start and end share one time and one battery level, so a session that ends before any step
    // has a length of zero. The last touch is set later, when the session starts.
    const DateTime now = DateTime::UtcNow();
    const float batteryLevel = Device::Facts().BatteryLevel;
    return Create({
        .SKUId = std::move(skuId),
        .SubModel = std::move(subModel),
        .SubModelVxid = std::move(subModelVxid),
        .PathName = std::move(pathName),
        .StartStepId = startStep ? startStep->Id() : "",
        .StartStepIndex = startStep ? startStep->IndexInCurrentTimeline() : 0,
        .StartBatteryLevel = batteryLevel,
        .ExitBatteryLevel = batteryLevel,
        .StartTime = now,
        .EndTime = now,
        .AppSession = AppSessionId(),
    });
}

Ref<TimelineSession> TimelineSession::Factory::Create(TimelineSessionRecord record) {
    // All sessions listen to this one component. It is made on first use, and again once the
    // handle has become empty.
    static Handle<IAppEvents> appEvents;
    if (!appEvents) appEvents = SceneObject::Create("BuildSessionAppEvents")->AddComponent<TimelineSessionAppEvents>();
    return Make<TimelineSession>(appEvents, std::move(record));
}

std::optional<TrackingCustomEventArgument> TimelineSession::Factory::TryLoadPreviousBuildContextEvent() {
    const std::optional<TimelineSessionRecord> record = Persistence::TryLoad();
    // Cleared whether or not a record was found, so the same session is not reported twice.
    Persistence::Clear();
    if (!record) return std::nullopt;
    return TrackingEventFactory::TimelineSessionExitEvent(*record);
}

void TimelineSession::Construct() {
    // The screen may sleep before the foreground limit is reached, so the shorter time counts: a
    // limit of 300 with a sleep timeout of 120 becomes 120. Values below 1 are no duration and
    // leave the limit alone.
    if (const int sleepTimeout = Screen::GetSleepTimeout(); sleepTimeout >= 1)
        ForegroundTimeoutInSeconds = std::min(ForegroundTimeoutInSeconds, sleepTimeout);
    Start();
}

void TimelineSession::Start() {
    _appEvents->OnAppPause += Bind(this, &TimelineSession::OnAppPause);
    _appEvents->ReceivedInput += Bind(this, &TimelineSession::Touch);
    // Not Touch, which would first measure idle time from a last touch that this run has not set
    // yet.
    UpdateTouch();
}

void TimelineSession::Stop() {
    if (!_appEvents) return;
    _appEvents->OnAppPause.RemoveAllOf(this);
    _appEvents->ReceivedInput.RemoveAllOf(this);
}

void TimelineSession::SetStepInfo(const TimelineStep& step) {
    // Falls back from the id to the name, and then to the literal text "null", so the record never
    // gets an empty step id here.
    const std::string id = !step.Id().empty() ? step.Id() : !step.Name().empty() ? step.Name() : "null";
    if (_record.StartStepIndex == -1) {
        _record.StartStepId = id;
        _record.StartStepIndex = step.IndexInCurrentTimeline();
    }
    // Overwritten at every step, so the record always names the latest step as its exit.
    _record.ExitStepId = id;
    _record.ExitStepIndex = step.IndexInCurrentTimeline();
    _record.EndTime = DateTime::UtcNow();
    Touch();
}

void TimelineSession::ManualExit() {
    // Unsubscribed first, so that a later pause cannot store the finished session again.
    Stop();
    InvokeSKUExit(ExitType::ManualExit);
}

double TimelineSession::IdleSeconds() const { return TotalSeconds(DateTime::UtcNow() - _record.LastTouch); }

void TimelineSession::Touch() {
    // The idle time has to be checked before the touch is renewed; the other way round it would
    // always be close to zero.
    if (IdleSeconds() >= ForegroundTimeoutInSeconds) OnForegroundTimeExceeded();
    UpdateTouch();
}

void TimelineSession::UpdateTouch() {
    _record.ExitBatteryLevel = Device::Facts().BatteryLevel;
    _record.LastTouch = DateTime::UtcNow();
}

void TimelineSession::OnAppPause(bool paused) {
    Log::Info(Format("OnAppPause: {0}", paused));
    if (paused)
        SaveSession();
    else
        ResumeSession();
}

// Stores the record with the exit type that holds if the app never resumes. The last touch stays
// as it is, so the resume can count the time spent in the background.
void TimelineSession::SaveSession() {
    _record.EndTime = DateTime::UtcNow();
    // With a timeout of 120, a pause after 112 idle seconds is 8 away and counts as falling
    // asleep; one after 100 is 20 away and counts as the app being closed.
    const bool fellAsleep = std::abs(ForegroundTimeoutInSeconds - IdleSeconds()) <= SLEEP_TOLERANCE_SECONDS;
    _record.ExitType = fellAsleep ? ExitType::ForegroundIdle : ExitType::AppClosed;
    Persistence::Save(_record);
}

void TimelineSession::ResumeSession() {
    // Measured from the last touch before the pause, so idle time in the foreground counts too.
    if (IdleSeconds() >= BackgroundTimeoutInSeconds) OnBackgroundTimeExceeded();
    // The app came back, so the stored exit did not happen and must not be reported at the next
    // start.
    Persistence::Clear();
    UpdateTouch();
}

void TimelineSession::InvokeSKUExit(ExitType exitType) {
    _record.ExitType = exitType;
    OnSKUExit(_record);
}

} // namespace QudaPlatform
