#pragma once

#include "engine/text/DateTime.h"
#include "services/tracking/TrackingEventFactory.h"

namespace QudaPlatform {

/// One viewing of a video. Lengths are in seconds.
struct VideoTrackingContext {
    std::string TrackingId;
    std::optional<std::string> Error;
    DateTime Show;
    std::optional<DateTime> PlaybackStart;
    DateTime Exit;
    float VideoLength = 0;
    float WatchDuration = 0;
    float WatchDurationNormalized = 0;
};

namespace TrackingEventFactory {
TrackingCustomEventArgument VideoPlaybackEvent(const VideoTrackingContext& context);
}

} // namespace QudaPlatform
