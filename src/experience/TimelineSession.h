#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/text/DateTime.h"
#include "services/tracking/TrackingEventFactory.h"

#include <optional>
#include <string>

namespace QudaPlatform {

class TimelineStep;

enum class ExitType { NotDetermined, BackgroundIdle, ForegroundIdle, AppClosed, ManualExit };
DESCRIBE_ENUM(ExitType, NotDetermined, BackgroundIdle, ForegroundIdle, AppClosed, ManualExit)

/// Where and when one stretch of building began and ended. The members are named as they are stored.
struct TimelineSessionRecord {
    std::string SKUId;
    std::string SubModel;
    std::optional<std::string> SubModelVxid;
    std::string PathName;
    std::string StartStepId;
    /// -1 until there is a first step.
    int StartStepIndex = -1;
    std::string ExitStepId;
    int ExitStepIndex = 0;
    int TotalStepsInTimeline = 0;
    float StartBatteryLevel = 0;
    float ExitBatteryLevel = 0;
    QudaPlatform::ExitType ExitType = ExitType::NotDetermined;
    DateTime StartTime;
    DateTime EndTime;
    std::optional<std::string> AppSession;
    DateTime LastTouch;

    DESCRIBE(TimelineSessionRecord, SKUId, SubModel, SubModelVxid, PathName, StartStepId, StartStepIndex, ExitStepId,
             ExitStepIndex, TotalStepsInTimeline, StartBatteryLevel, ExitBatteryLevel, ExitType, StartTime, EndTime,
             AppSession, LastTouch)
};

namespace TrackingEventFactory {
TrackingCustomEventArgument TimelineSessionExitEvent(const TimelineSessionRecord& record);
}

/// Tells a session of the user's input, and of the app going to the background and back.
class TimelineSessionAppEvents final : public Component, public virtual IDisposable {
public:
    Event<bool> OnAppPause;
    Event<> ReceivedInput;

    void Dispose() override;

protected:
    void OnUpdate() override;
    void OnPause(bool paused) override { OnAppPause(paused); }
};

using IAppEvents = TimelineSessionAppEvents;

/// Keeps the record of a paused session, in case the app never comes back.
struct PlayerPrefsTimelineSessionPersistence {
    static void Save(const TimelineSessionRecord& record);
    /// Nothing when there is no record, or an unreadable one.
    static std::optional<TimelineSessionRecord> TryLoad();
    static void Clear();
};

/// One stretch of building on one path. It ends when the user leaves, and also each time that they have been idle.
class TimelineSession final : public Object {
public:
    struct Factory {
        /// The step may be null.
        static Ref<TimelineSession> StartTracking(std::string skuId, std::string subModel, std::string subModelVxid,
                                                  std::string pathName, const TimelineStep* startStep);
        static Ref<TimelineSession> Create(TimelineSessionRecord record);
        /// The event of a session that was cut short by the app being closed. It is given only once.
        static std::optional<TrackingCustomEventArgument> TryLoadPreviousBuildContextEvent();
    };

    static inline int ForegroundTimeoutInSeconds = 600;
    static inline int BackgroundTimeoutInSeconds = 300;

    TimelineSession(IAppEvents* appEvents, TimelineSessionRecord record)
        : _appEvents(appEvents), _record(std::move(record)) {}

    Event<const TimelineSessionRecord&> OnSKUExit;

    void Start();
    void Stop();
    void SetStepInfo(const TimelineStep& step);
    void SetTotalStepCount(int count) { _record.TotalStepsInTimeline = count; }
    void ManualExit();
    void OnBackgroundTimeExceeded() { InvokeSKUExit(ExitType::BackgroundIdle); }
    void OnForegroundTimeExceeded() { InvokeSKUExit(ExitType::ForegroundIdle); }

private:
    void Construct() override;
    double IdleSeconds() const;
    void Touch();
    void UpdateTouch();
    void OnAppPause(bool paused);
    void SaveSession();
    void ResumeSession();
    void InvokeSKUExit(ExitType exitType);

    Handle<IAppEvents> _appEvents;
    TimelineSessionRecord _record;
};

} // namespace QudaPlatform
