#pragma once

#include "engine/core/Event.h"
#include "services/events/PlatformEvents.h"

#include <string>
#include <vector>

namespace Engine {
class JsonValue;
}

namespace QudaPlatform {

class TrackingContext;
struct TrackingEvent;

/// What a running experience tells its host. The host subscribes on the manager, which lends the experience a copy.
struct HostHandlers {
    Event<const std::string&> TrackStateAction;
    Event<const std::string&, const JsonValue&> TrackCustomAction;
    Event<const std::string&, const JsonValue&, const std::vector<TrackingContext>&> TrackCustomActionWithContexts;
    Event<const TrackingEvent&> TrackEvent;
    /// The flag of these two says "at once".
    Event<bool, ProgressIndicatorType> ShowLoadingScreenEvent;
    Event<bool> HideLoadingScreenEvent;
    Event<float> LoadingProgressEvent;
    Event<const std::string&> LoadingScreenProductIdEvent;
    /// Title, description and popup id.
    Event<const std::string&, const std::string&, const std::string&> RaiseLoadingErrorEvent;

    /// Adds, or removes, the handlers that the other has now.
    void Attach(const HostHandlers& other) {
        Pair(other, [](auto& own, const auto& theirs) { own += theirs; });
    }
    void Detach(const HostHandlers& other) {
        Pair(other, [](auto& own, const auto& theirs) { own -= theirs; });
    }

private:
    void Pair(const HostHandlers& other, auto combine) {
        combine(TrackStateAction, other.TrackStateAction);
        combine(TrackCustomAction, other.TrackCustomAction);
        combine(TrackCustomActionWithContexts, other.TrackCustomActionWithContexts);
        combine(TrackEvent, other.TrackEvent);
        combine(ShowLoadingScreenEvent, other.ShowLoadingScreenEvent);
        combine(HideLoadingScreenEvent, other.HideLoadingScreenEvent);
        combine(LoadingProgressEvent, other.LoadingProgressEvent);
        combine(LoadingScreenProductIdEvent, other.LoadingScreenProductIdEvent);
        combine(RaiseLoadingErrorEvent, other.RaiseLoadingErrorEvent);
    }
};

} // namespace QudaPlatform
