#pragma once

#include "engine/core/Describe.h"
#include "engine/core/Event.h"
#include "engine/media/Media.h"
#include "engine/net/Http.h"
#include "engine/scene/Component.h"

#include <deque>
#include <memory>
#include <optional>

namespace Engine {

class AudioClip;
class Texture2D;
class VideoDecoder;
class Voice;
class WebRequest;

enum class MediaPathKind {
    AbsolutePathOrUrl,
    RelativeToStreamingAssetsFolder,
    RelativeToDataFolder,
    RelativeToPersistentDataFolder,
};

enum class VideoEventKind {
    FirstFrameReady,
    FinishedPlaying,
    Error,
    Stalled,
    Unstalled,
    StartedSeeking,
    FinishedSeeking,
    /// Playback went on after a `Pause`.
    Unpaused,
};

enum class VideoError { None = 0, LoadFailed = 100, DecodeFailed = 200 };

DESCRIBE_ENUM(VideoError, None, LoadFailed, DecodeFailed)

/// Plays a video into a texture, in unscaled time and while it is enabled. The file is fetched whole before it starts.
class VideoPlayer final : public Component {
public:
    /// Raised once a frame for what has happened, never from inside one of the calls below.
    Event<VideoPlayer*, VideoEventKind, VideoError> PlaybackEvent;
    /// Sent by the next `OpenMedia`.
    HttpHeaders RequestHeaders;
    bool Loop = false;
    bool Muted = false;
    float Volume = 1;
    float PlaybackRate = 1;

    VideoPlayer();
    ~VideoPlayer() override;

    /// Closes what was open. `FirstFrameReady` or `Error` follows.
    void OpenMedia(MediaPathKind kind, const std::string& path, bool autoPlay);
    void CloseMedia();

    /// While the media is still opening, these say how it starts.
    void Play();
    void Pause();
    /// Pauses, without an `Unpaused` to follow.
    void Stop();
    void Rewind(bool pause);
    void Seek(double seconds);

    bool IsOpen() const { return _decoder != nullptr; }
    bool IsPlaying() const { return IsOpen() && _wantsToPlay; }
    bool IsPaused() const { return IsOpen() && !_wantsToPlay && !_isFinished; }
    bool IsSeeking() const { return _isSeeking; }
    bool IsFinished() const { return _isFinished; }
    /// The download has made no progress for some seconds.
    bool IsStalled() const { return _isStalled; }
    bool HasVideo() const { return _picture != nullptr; }
    double CurrentTime() const { return _time; }
    double Duration() const;

    /// Null until the first frame.
    Texture2D* Picture() const { return _picture; }
    /// What the active text track says now.
    std::string SubtitleText() const;

    std::vector<MediaTrack> AudioTracks() const;
    std::vector<MediaTrack> TextTracks() const;
    /// Indices into the lists. At first the first audio track is active, and no text track.
    std::optional<int> ActiveAudioTrack() const { return _audioTrack; }
    std::optional<int> ActiveTextTrack() const { return _textTrack; }
    void SetActiveAudioTrack(int track);
    void SetActiveTextTrack(int track);

private:
    void OnEnable() override;
    void OnDisable() override;
    void Teardown() override;

    void Tick();
    void FollowDownload();
    void SetStalled(bool isStalled);
    void Start(Bytes file);
    void AdvanceTime();
    void ShowPicture();
    void FollowWithSound();
    void Fail(VideoError error);
    void Report(VideoEventKind kind, VideoError error = VideoError::None) { _pendingEvents.emplace_back(kind, error); }

    Ref<WebRequest> _download;
    float _downloadProgress = 0;
    float _secondsWithoutProgress = 0;
    std::unique_ptr<VideoDecoder> _decoder;
    Ref<Texture2D> _picture;
    std::unique_ptr<Voice> _voice;
    std::vector<SubtitleCue> _cues;
    std::optional<int> _audioTrack;
    std::optional<int> _textTrack;
    /// The track that `_voice` plays, and its length.
    std::optional<int> _voiceTrack;
    float _voiceLength = 0;
    std::deque<std::pair<VideoEventKind, VideoError>> _pendingEvents;
    double _time = 0;
    bool _wantsToPlay = false;
    bool _wasPaused = false;
    bool _isSeeking = false;
    bool _isFinished = false;
    bool _isStalled = false;
};

} // namespace Engine
