#pragma once

#include <optional>

#include "services/tracking/TrackingContext.h"

// Video playback. Each event is sent with the player's context as its local one.
namespace QudaPlatform {

struct MediaPlayerContext {
    static constexpr auto Identifier = "iglu:com.snowplowanalytics.snowplow/media_player/jsonschema/2-0-0";
    double CurrentTime = 0;
    std::optional<double> Duration;
    bool Ended = false;
    std::optional<bool> Fullscreen;
    std::optional<bool> Livestream;
    TrackedText Label;
    std::optional<bool> Loop;
    TrackedText MediaType;
    std::optional<bool> Muted;
    bool Paused = false;
    std::optional<bool> PictureInPicture;
    std::optional<double> PlaybackRate;
    TrackedText PlayerType;
    TrackedText Quality;
    std::optional<int> Volume;
    DESCRIBE(MediaPlayerContext, (CurrentTime, Key("currentTime")), (Duration, Key("duration")), (Ended, Key("ended")),
             (Fullscreen, Key("fullscreen")), (Livestream, Key("livestream")), (Label, Key("label")),
             (Loop, Key("loop")), (MediaType, Key("mediaType")), (Muted, Key("muted")), (Paused, Key("paused")),
             (PictureInPicture, Key("pictureInPicture")), (PlaybackRate, Key("playbackRate")),
             (PlayerType, Key("playerType")), (Quality, Key("quality")), (Volume, Key("volume")))
};

struct ReadyEvent {
    static constexpr auto Identifier = "iglu:com.snowplowanalytics.snowplow.media/ready_event/jsonschema/1-0-0";
    DESCRIBE(ReadyEvent)
};

struct PlayEvent {
    static constexpr auto Identifier = "iglu:com.snowplowanalytics.snowplow.media/play_event/jsonschema/1-0-0";
    DESCRIBE(PlayEvent)
};

struct PauseEvent {
    static constexpr auto Identifier = "iglu:com.snowplowanalytics.snowplow.media/pause_event/jsonschema/1-0-0";
    DESCRIBE(PauseEvent)
};

struct BufferStartEvent {
    static constexpr auto Identifier = "iglu:com.snowplowanalytics.snowplow.media/buffer_start_event/jsonschema/1-0-0";
    DESCRIBE(BufferStartEvent)
};

struct BufferEndEvent {
    static constexpr auto Identifier = "iglu:com.snowplowanalytics.snowplow.media/buffer_end_event/jsonschema/1-0-0";
    DESCRIBE(BufferEndEvent)
};

struct SeekStartEvent {
    static constexpr auto Identifier = "iglu:com.snowplowanalytics.snowplow.media/seek_start_event/jsonschema/1-0-0";
    DESCRIBE(SeekStartEvent)
};

struct SeekEndEvent {
    static constexpr auto Identifier = "iglu:com.snowplowanalytics.snowplow.media/seek_end_event/jsonschema/1-0-0";
    DESCRIBE(SeekEndEvent)
};

struct EndEvent {
    static constexpr auto Identifier = "iglu:com.snowplowanalytics.snowplow.media/end_event/jsonschema/1-0-0";
    DESCRIBE(EndEvent)
};

struct ErrorEvent {
    static constexpr auto Identifier = "iglu:com.snowplowanalytics.snowplow.media/error_event/jsonschema/1-0-0";
    TrackedText ErrorCode;
    TrackedText ErrorName;
    TrackedText ErrorDescription;
    DESCRIBE(ErrorEvent, (ErrorCode, Key("errorCode")), (ErrorName, Key("errorName")),
             (ErrorDescription, Key("errorDescription")))
};

struct QualityChangeEvent {
    static constexpr auto Identifier =
        "iglu:com.snowplowanalytics.snowplow.media/quality_change_event/jsonschema/1-0-0";
    TrackedText PreviousQuality;
    TrackedText NewQuality;
    std::optional<std::int64_t> Bitrate;
    std::optional<int> FramesPerSecond;
    std::optional<bool> Automatic;
    DESCRIBE(QualityChangeEvent, (PreviousQuality, Key("previousQuality")), (NewQuality, Key("newQuality")),
             (Bitrate, Key("bitrate")), (FramesPerSecond, Key("framesPerSecond")), (Automatic, Key("automatic")))
};

struct VolumeChangeEvent {
    static constexpr auto Identifier = "iglu:com.snowplowanalytics.snowplow.media/volume_change_event/jsonschema/1-0-0";
    std::optional<int> PreviousVolume;
    int NewVolume = 0;
    DESCRIBE(VolumeChangeEvent, (PreviousVolume, Key("previousVolume")), (NewVolume, Key("newVolume")))
};

} // namespace QudaPlatform
