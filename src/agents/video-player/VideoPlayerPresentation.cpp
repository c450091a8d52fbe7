#include "agents/video-player/VideoPlayerPresentation.h"

#include "content/assets/TextureAsset.h"
#include "engine/core/Log.h"
#include "engine/text/Languages.h"
#include "engine/text/Strings.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "services/localization/LocalizationService.h"
#include "ui-kit/button/ButtonVariants.h"
#include "ui-kit/button/Click.h"
#include "ui-kit/display/InterfaceEvents.h"
#include "ui-kit/resources/MorvikResources.h"

namespace QudaPlatform {
namespace {

using Self = VideoPlayerPresentation;
using Types::Icon;

constexpr float STALL_TIMEOUT = 15;
constexpr float GROW_SHRINK_DURATION = 0.2f;
constexpr float BAR_HEIGHT = 8;
constexpr float DRAGGED_BAR_HEIGHT = 16;
constexpr float HANDLE_SIZE = 32;
constexpr auto FALLBACK_LOCALE = "en-US";
/// Around the subtitle's words on their band.
constexpr Vector2 SUBTITLE_PADDING{12, 4};
constexpr Color SUBTITLE_BACKING = Colors::TransparentBlack1400;

const Ui::ViewTemplate<Self> TEMPLATE{"Presentations/VideoPlayer"};
const Ui::ViewTemplate<Self> NATURAL_SCALE_TEMPLATE{"Presentations/NaturalScale/VideoPlayer"};

constexpr float ROW_SPACING = 12;

float ControlSize() { return Kit::ByDevice(56, 72); }
/// The subtitles rest above the scrubber's handle, which stands in the middle of its row: the scrubber fades out for
/// longer than the subtitles take to come down, and they would come down over it while it is still seen.
float SubtitleRest() { return ControlSize() / 2 + HANDLE_SIZE / 2; }
/// With the controls up the subtitles stand on the scrubber's row, as high above the foot as the row is tall. Raised
/// that high from their rest, they came up under the play button of a film in a small card.
float SubtitleLift() { return ControlSize() - SubtitleRest(); }
/// In a step, the step's close button stands in the top right corner, where the film's own would be.
float StepCloseButtonRoom() {
    return MorvikResources::GetButtonSize(ButtonVariants::CloseButton().GetSize()) + ROW_SPACING;
}
void SetActive(const SceneNode* part, bool active) { Require(part).GetSceneObject()->SetActive(active); }
void ShowIcon(ConfigurableButton* button, Icon icon) { Require(button).SetIcon(Kit::IconSprite(icon), Color::Black); }

Ui::Node ControlButton(std::string name, Icon icon) {
    return Kit::ActionButton(std::move(name),
                             {.appearance = Types::Appearance::Round,
                              .size = ControlSize() > 56 ? Types::Size::XtraLarge : Types::Size::Medium,
                              .style = Types::ColorStyle::Secondary,
                              .icon = icon,
                              .hasPadding = false});
}

MediaPathKind KindOf(VideoMediaPathType type) {
    switch (type) {
    case VideoMediaPathType::AbsolutePathOrURL: return MediaPathKind::AbsolutePathOrUrl;
    case VideoMediaPathType::RelativeToStreamingAssetsFolder: return MediaPathKind::RelativeToStreamingAssetsFolder;
    case VideoMediaPathType::RelativeToPersistentDataFolder: return MediaPathKind::RelativeToPersistentDataFolder;
    default: return MediaPathKind::RelativeToDataFolder;
    }
}

std::optional<int> FindTextTrack(const std::vector<MediaTrack>& tracks, const std::string& culture) {
    Log::Info("search for culture " + culture);
    for (int index = 0; index < Count(tracks); ++index) {
        if (!Languages::Names(tracks[index].Language, culture)) continue;
        Log::Info("found for culture " + culture + " " + tracks[index].Name);
        return index;
    }
    Log::Info("did not find for culture " + culture);
    return std::nullopt;
}

std::optional<int> FindAudioTrack(const std::vector<MediaTrack>& tracks, const std::vector<std::string>& locales) {
    for (const std::string& locale : locales) {
        for (int index = 0; index < Count(tracks); ++index) {
            const std::string& code = tracks[index].Language;
            if (Languages::Names(code, locale) || (!code.empty() && Strings::ContainsIgnoreCase(locale, code)))
                return index;
        }
    }
    return std::nullopt;
}

} // namespace

// clang-format off
Ui::Node VideoPlayerPresentation::ProgressRow() {
    using namespace Kit;
    const Node padding = Node("Padding").Size(ControlSize()).Into(&Self::_progressPaddings);
    return Node("Progress").Dock(Align::Bottom, ControlSize()).Row({.Spacing = ByDevice(48, 72), .Padding = {16, 0}})
        .Group().Into(&Self::_overlayGroups).Into(&Self::_progressContainer).Children({
            padding,
            Node("Track").GrowWidth().Height(32).Children({
                Panel("Bar", Colors::Gray300, BorderRadius::Xxs).Anchors({0, 0.5f}, {1, 0.5f}).Height(BAR_HEIGHT)
                    .Into(&Self::_progressBar).Children({
                        Panel("Fill", Colors::Yellow200, BorderRadius::Xxs).Stretch().Into(&Self::_progressFill)
                            .Children({
                                Box("Handle", Colors::White, HANDLE_SIZE / 2).Size(HANDLE_SIZE)
                                    .At(Align::Right, {HANDLE_SIZE / 2, 0})
                                    .Set(&Graphic::SetRaycastPadding, Insets(-8)).With<DragHandle>()
                                    .Into(&Self::_dragHandle),
                            }),
                    }),
            }),
            padding,
        });
}

Ui::Node VideoPlayerPresentation::Template() {
    using namespace Kit;
    return Node().Screen().Inactive().With<VideoPlayer>().Into(&Self::_player).Children({
        Box("Backdrop", Color::Black).Stretch().Clip().Into(&Self::_backdrop).Children({
            Node("Picture").Stretch().With<VideoImage>().Into(&Self::_picture),
            RawPicture("Cover").Aspect(1).Into(&Self::_cover),
        }),
        Box("Darkening", Colors::TransparentBlack600).Stretch().Group().Into(&Self::_overlayGroups)
            .Into(&Self::_darkening),
        SafeArea().Children({
            Node("SubtitleRoom").Stretch({0, 0, 0, SubtitleRest()}).Into(&Self::_subtitleRoom).Children({
                Node("Subtitles").Dock(Align::Bottom, 64).With<VideoSubtitles>().Into(&Self::_subtitles).Children({
                    Panel("Backing", SUBTITLE_BACKING, BorderRadius::Md).At(Align::Bottom).PassTouches()
                        .Into(&Self::_subtitleBacking),
                    Label("Text", Typography::HeadingMD, Colors::White, Align::Bottom)
                        .Stretch({96, SUBTITLE_PADDING.y}).Into(&Self::_subtitleText),
                }),
            }),
            Label("Name", Typography::HeadingLG, Colors::White).Dock(Align::Top, ControlSize(), {240, 0}).SingleLine()
                .Into(&Self::_name),
            ProgressRow(),
            Node("TopRight").At(Align::TopRight).Row({.Spacing = ROW_SPACING}).Fit().Into(&Self::_topRight).Children({
                Node("Toggles").Row({.Spacing = ROW_SPACING}).Group().Into(&Self::_overlayGroups).Children({
                    ControlButton("SubtitleButton", Icon::Subtitle).Into(&Self::_subtitleButton),
                    ControlButton("AudioButton", Icon::VolumeHigh).Into(&Self::_audioButton),
                }),
                ControlButton("CloseButton", Icon::Close).Into(&Self::_closeButton),
            }),
        }),
        Node("Playback").Group().Into(&Self::_overlayGroups).Into(&Self::_playback).Children({
            ControlButton("PlaybackButton", Icon::MediaPlaySolid).Into(&Self::_playbackButton),
        }),
        VideoPlayerLoadingSpinner::Template().Into(&Self::_spinner),
    });
}
// clang-format on

void VideoPlayerPresentation::OnCreate() {
    _picture->Player = _subtitles->Player = _player;
    _player->PlaybackEvent += Bind(this, &Self::OnPlaybackEvent);
    _playbackButton->OnClick += Bind(this, &Self::OnPlaybackButton);
    _subtitleButton->OnClick +=
        Bind(this, [this] { SetSubtitleVisibility(!_subtitles->GetSceneObject()->ActiveSelf()); });
    _audioButton->OnClick += Bind(this, [this] { SetAudioMuted(!_player->Muted); });
    _closeButton->OnClick += Bind(this, [this] { ExitButtonClicked(); });
    _dragHandle->OnBeginDragEvent += Bind(this, &Self::OnBeginScrub);
    _dragHandle->OnDragEvent += Bind(this, &Self::OnScrub);
    _dragHandle->OnEndDragEvent += Bind(this, &Self::OnEndScrub);
    // White words over a light film cannot be read.
    _subtitleFit.Follow(*this, *_subtitleText, *_subtitleBacking, SUBTITLE_PADDING);
    // The button goes by the player's own rectangle, which a card may change without the screen.
    GetRectTransform()->RectChanged += Bind(this, [this] { _isPlaybackPlaced = false; });
}

void VideoPlayerPresentation::SetConfiguration(const VideoPlayerConfiguration& configuration) {
    _configuration = configuration;
    _stallTime = 0;
    _hasFailed = false;
    ShowImmediate();
    _player->OpenMedia(KindOf(configuration.MediaPathType), configuration.ContentPath, configuration.AutoPlay);
    SetPlaybackProgress(0);

    _picture->SetScaleMode(configuration.AspectFill ? VideoScaleMode::ScaleAndCrop : VideoScaleMode::ScaleToFit);
    _backdrop->SetColor(configuration.BackgroundColor);
    _progressFill->SetPrimaryColor(configuration.ProgressBarColor);
    _subtitleText->SetColor(configuration.SubtitleColor);
    _name->SetText(configuration.ContentName);
    SetActive(_name, configuration.ShowName);
    ShowCover(configuration.CoverAsset ? configuration.CoverAsset->Texture.Get() : nullptr);

    for (SceneObject* padding : _progressPaddings) padding->SetActive(configuration.InStep);
    SetActive(_closeButton, !configuration.InStep);
    _topRight->SetAnchoredPosition({configuration.InStep ? -StepCloseButtonRoom() : 0, 0});
    SetLoadingSpinnerVisible(true);
    EnableOverlay(configuration.EnableOverlay, true);
}

void VideoPlayerPresentation::ShowCover(Texture* cover) {
    _cover->SetTexture(cover);
    _cover->SetColor(cover ? Color::White : Color::Clear);
    auto* fitter = _cover->RequireComponent<AspectRatioFitter>();
    fitter->SetMode(_configuration.AspectFill ? AspectMode::EnvelopeParent : AspectMode::FitInParent);
    if (cover) fitter->SetAspectRatio(static_cast<float>(cover->Width()) / cover->Height());
}

void VideoPlayerPresentation::SetWexaKey(const std::string& key) {
    _player->RequestHeaders = {};
    if (!key.empty()) _player->RequestHeaders.Set("X-TAVO-EdgeAuth", key);
}

void VideoPlayerPresentation::SetAudioMuted(bool muted) {
    _player->Muted = muted;
    ShowIcon(_audioButton, muted ? Icon::VolumeSlash : Icon::VolumeHigh);
    AudioMutedChanged(muted);
}

void VideoPlayerPresentation::SetSubtitleVisibility(bool show) {
    SetActive(_subtitles, show);
    ShowIcon(_subtitleButton, show ? Icon::Subtitle : Icon::SubtitleSlash);
    SubtitleVisibilityChanged(show);
}

void VideoPlayerPresentation::SetLoadingSpinnerVisible(bool visible) {
    _spinner->SetActive(visible && !_hasFailed);
    SetActive(_playbackButton, !visible && !_hasFailed);
}

void VideoPlayerPresentation::OnFailed() {
    // The spinner would stand for good over a film that never comes, as if it still loaded.
    _hasFailed = true;
    SetLoadingSpinnerVisible(false);
}

void VideoPlayerPresentation::StopVideo() {
    if (_player->HasVideo()) PlaybackStopped({_player->CurrentTime(), _player->Duration()});
    StopPlayback();
}

void VideoPlayerPresentation::StopPlayback() {
    _fullRate.reset();
    const bool wasPlaying = _player->IsPlaying();
    // A video that is still opening would otherwise start by itself.
    if (wasPlaying || !_player->IsOpen()) _player->Stop();
    if (wasPlaying) _player->Rewind(true);
}

void VideoPlayerPresentation::HideImmediate() {
    StopPlayback();
    GetSceneObject()->SetActive(false);
}

void VideoPlayerPresentation::OnEnable() {
    Presentation::OnEnable();
    _isPlaybackPlaced = false;
    InterfaceEvents::Follow(this, Bind(this, [this] { _isPlaybackPlaced = false; }));
}

void VideoPlayerPresentation::OnDisable() {
    InterfaceEvents::Unfollow(this);
    PresentationHidden();
}

void VideoPlayerPresentation::OnLateUpdate() {
    // Placed here rather than as the screen changes, once the safe area has followed the change.
    if (!std::exchange(_isPlaybackPlaced, true)) PlacePlaybackButton();
    // The back key does what the close button does; in a step the button is the step's, which hears the key itself.
    ClickOnBackKey(_closeButton->GetSceneObject());
    // Told once a stall, as it passes the time-out; the next stall starts the count again.
    if (_player->IsStalled() && _stallTime < STALL_TIMEOUT) {
        _stallTime += Time::UnscaledDelta();
        if (_stallTime >= STALL_TIMEOUT) PlaybackStalled();
    }
    if (_player->IsPlaying() && !_player->IsSeeking() && _player->Duration() > 0)
        SetPlaybackProgress(static_cast<float>(_player->CurrentTime() / _player->Duration()));
}

// The play button stands in the middle of the film, but no lower than a line of subtitles reaches once the controls
// raise them: a film in a small card has no room for both in its middle. It goes by the line's height, not by the words
// of the moment, so that it does not move while it is seen.
void VideoPlayerPresentation::PlacePlaybackButton() {
    const FontFace& face = _subtitleText->GetFont().Face(_subtitleText->Weight());
    const float line = (face.Ascent() + face.Descent()) * _subtitleText->FontSize() + 2 * SUBTITLE_PADDING.y;
    const Rect whole = GetRectTransform()->GetRect();
    const float wordsTop = _subtitleRoom->BoundsIn(*GetTransform()).y + SubtitleLift() + line;
    const float lift = Math::Max(0.0f, wordsTop + ControlSize() / 2 - whole.Center().y);
    if (_playback->AnchoredPosition().y != lift) _playback->SetAnchoredPosition({0, lift});
}

void VideoPlayerPresentation::OnPlaybackEvent(VideoPlayer*, VideoEventKind kind, VideoError error) {
    if (error != VideoError::None) {
        OnFailed();
        MediaError({std::to_string(static_cast<int>(error)), EnumName(error), "VideoPlayer error: " + EnumName(error)});
    }

    using enum VideoEventKind;
    if (kind == FirstFrameReady) OnFirstFrameReady();
    if (kind == FinishedPlaying) OnFinishedPlaying();
    if (kind == FinishedSeeking) UpdatePlaybackButtonIcon();
    if (kind == Unpaused) EnableOverlay(false, false);
    if (kind == Stalled || kind == Unstalled) {
        _stallTime = 0;
        SetLoadingSpinnerVisible(kind == Stalled);
        (kind == Stalled ? BufferStarted : BufferEnded)();
    }
    PlaybackEvent(kind, error);
}

void VideoPlayerPresentation::OnFirstFrameReady() {
    EnableOverlay(false, false);
    // The player reports its first frame after the picture has looked for one in this frame; without it now, the
    // cover would give way to a black screen for a frame.
    _picture->SetTexture(_player->Picture());
    ShowCover(nullptr);
    SetLoadingSpinnerVisible(false);
    ChooseTracks();
    ShowIcon(_playbackButton, _configuration.AutoPlay ? Icon::MediaPauseSolid : Icon::MediaPlaySolid);
    (_configuration.AutoPlay ? PlaybackPlay : PlaybackPaused)();
    MediaReady();
}

void VideoPlayerPresentation::OnFinishedPlaying() {
    SetPlaybackProgress(_configuration.Loop ? 0 : 1);
    if (_configuration.Loop) {
        _player->Rewind(false);
        return _player->Play();
    }
    _fullRate.reset();
    ShowIcon(_playbackButton, Icon::Restart);
    EnableOverlay(true, true);
    MediaEnded();
}

void VideoPlayerPresentation::ChooseTracks() {
    const std::string& wanted = _configuration.Locale;
    const std::string current = Require(GetLocalizationService()).GetCurrentLocaleCode();
    std::optional<int> text = FindTextTrack(_player->TextTracks(), wanted.empty() ? current : wanted);
    if (!text) text = FindTextTrack(_player->TextTracks(), FALLBACK_LOCALE);
    if (text) _player->SetActiveTextTrack(*text);
    if (const auto audio = FindAudioTrack(_player->AudioTracks(), {wanted, current, FALLBACK_LOCALE}))
        _player->SetActiveAudioTrack(*audio);
}

bool VideoPlayerPresentation::HasSubtitles() const {
    return std::ranges::any_of(_player->TextTracks(),
                               [](const MediaTrack& track) { return !Strings::IsBlank(track.Language); });
}

void VideoPlayerPresentation::OnPlaybackButton() {
    if (_player->IsFinished()) {
        _player->Rewind(false);
        Log::Info("PlaybackRestarted");
    } else if (_player->IsStalled()) {
        return;
    } else if (_player->IsPlaying()) {
        _fullRate.reset();
        _player->Pause();
        ShowIcon(_playbackButton, Icon::MediaPlaySolid);
        return PlaybackPaused();
    } else {
        _fullRate.emplace(*this, HighRefreshRateType::TwoDimensional);
    }
    _player->Play();
    ShowIcon(_playbackButton, Icon::MediaPauseSolid);
    PlaybackPlay();
}

void VideoPlayerPresentation::UpdatePlaybackButtonIcon() {
    const Icon next = _player->IsPlaying() ? Icon::MediaPauseSolid : Icon::MediaPlaySolid;
    ShowIcon(_playbackButton, _player->CurrentTime() >= _player->Duration() ? Icon::Restart : next);
}

void VideoPlayerPresentation::SetPlaybackProgress(float progress) {
    RectOf(_progressFill)->SetAnchorMax({progress, 1});
    RectOf(_progressFill)->SetOffsetMax(Vector2::Zero);
}

void VideoPlayerPresentation::OnPointerClick(PointerEventData&) {
    if (_player->IsFinished()) return;
    // A tap while the controls fade away brings them back, as a tap on a film without them does.
    EnableOverlay(!_overlayWanted, false);
}

void VideoPlayerPresentation::ActivateOverlay(bool active) {
    SetActive(_playbackButton, active && !_spinner->ActiveSelf() && !_hasFailed);
    SetActive(_subtitleButton, active && HasSubtitles());
    SetActive(_audioButton, active && !_player->AudioTracks().empty());
    _progressContainer->SetActive(active);
    _darkening->SetActive(active);
}

void VideoPlayerPresentation::EnableOverlay(bool enable, bool immediate) {
    _overlaySequence.Kill();
    _overlayWanted = enable;
    if (enable) ActivateOverlay(true);
    // Controls on their way out take no taps: the film's play button, nearly gone, paused the film and then vanished,
    // leaving a still picture with nothing to press. The tap goes to the film instead.
    for (CanvasGroup* group : _overlayGroups) group->SetBlocksRaycasts(enable);
    _overlaySequence = Sequence::Create(this);
    for (CanvasGroup* group : _overlayGroups) _overlaySequence.Insert(0, Tweens::Fade(group, enable ? 1 : 0, 0.5f));
    _overlaySequence.Insert(0, Tweens::AnchoredPositionY(RectOf(_subtitles), enable ? SubtitleLift() : 0, 0.2f))
        .OnComplete(Bind(this, [this, enable] {
            if (!enable) ActivateOverlay(false);
        }));
    if (immediate) _overlaySequence.Complete(true);
}

float VideoPlayerPresentation::FractionAt(Vector2 screenPoint) const {
    const RectTransform* bar = RectOf(_progressBar);
    return Math::Clamp01(bar->ScreenToLocalPoint(screenPoint).value_or(Vector2::Zero).x / bar->Width() + 0.5f);
}

void VideoPlayerPresentation::ResizeProgressBar(float from, float to) {
    _progressBarResize.Kill();
    _progressBarResize = Tweens::Value(this, from, to, GROW_SHRINK_DURATION, [this](float size) {
        RectOf(_progressBar)->SetHeight(size);
        _progressBar->SetRounding(size);
        _progressFill->SetRounding(size);
    });
}

void VideoPlayerPresentation::OnBeginScrub() {
    _wasPausedBeforeDrag = _player->IsPaused();
    _player->Pause();
    ResizeProgressBar(BAR_HEIGHT, DRAGGED_BAR_HEIGHT);
}

void VideoPlayerPresentation::OnScrub(Vector2 screenPoint) {
    if (!_player->IsOpen()) return;
    const float fraction = FractionAt(screenPoint);
    _player->Seek(_player->Duration() * fraction);
    SetPlaybackProgress(fraction);
}

void VideoPlayerPresentation::OnEndScrub(Vector2 screenPoint) {
    if (!_wasPausedBeforeDrag) _player->Play();
    SetPlaybackProgress(FractionAt(screenPoint));
    UpdatePlaybackButtonIcon();
    ResizeProgressBar(RectOf(_progressBar)->Height(), BAR_HEIGHT);
}

} // namespace QudaPlatform
