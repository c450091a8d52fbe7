#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/math/Color.h"
#include "framework/agents/IControl.h"
#include "services/settings/PlatformAppSettingsController.h"
#include "services/theming/FranchiseManager.h"

namespace QudaPlatform {

class TextureAsset;

enum class VideoMediaPathType {
    AbsolutePathOrURL,
    RelativeToProjectFolder,
    RelativeToStreamingAssetsFolder,
    RelativeToDataFolder,
    RelativeToPersistentDataFolder,
};

struct VideoPlayerLoadingSpinnerColors {
    Color Brick01 = Color::FromHex(0x096EF2);
    Color Brick02 = Color::FromHex(0xFADB00);
    Color Brick03 = Color::FromHex(0xE40408);
};

/// What to play, and how.
struct VideoPlayerConfiguration {
    std::string ContentPath;
    /// Also names the video in analytics.
    std::string ContentName;
    bool ShowName = false;
    /// Shown until the first frame. Without one, `CoverUrl` is looked up in the disk cache.
    Ref<TextureAsset> CoverAsset;
    std::string CoverUrl;
    VideoMediaPathType MediaPathType = VideoMediaPathType::AbsolutePathOrURL;
    bool AutoPlay = true;
    bool Loop = false;
    /// For subtitles and sound, before the experience's own.
    std::string Locale;
    bool AspectFill = true;
    /// With this, showing and hiding never call back.
    bool AnimateIn = true;
    Color BackgroundColor = Color::Black;
    Color ProgressBarColor = Color::FromHex(0xFCD901);
    Color SubtitleColor = Color::White;
    VideoPlayerLoadingSpinnerColors LoadingSpinnerColors;
    bool ShowMuteButton = true;
    bool ShowCloseButton = true;
    bool ShowSubtitleButton = true;
    bool ShowProgressBar = true;
    bool VideoCanBePaused = true;
    /// Leaves room for the step buttons, and has no close button.
    bool InStep = false;
    bool EnableOverlay = true;
};

struct VideoPlayerGenericError : Exception {
    explicit VideoPlayerGenericError(std::string error) : Exception(error), Error(std::move(error)) {}
    std::string Error;
};

struct VideoPlayerLoadFailException : VideoPlayerGenericError {
    explicit VideoPlayerLoadFailException(std::string path)
        : VideoPlayerGenericError("Failed to load content with path: " + path), ContentPath(std::move(path)) {}
    std::string ContentPath;
};

struct VideoPlayerDecodeFailException : VideoPlayerGenericError {
    VideoPlayerDecodeFailException() : VideoPlayerGenericError("Failed to decode video") {}
};

struct VideoPlayerBufferingTimeoutException : VideoPlayerGenericError {
    VideoPlayerBufferingTimeoutException()
        : VideoPlayerGenericError("Stalled while buffering video content, does the device have internet access or is "
                                  "the resource still available?") {}
};

struct VideoPlaybackStartedEventArgument : EventArgument {};
struct VideoPlaybackPausedEventArgument : EventArgument {};
struct VideoPlaybackCompletedEventArgument : EventArgument {};
struct VideoPlaybackLoopedEventArgument : EventArgument {};
struct VideoClosedEventArgument : EventArgument {};

struct VideoPlaybackErrorEventArgument : EventArgument {
    template <std::derived_from<VideoPlayerGenericError> Error>
    explicit VideoPlaybackErrorEventArgument(Error error) : ExceptionType(std::make_shared<Error>(std::move(error))) {}

    std::shared_ptr<const VideoPlayerGenericError> ExceptionType;
};

/// Asks a parent to play a video.
struct PlayVideoEventArgument : EventArgument {
    explicit PlayVideoEventArgument(VideoPlayerConfiguration configuration) : Configuration(std::move(configuration)) {}
    VideoPlayerConfiguration Configuration;
};

/// The experience fills it in.
struct RequestAppSettingsControllerEventArgument : EventArgument {
    Ref<IPlatformAppSettingsController> AppSettingsController;
};

struct CreateVideoPlayerOptions {
    Ref<IPlatformAppSettingsController> SettingsController;
    Ref<IFranchiseManager> FranchiseManager;
    bool UseNaturalScale = false;
};

/// Plays one video at a time. What follows its end or a failure is the parent's choice.
class IVideoPlayerControl : public virtual IControl {
public:
    virtual void Show(std::optional<VideoPlayerConfiguration> configuration, Action<> onComplete = {}) = 0;
    virtual void Hide(Action<> onComplete = {}) = 0;
    /// These two only record and report.
    virtual void OnPlay(bool notify) = 0;
    virtual void OnPause(bool notify) = 0;
    /// Also reports the viewing.
    virtual void Stop() = 0;
    virtual void SetSubtitlesVisible(bool enabled) = 0;
    virtual void SetVideoMuted(bool muted) = 0;
    virtual bool IsPlaying() const = 0;
};

} // namespace QudaPlatform
