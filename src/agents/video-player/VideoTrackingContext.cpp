/*
 * Packs the record of one viewing into the tracking event for video playback, with each field
 * under a key of its own name.
 */
#include "agents/video-player/VideoTrackingContext.h"

#include "services/tracking/TrackingConstants.h"

namespace QudaPlatform {

TrackingCustomEventArgument TrackingEventFactory::VideoPlaybackEvent(const VideoTrackingContext& context) {
    // A missing error or playback start is sent as an empty JsonValue under its key, so the set of
    // keys is the same for each viewing.
    return TrackingCustomEventArgument(TrackingEventConstants::CUSTOM_VIDEO_PLAYBACK)
        .Set("TrackingId", context.TrackingId)
        .Set("Error", context.Error ? JsonValue(*context.Error) : JsonValue())
        .Set("Show", context.Show.ToString("o"))
        .Set("PlaybackStart", context.PlaybackStart ? JsonValue(context.PlaybackStart->ToString("o")) : JsonValue())
        .Set("Exit", context.Exit.ToString("o"))
        .Set("VideoLength", context.VideoLength)
        .Set("WatchDuration", context.WatchDuration)
        .Set("WatchDurationNormalized", context.WatchDurationNormalized);
}

} // namespace QudaPlatform
