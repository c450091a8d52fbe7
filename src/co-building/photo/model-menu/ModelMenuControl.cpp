/*
 * Runs the menu of a finished model: it plays the assembly video, raises the survey and photo
 * requests to its parent, and tells the parent when the menu has hidden itself. The abstraction
 * answers what there is to offer, from the options and the session's stored survey state; the
 * presentation draws and animates; a child video player reports through Notify. A film asked for
 * by the caller ends with the shrink into its card, the caller's callback and the hiding of the
 * menu, in that order. One started from the card ends with the shrink alone, and the menu stays.
 */
#include "co-building/connection/IConnectionManager.h"
#include "co-building/manager/VarnelSettingsController.h"
#include "co-building/photo/model-menu/IModelMenuControl.h"
#include "co-building/photo/model-menu/ModelMenuPresentation.h"
#include "co-building/protocol/Session.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "content/assets/TextureAsset.h"
#include "directing/contracts/IVideoPlayerControl.h"
#include "services/settings/PlatformAppSettingsController.h"
#include "services/theming/FranchiseManager.h"
#include "services/tracking/TrackingEvents.h"
#include "services/tracking/TrackingService.h"

namespace QudaPlatform::CoBuilding {
namespace {

/// The menu's services, and whether the survey was answered in this session, which is stored per session id.
class ModelMenuAbstraction final : public Abstraction {
public:
    explicit ModelMenuAbstraction(CreateModelMenuOptions options) : _options(std::move(options)) {}

    bool HasPhotoMoment = false;

    const CoBuilding::ExperienceOptions& ExperienceOptions() const { return _options.ExperienceOptions; }
    QudaPlatform::FranchiseManager* FranchiseManager() const { return _options.FranchiseManager; }
    QudaPlatform::PlatformAppSettingsController* PlatformAppSettingsController() const {
        return _options.PlatformAppSettingsController;
    }
    ITrackingService* TrackingService() const { return _options.TrackingService; }
    bool HasEndVideo() const { return !ExperienceOptions().AssemblyVideoUrl.empty(); }
    // Null without a manager or a current franchise; the film's colours then fall back to fixed
    // ones.
    FranchiseData* CurrentFranchiseData() const {
        return FranchiseManager() ? FranchiseManager()->CurrentFranchiseData() : nullptr;
    }

    // Without a session id or a settings controller the survey counts as unanswered, so it is
    // offered.
    bool NpsCompletedForCurrentSession() const {
        const std::string id = SessionId();
        return !id.empty() && _options.VarnelSettingsController &&
               _options.VarnelSettingsController->WasNpsCompletedForSession(id);
    }
    void SetNpsCompletedForCurrentSession(bool completed) {
        const std::string id = SessionId();
        if (!id.empty() && _options.VarnelSettingsController)
            _options.VarnelSettingsController->SetNpsCompletedForSession(id, completed);
    }

private:
    // Asked for anew at each call, so the survey state follows a change of session. Empty when
    // there is no connection manager or no session.
    std::string SessionId() const {
        const auto session = _options.ConnectionManager ? _options.ConnectionManager->Session() : nullptr;
        return session ? session->Id : "";
    }

    CreateModelMenuOptions _options;
};

/// The celebration's model menu: plays the assembly video, offers the survey once a session and opens the photo.
class ModelMenuControl final : public Control<IModelMenuPresentation, ModelMenuAbstraction>,
                               public virtual IModelMenuControl {
public:
    using Control::Control;

    // False only when all three are missing: no video address, a survey done in this session, and
    // no photo data yet. With no session at all, the survey alone makes it true.
    bool HasContent() const override {
        return Abstraction->HasEndVideo() || !Abstraction->NpsCompletedForCurrentSession() ||
               Abstraction->HasPhotoMoment;
    }

    void SetPhotoMomentData(const std::shared_ptr<PhotoMomentCardData>& data) override {
        // Null data is passed on to the view but does not withdraw the photo card from HasContent.
        if (data) Abstraction->HasPhotoMoment = true;
        Presentation->SetPhotoMomentData(data);
    }

    // A callback runs at most once: it is taken out of the member before it is called, whether its
    // film ends or another run takes its place.
    void PlayEOAHVideoIfAvailable(Action<> onComplete) override {
        if (!Abstraction->HasEndVideo()) return onComplete();
        // The run before has ended for whoever asked for it, also when its film shrinks into the card still: a tap on
        // the card stops the shrink, which was to tell its end.
        if (Action<> earlier = std::exchange(_cachedVideoCallback, {})) earlier();
        const ExperienceOptions& options = Abstraction->ExperienceOptions();
        _videoCoverTextureAsset = Make<TextureAsset>(AssetArgs{.FullUrl = options.AssemblyVideoCoverUrl});
        _videoCoverTextureAsset->LoadTextureFromCache(true);
        Presentation->SetVideoCardImage(_videoCoverTextureAsset->Texture);
        Presentation->ShowImmediate();
        const FranchiseData* theme = Abstraction->CurrentFranchiseData();
        const Color primary = theme ? theme->PrimaryColor() : Color::FromHex(0xFCD901);
        const Color secondary = theme ? theme->SecondaryColor() : Color::White;
        VideoPlayerConfiguration configuration{.ContentPath = options.AssemblyVideoUrl,
                                               .CoverUrl = options.AssemblyVideoCoverUrl,
                                               .MediaPathType = VideoMediaPathType::AbsolutePathOrURL,
                                               .Loop = false,
                                               .AspectFill = true,
                                               .ProgressBarColor = primary,
                                               .ShowProgressBar = true};
        // The third colour lies halfway between the theme's two: the fallback yellow (252, 217, 1)
        // and white give about (254, 236, 128).
        configuration.LoadingSpinnerColors = {primary, secondary, Color::Lerp(primary, secondary, 0.5f)};
        // Playback starts only from the player's own callback, and the handle is tested again
        // there because the player may be gone by then.
        if (_fullScreenVideoPlayerControl)
            _fullScreenVideoPlayerControl->Show(configuration, Bind(this, [this] {
                                                    if (_fullScreenVideoPlayerControl)
                                                        _fullScreenVideoPlayerControl->OnPlay(true);
                                                }));
        _cachedVideoCallback = std::move(onComplete);
        _isFilmShown = true;
    }

    void Show(Action<> onComplete) override {
        // Set before the view's Show, which decides from it whether the survey card appears. The
        // state is read again at each opening, so a survey done since the last one takes its card
        // away.
        Presentation->ShouldShowNpsCard(!Abstraction->NpsCompletedForCurrentSession());
        Presentation->Show(std::move(onComplete));
        if (ITrackingService* tracking = Abstraction->TrackingService()) tracking->UpdateScreen("ModelMenu");
    }
    // Does not raise the hidden event: a parent that hides the menu learns of the end through its
    // own callback.
    void Hide(Action<> onComplete) override { Presentation->Hide(std::move(onComplete)); }
    void ShowImmediate(Action<>) override { Presentation->ShowImmediate(); }
    void HideImmediate(Action<>) override { Presentation->HideImmediate(); }

    void Notify(EventArgument& event) override {
        if (_isFilmShown) FollowFilm(event);
        Control::Notify(event);
    }

protected:
    void Construct() override {
        Control::Construct();
        // The player takes the top sort order, since the film must cover the menu, and stays
        // hidden until one is played.
        _fullScreenVideoPlayerControl = CreateChild<IVideoPlayerControl>(
            CreateVideoPlayerOptions{.SettingsController = Abstraction->PlatformAppSettingsController(),
                                     .FranchiseManager = Abstraction->FranchiseManager()},
            SortOrderArgument::Top());
        _fullScreenVideoPlayerControl->Hide();
        if (PlatformAppSettingsController* settings = Abstraction->PlatformAppSettingsController()) {
            // The audio setting says whether sound is on, so it is inverted for muting. Both
            // settings are applied here once, at construction.
            _fullScreenVideoPlayerControl->SetVideoMuted(!settings->GetVideoAudioStatus());
            _fullScreenVideoPlayerControl->SetSubtitlesVisible(settings->GetVideoSubtitlesStatus());
        }
        Presentation->SetHasVideoCard(Abstraction->HasEndVideo());
        // Subscribed only with a video, so OnVideoCard has a film to play whenever it runs.
        if (Abstraction->HasEndVideo()) Presentation->VideoCardClicked += Bind(this, &ModelMenuControl::OnVideoCard);
        Presentation->CloseButtonClicked += Bind(this, &ModelMenuControl::OnClose);
        Presentation->NpsCardClicked += Bind(this, &ModelMenuControl::OnSurvey);
        Presentation->PhotoMomentCardClicked +=
            Bind(this, [this] { RaiseToParent(PhotoMomentCardClickedEventArgument{}); });
    }

    void OnDispose() override { DisposeChild(_fullScreenVideoPlayerControl); }

private:
    void OnVideoCard() {
        // Makes OnVideoEnded leave the menu open, so no callback is needed.
        _videoRequestedByUser = true;
        PlayEOAHVideoIfAvailable({});
    }

    /// A film ends once: what the player says after its end or its failure changes nothing. A film that cannot be
    /// played is skipped as one that has ended, so that the celebration goes on.
    void FollowFilm(EventArgument& event) {
        if (event.Is<VideoPlaybackCompletedEventArgument>() || event.Is<VideoClosedEventArgument>())
            return OnVideoEnded();
        const auto* failed = event.As<VideoPlaybackErrorEventArgument>();
        if (!failed) return;
        Log::Warning(Format("The assembly film {0} is skipped: {1}", Abstraction->ExperienceOptions().AssemblyVideoUrl,
                            failed->ExceptionType ? failed->ExceptionType->Error : "it could not be played"));
        OnVideoEnded();
    }

    void OnVideoEnded() {
        // Cleared first, so that a closed event sent while the player hides would not be taken for
        // a second end.
        _isFilmShown = false;
        if (_fullScreenVideoPlayerControl) _fullScreenVideoPlayerControl->Hide();
        if (std::exchange(_videoRequestedByUser, false)) return Presentation->ShowCardShrinkAnimation({});
        // The callback and the hide wait for the shrink. If a tap on the card cancels it, neither
        // runs from here; the new run calls the waiting callback itself.
        Presentation->ShowCardShrinkAnimation(Bind(this, [this] {
            if (Action<> callback = std::exchange(_cachedVideoCallback, {})) callback();
            Hide(Bind(this, &ModelMenuControl::RaiseHidden));
        }));
    }

    // Two passes: the second animates a menu that is hidden already, and so the event comes half a second later.
    void OnClose() {
        Hide(Bind(this, [this] { Hide(Bind(this, &ModelMenuControl::RaiseHidden)); }));
    }

    void OnSurvey() {
        if (ITrackingService* tracking = Abstraction->TrackingService())
            tracking->TrackEvent(ButtonClick{.Label = "vn-modelmenu-nps-click"});
        NpsCardClickedEventArgument survey;
        survey.Callback = Bind(this, &ModelMenuControl::OnSurveyOpened);
        RaiseToParent(std::move(survey));
    }

    void OnSurveyOpened(bool success) {
        // A survey that did not open leaves the menu and its card as they are, so it can be tried
        // again.
        if (!success) return;
        Hide(Bind(this, &ModelMenuControl::RaiseHidden));
        // Recorded as completed once the survey has opened; whether it was answered is not known
        // here.
        Abstraction->SetNpsCompletedForCurrentSession(true);
        if (ITrackingService* tracking = Abstraction->TrackingService())
            tracking->TrackEvent(ButtonClick{.Label = "vn-modelmenu-nps-successful"});
    }

    void RaiseHidden() { RaiseToParent(ModelMenuHiddenEventArgument{}); }

    Ref<IVideoPlayerControl> _fullScreenVideoPlayerControl;
    Ref<TextureAsset> _videoCoverTextureAsset;
    bool _videoRequestedByUser = false;
    /// From the film's start until it has ended, been closed or failed.
    bool _isFilmShown = false;
    Action<> _cachedVideoCallback;
};

// The view is made first, as the control takes it together with its abstraction, which receives
// the request's options.
const AgentKind<IModelMenuControl, CreateModelMenuOptions, VarnelAgentFactory> KIND([](VarnelAgentFactory& factory,
                                                                                       auto& request) {
    auto* view = factory.View<ModelMenuPresentation>(request);
    return Make<ModelMenuControl>(view, Make<ModelMenuAbstraction>(request.Options), request.Parent);
});

} // namespace
} // namespace QudaPlatform::CoBuilding
