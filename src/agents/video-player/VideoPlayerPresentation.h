#pragma once

#include <string>

#include "agents/video-player/VideoPlayerParts.h"
#include "engine/video/VideoOutputs.h"
#include "engine/video/VideoPlayer.h"
#include "framework/agents/Presentation.h"
#include "services/tracking/MediaEvents.h"
#include "ui-kit/Kit.h"
#include "ui-kit/components/WordsBacking.h"

namespace QudaPlatform {

/// In seconds.
struct VideoPlaybackStoppedEvent {
    double currentTime = 0;
    double duration = 0;
};

/// A video under an overlay of controls that comes and goes on a tap.
class VideoPlayerPresentation final : public Presentation, public virtual IPointerClickHandler {
public:
    static Ui::Node Template();

    Event<> PresentationHidden;
    Event<> PlaybackPlay;
    Event<> PlaybackPaused;
    Event<VideoPlaybackStoppedEvent> PlaybackStopped;
    /// In every frame, once a stall has lasted too long.
    Event<> PlaybackStalled;
    Event<> ExitButtonClicked;
    /// After the view has dealt with it.
    Event<VideoEventKind, VideoError> PlaybackEvent;
    Event<bool> SubtitleVisibilityChanged;
    Event<bool> AudioMutedChanged;
    Event<> BufferStarted;
    Event<> BufferEnded;
    Event<> MediaReady;
    Event<> MediaEnded;
    Event<ErrorEvent> MediaError;
    /// The control tracks these four, but this view has no occasion to raise them.
    Event<> SeekStarted;
    Event<> SeekEnded;
    Event<QualityChangeEvent> QualityChanged;
    Event<VolumeChangeEvent> VolumeChanged;

    /// Opens the video.
    void SetConfiguration(const VideoPlayerConfiguration& configuration);
    /// For the next video; an empty key sends no header.
    void SetWexaKey(const std::string& key);
    void SetAudioMuted(bool muted);
    void SetSubtitleVisibility(bool show);
    void SetLoadingSpinnerVisible(bool visible);
    void OnFailed();
    VideoPlayer* GetMediaPlayer() const { return _player; }
    float GetVideoLength() const { return static_cast<float>(_player->Duration()); }
    void StopVideo();

    /// Neither of the animated two calls back.
    void Show(Action<>) override { ShowImmediate(); }
    void Hide(Action<>) override { HideImmediate(); }
    void ShowImmediate() override { GetSceneObject()->SetActive(true); }
    void HideImmediate() override;

    void OnPointerClick(PointerEventData&) override;

private:
    static Ui::Node ProgressRow();

    void OnCreate() override;
    void OnLateUpdate() override;
    void PlacePlaybackButton();
    void OnEnable() override;
    void OnDisable() override;

    void OnPlaybackEvent(VideoPlayer*, VideoEventKind kind, VideoError error);
    void OnFirstFrameReady();
    void OnFinishedPlaying();
    void OnPlaybackButton();
    void StopPlayback();
    void ChooseTracks();
    bool HasSubtitles() const;

    void ShowCover(Texture* cover);
    void SetPlaybackProgress(float progress);
    void UpdatePlaybackButtonIcon();
    void EnableOverlay(bool enable, bool immediate);
    void ActivateOverlay(bool active);

    void OnBeginScrub();
    void OnScrub(Vector2 screenPoint);
    void OnEndScrub(Vector2 screenPoint);
    float FractionAt(Vector2 screenPoint) const;
    void ResizeProgressBar(float from, float to);

    Handle<VideoPlayer> _player;
    Handle<Image> _backdrop;
    Handle<VideoImage> _picture;
    Handle<RawImage> _cover;
    Handle<VideoSubtitles> _subtitles;
    Handle<Text> _subtitleText;
    Handle<RectTransform> _subtitleBacking;
    Handle<RectTransform> _subtitleRoom;
    WordsBacking _subtitleFit;
    Handle<Text> _name;
    Handle<SceneObject> _spinner;
    Handle<SceneObject> _darkening;
    Handle<RectTransform> _playback;
    /// Until the player's rectangle, the screen, or what a notice holds of its top, changes again.
    bool _isPlaybackPlaced = false;
    Handle<ConfigurableButton> _playbackButton;
    Handle<ConfigurableButton> _subtitleButton;
    Handle<ConfigurableButton> _audioButton;
    Handle<ConfigurableButton> _closeButton;
    Handle<RectTransform> _topRight;
    Handle<SceneObject> _progressContainer;
    std::vector<Handle<SceneObject>> _progressPaddings;
    Handle<StylizedPanel> _progressBar;
    Handle<StylizedPanel> _progressFill;
    Handle<DragHandle> _dragHandle;
    std::vector<Handle<CanvasGroup>> _overlayGroups;

    VideoPlayerConfiguration _configuration;
    float _stallTime = 0;
    /// The film could not be loaded or read: nothing comes any more, so neither the spinner nor the play button shows.
    bool _hasFailed = false;
    // Where the overlay is going: shown or hidden once its fade ends.
    bool _overlayWanted = false;
    bool _wasPausedBeforeDrag = false;
    Sequence _overlaySequence;
    Tween _progressBarResize;
    /// From the user's play until their pause, or the stop.
    std::optional<HighRefreshRateHold> _fullRate;
};

} // namespace QudaPlatform
