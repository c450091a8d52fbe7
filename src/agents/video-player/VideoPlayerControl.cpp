/*
 * Connects the video view to its parent, the stored settings and the analytics. Show applies the
 * stored sound and subtitle choices and opens the film; from then on the view's events, bound in
 * Construct, are raised to the parent, tracked, or both. One viewing record is filled in along the
 * way and raised when the film is stopped or meets an error. The cover loaded for a film is held
 * here and released on the next Open, on Hide or on disposal.
 */
#include "agents/video-player/VideoPlayerPresentation.h"
#include "agents/video-player/VideoTrackingContext.h"
#include "content/assets/TextureAsset.h"
#include "content/host-services/IQudaWexaService.h"
#include "engine/core/Log.h"
#include "engine/storage/Settings.h"
#include "framework/agents/AgentFactory.h"
#include "services/tracking/TrackingService.h"

namespace QudaPlatform {
namespace {

/// The services, and the user's stored choices of sound and subtitles.
class VideoPlayerAbstraction final : public Abstraction {
public:
    VideoPlayerAbstraction(IPlatformAppSettingsController* settings, IQudaWexaService* wexaService,
                           ITrackingService* trackingService)
        : WexaService(wexaService), TrackingService(trackingService), _settings(settings) {}

    /// Either may be null.
    const Ref<IQudaWexaService> WexaService;
    const Ref<ITrackingService> TrackingService;

    // The setting holds whether sound is on, so it is inverted here and again in SetMuteVideo: a
    // stored true reads as not muted, and muting stores false.
    bool IsVideoMuted() const { return !_settings->GetVideoAudioStatus(); }
    bool IsSubtitlesEnabled() const { return _settings->GetVideoSubtitlesStatus(); }

    void SetMuteVideo(bool mute) {
        _settings->SetVideoAudioStatus(!mute);
        _settings->Save();
    }

    void SetSubtitlesEnabled(bool enabled) {
        _settings->SetVideoSubtitlesStatus(enabled);
        _settings->Save();
    }

private:
    Ref<IPlatformAppSettingsController> _settings;
};

/// Turns what the view reports into events for the parent, and into analytics.
class VideoPlayerControl final : public Control<VideoPlayerPresentation, VideoPlayerAbstraction>,
                                 public virtual IVideoPlayerControl {
public:
    using Control::Control;

    void Show(std::optional<VideoPlayerConfiguration> configuration, Action<> onComplete) override {
        // Both calls come back through the view's change events and save the value just read, so
        // the stored choice stays as it was. They come before the checks below, so they apply even
        // when the configuration is refused.
        SetVideoMuted(Abstraction->IsVideoMuted());
        SetSubtitlesVisible(Abstraction->IsSubtitlesEnabled());
        if (!configuration) return Fail(VideoPlayerGenericError("No configuration passed"));
        if (configuration->ContentPath.empty())
            return Fail(VideoPlayerGenericError("No content specified in the configuration"));

        Open(std::move(*configuration));
        // A fresh record, so that start time, length and error of the previous film do not leak
        // into this one. The name is read from _configuration because the parameter has been moved
        // from.
        _viewing = {.TrackingId = _configuration->ContentName, .Show = DateTime::UtcNow()};
        if (!_configuration->AnimateIn) onComplete();
    }

    // This stops playback without raising PlaybackStopped, so no viewing is reported from here; a
    // caller that wants the report calls Stop first.
    void Hide(Action<> onComplete) override {
        ReleaseCover();
        Presentation->HideImmediate();
        if (!_configuration || !_configuration->AnimateIn) onComplete();
    }

    void OnPlay(bool notify) override {
        // Only the first play counts as the start; resuming after a pause leaves it alone.
        if (!_viewing.PlaybackStart) _viewing.PlaybackStart = DateTime::UtcNow();
        // With notify false the play is still tracked, but the parent is not told.
        if (notify) Raise(VideoPlaybackStartedEventArgument());
        Track(PlayEvent());
    }

    void OnPause(bool notify) override {
        if (notify) Raise(VideoPlaybackPausedEventArgument());
        Track(PauseEvent());
    }

    // The view raises PlaybackStopped before it halts and rewinds the player, so OnStopped gets
    // the time reached. Without a loaded video it raises nothing, and no viewing is reported.
    void Stop() override { Presentation->StopVideo(); }
    void SetSubtitlesVisible(bool enabled) override { Presentation->SetSubtitleVisibility(enabled); }
    void SetVideoMuted(bool muted) override { Presentation->SetAudioMuted(muted); }
    bool IsPlaying() const override { return Presentation->GetMediaPlayer()->IsPlaying(); }

private:
    void Construct() override {
        Control::Construct();
        VideoPlayerPresentation& view = *Presentation;
        view.PlaybackPlay += Bind(this, [this] { OnPlay(true); });
        view.PlaybackPaused += Bind(this, [this] { OnPause(true); });
        view.PlaybackEvent += Bind(this, &VideoPlayerControl::OnPlaybackEvent);
        view.PlaybackStopped += Bind(this, &VideoPlayerControl::OnStopped);
        // The view raises this once per stall, after counting 15 seconds of it.
        view.PlaybackStalled += Bind(this, [this] { Fail(VideoPlayerBufferingTimeoutException()); });
        view.ExitButtonClicked += Bind(this, [this] { Raise(VideoClosedEventArgument()); });
        // Bound to the abstraction directly, so a change from the button and one from
        // SetVideoMuted are both saved at once.
        view.AudioMutedChanged += Bind(Abstraction, &VideoPlayerAbstraction::SetMuteVideo);
        view.SubtitleVisibilityChanged += Bind(Abstraction, &VideoPlayerAbstraction::SetSubtitlesEnabled);
        view.MediaReady += Bind(this, [this] { Track(ReadyEvent()); });
        view.MediaEnded += Bind(this, [this] { Track(EndEvent()); });
        view.BufferStarted += Bind(this, [this] { Track(BufferStartEvent()); });
        view.BufferEnded += Bind(this, [this] { Track(BufferEndEvent()); });
        view.SeekStarted += Bind(this, [this] { Track(SeekStartEvent()); });
        view.SeekEnded += Bind(this, [this] { Track(SeekEndEvent()); });
        // These three events bring their own tracking context, so they go to Track as they are.
        view.QualityChanged += Bind(this, &VideoPlayerControl::Track);
        view.VolumeChanged += Bind(this, &VideoPlayerControl::Track);
        view.MediaError += Bind(this, &VideoPlayerControl::Track);
    }

    void OnDispose() override { ReleaseCover(); }

    void Open(VideoPlayerConfiguration configuration) {
        IQudaWexaService* tokens = Abstraction->WexaService;
        // The key must be set before SetConfiguration, which opens the media with the request
        // headers the player has by then. Without a token service the key is empty and the view
        // sends no such header.
        Presentation->SetWexaKey(tokens ? tokens->GetWexaToken(configuration.ContentPath, ServiceBackend::NONE) : "");
        ReleaseCover();
        // A cover supplied by the caller wins over the URL, and it is never put in _cover, so
        // ReleaseCover does not unload what the caller owns.
        if (!configuration.CoverAsset && !configuration.CoverUrl.empty()) {
            AssetArgs args;
            args.FullUrl = configuration.CoverUrl;
            configuration.CoverAsset = _cover = Make<TextureAsset>(std::move(args));
            _cover->LoadTextureFromCache(true);
        }
        // Stored before the view gets it: SetConfiguration opens the media, and the handlers of
        // its playback events read _configuration without checking it.
        _configuration = std::move(configuration);
        Presentation->SetConfiguration(*_configuration);
    }

    void ReleaseCover() {
        // The field is emptied first, so a second call, such as disposal after Hide, does nothing.
        if (const Ref<TextureAsset> cover = std::exchange(_cover, nullptr)) cover->UnloadResources();
    }

    void Fail(auto error) { Raise(VideoPlaybackErrorEventArgument(std::move(error))); }

    void ReportViewing() {
        _viewing.Exit = DateTime::UtcNow();
        Raise(TrackingEventFactory::VideoPlaybackEvent(_viewing));
    }

    void OnStopped(VideoPlaybackStoppedEvent stop) {
        _viewing.WatchDuration = static_cast<float>(stop.currentTime);
        // Stopping at 30 of 120 seconds gives 0.25; a duration of zero gives 0 instead of a
        // division by zero.
        _viewing.WatchDurationNormalized = stop.duration > 0 ? static_cast<float>(stop.currentTime / stop.duration) : 0;
        ReportViewing();
    }

    void OnPlaybackEvent(VideoEventKind kind, VideoError error) {
        // The viewing is raised before the failure, so the parent has the record, with the error's
        // name in it, by the time it hears of the error. Errors other than the two below go on to
        // the switch, where the kind Error makes them a generic failure.
        if (error != VideoError::None) {
            _viewing.Error = EnumName(error);
            ReportViewing();
        }
        if (error == VideoError::LoadFailed) return Fail(VideoPlayerLoadFailException(_configuration->ContentPath));
        if (error == VideoError::DecodeFailed) return Fail(VideoPlayerDecodeFailException());

        using enum VideoEventKind;
        constexpr auto UNHANDLED = "VIDEOPLAYER - Unhandled event: {0}";
        switch (kind) {
        // The length is taken once the first frame is there; a film that fails earlier is reported
        // without it.
        case FirstFrameReady: _viewing.VideoLength = Presentation->GetVideoLength(); return;
        case FinishedPlaying:
            // The view has already rewound and restarted a looping film by now, so this only
            // informs the parent.
            if (_configuration->Loop) return Raise(VideoPlaybackLoopedEventArgument());
            return Raise(VideoPlaybackCompletedEventArgument());
        case Error: return Fail(VideoPlayerGenericError("Unknown error with code: " + EnumName(error)));
        case StartedSeeking: return Track(SeekStartEvent());
        case FinishedSeeking: return Track(SeekEndEvent());
        case Stalled: return Log::Info(Format(UNHANDLED, "Stalled"));
        case Unstalled: return Log::Info(Format(UNHANDLED, "Unstalled"));
        case Unpaused: return Log::Info(Format(UNHANDLED, "Unpaused"));
        }
    }

    void Track(TrackingContext mediaEvent) {
        // Returns before the player is required, so without a tracking service nothing is read
        // from it.
        if (!Abstraction->TrackingService) return;
        const VideoPlayer& player = Require(Presentation->GetMediaPlayer());
        // A snapshot of the player at the moment of the event. Ended needs both a halted player
        // and a time at or past the duration, so a pause at 30 of 120 seconds is not an end.
        // Volume becomes a whole percentage, 0.5 giving 50, and the label stays empty until a film
        // has been opened.
        const MediaPlayerContext context{.CurrentTime = player.CurrentTime(),
                                         .Duration = player.Duration(),
                                         .Ended = !player.IsPlaying() && player.CurrentTime() >= player.Duration(),
                                         .Label =
                                             _configuration ? TrackedText(_configuration->ContentName) : std::nullopt,
                                         .Loop = player.Loop,
                                         .MediaType = "video",
                                         .Muted = player.Muted,
                                         .Paused = player.IsPaused(),
                                         .PlaybackRate = player.PlaybackRate,
                                         .PlayerType = Settings::GetString("video.playerType"),
                                         .Volume = static_cast<int>(player.Volume * 100)};
        Abstraction->TrackingService->TrackEvent(std::move(mediaEvent), context);
    }

    std::optional<VideoPlayerConfiguration> _configuration;
    /// Only one that this control has loaded.
    Ref<TextureAsset> _cover;
    VideoTrackingContext _viewing;
};

const AgentKind<IVideoPlayerControl, CreateVideoPlayerOptions> KIND([](AgentFactory& factory, auto& request) {
    auto* view = factory.View<VideoPlayerPresentation>(request, request.Options.UseNaturalScale);
    const auto data = Make<VideoPlayerAbstraction>(request.Options.SettingsController, factory.WexaService,
                                                   factory.Get<ITrackingService>());
    return Make<VideoPlayerControl>(view, data, request.Parent);
});

} // namespace

} // namespace QudaPlatform
