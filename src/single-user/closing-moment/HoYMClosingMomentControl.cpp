/*
 * Runs the closing moment's cards: which of them show, and what a press on each sets off. The
 * abstraction holds a copy of the options, which login and model completion change, and
 * UpdateCardsStatus turns that state into one set of cards for the presentation. Presses travel
 * the other way: SubscribeToView binds the view's events to handlers that track them and raise
 * event arguments. The survey takes a longer path, through a parental gate whose result comes back
 * in Notify.
 */
#include "agents/choice-moment/IChoiceMomentControl.h"
#include "content/assets/TextureAsset.h"
#include "directing/contracts/IVideoPlayerControl.h"
#include "framework/agents/AgentFactory.h"
#include "services/login/TavoAuthHandler.h"
#include "services/theming/FranchiseManager.h"
#include "services/tracking/TrackingEvents.h"
#include "services/tracking/TrackingService.h"
#include "single-user/closing-moment/HoYMClosingMomentPresentation.h"
#include "single-user/survey/NetPromoterScoreController.h"
#include "snapshots/choices/ChoiceData.h"

namespace QudaPlatform {
namespace {

using Options = CreateHoYMClosingMomentOptions;
using Identifiers = std::optional<std::vector<std::string>>;

// Missing choice data gives nullopt and not an empty list, so operator== tells the two apart.
Identifiers ChoicesOf(const Options& options) {
    if (!options.ChoiceSelectionData) return std::nullopt;
    return Map(options.ChoiceSelectionData->GetChoiceImageSets(), [](const auto& choice) { return choice.first; });
}

Identifiers ModelsOf(const Options& options) {
    if (!options.ModelSelectionEntryInfos) return std::nullopt;
    return Map(*options.ModelSelectionEntryInfos, &ModelSelectionEntryInfo::Identifier);
}

/// The options, as login and progress have changed them, and the rules for the cards.
struct HoYMClosingMomentAbstraction final : Abstraction, Options {
    // Takes the options by value, so later changes to IsLoginRequired or IsSubModelCompleted stay
    // in this copy and leave the caller's options as they were.
    HoYMClosingMomentAbstraction(Options options, ITrackingService* trackingService)
        : Options(std::move(options)), TrackingService(trackingService) {}

    bool CanAddNps() const { return NpsConfiguration && NpsConfiguration->CanAddNpsElement(); }
    bool CanAddVideo() const { return !VideoUrl.empty(); }
    // Statistics and login both wait for IsSubModelCompleted. HandleLoginResult sets their other
    // flags to opposite values, so after a login attempt at most one of the two cards shows.
    bool CanAddStatistics() const { return HasStatisticsEnabled && IsSubModelCompleted; }
    bool CanAddLogin() const { return IsLoginRequired && IsSubModelCompleted; }
    bool HasChoiceSelection() const { return ChoiceSelectionData != nullptr; }

    void SetNpsCompleted() {
        SkuProgressController->CompleteNps();
        SkuProgressController->Save();
    }

    Handle<ITrackingService> TrackingService;
};

/// Decides which cards show, and turns their presses into events for the hub.
class HoYMClosingMomentControl final : public Control<HoYMClosingMomentPresentation, HoYMClosingMomentAbstraction>,
                                       public virtual IHoYMClosingMomentControl {
public:
    using Control::Control;

    void Notify(EventArgument& event) override {
        // The gate's result ends here and is not handed to the base class; other events are.
        if (const auto* gate = event.As<CloseParentalGateEventArgument>())
            return OnSurveyGateClosed(gate->GateCompleted);
        Control::Notify(event);
    }

    void Show(PanelState panelState) override {
        // The cards are set before the panel opens, since Presentation->Show measures the strip by
        // the cards that are active then.
        UpdateCardsStatus();
        Presentation->Show(panelState);
    }

    void ShowAnimatedNoVideoClosingMoment() override {
        UpdateCardsStatus();
        Presentation->ShowAnimatedNoVideoClosingMoment();
    }

    void Hide(PanelState panelState) override { Presentation->Hide(panelState); }
    void HideCompletely() override { Presentation->HideCompletely(); }
    // Switches the whole scene object at once, with no state played and no toggle event raised.
    void Toggle(bool isOn) override { Presentation->GetSceneObject()->SetActive(isOn); }
    void EnableInput() override { Presentation->EnableInput(); }
    void DisableInput() override { Presentation->DisableInput(); }

    // Serves the hub and the press on the video card alike, so both are tracked as the same
    // button.
    void PlayVideo() override {
        Track("HoYMVideoButton");
        RequestVideo(Abstraction->VideoUrl, "VideoClosingMoment", Abstraction->CoverTexture);
    }

    bool HasAnyCards() override {
        const HoYMClosingMomentAbstraction& data = *Abstraction;
        const bool hasAny = data.CanAddLogin() || data.CanAddNps() || data.CanAddVideo() ||
                            data.ModelSelectionEntryInfos || data.CanAddStatistics() || data.HasChoiceSelection();
        // Asking also refreshes the cards, so this is more than a query. When the answer is false
        // the view is left untouched.
        if (hasAny) UpdateCardsStatus();
        return hasAny;
    }

    void UpdateSubModelCompletion(bool isSubModelCompleted) override {
        // Only stores the flag; the statistics and login cards follow at the next
        // UpdateCardsStatus, for example in Show.
        Abstraction->IsSubModelCompleted = isSubModelCompleted;
    }

    void HandleLoginResult(const LoginResult& loginResult) override {
        // A failed attempt means that login is still required: with success false and a completed
        // model, the login card shows and the statistics card does not.
        Abstraction->IsLoginRequired = !loginResult.success;
        Abstraction->HasStatisticsEnabled = loginResult.success;
        UpdateCardsStatus();
    }

    RectTransform* InitializeHandleButtonOnRightSide() override {
        // This may play the Closed state first, when the last state ended without the handle, so
        // the call can close an open panel.
        return Presentation->InitializeHandleButtonOnRightSide();
    }

    void SetModelMenuButtonVisibility(bool visibility, bool immediate, Action<> onComplete) override {
        Presentation->MenuHandle->Fade(visibility, immediate, std::move(onComplete));
    }
    void PlayModelSelectionAnimation(bool visibility, bool immediate, Action<> onComplete) override {
        Presentation->MenuHandle->FlyIn(visibility, immediate, std::move(onComplete));
    }
    void PlayModelSelectionOnlyUpAnimation(bool visibility, bool immediate, Action<> onComplete) override {
        Presentation->MenuHandle->MoveHome(visibility, immediate, std::move(onComplete));
    }
    void PlayModelSelectionFlashAnimation(float duration, Action<> onComplete) override {
        Presentation->MenuHandle->Flash(duration, std::move(onComplete));
    }

private:
    using Self = HoYMClosingMomentControl;

    void Construct() override {
        Control::Construct();
        SubscribeToView();
        const HoYMClosingMomentAbstraction& data = *Abstraction;
        if (data.CoverTexture) Presentation->SetVideoCoverCardImage(data.CoverTexture->Texture);
        if (data.SoahVideoCoverAsset) Presentation->SetSoahVideoCoverCardImage(data.SoahVideoCoverAsset->Texture);
        if (data.ModelSelectionEntryInfos)
            Presentation->AddModelMenuButton(ToModelSelectionColors(Theme()), *data.ModelSelectionEntryInfos,
                                             data.SelectedModelSelectionEntryInfo);
        // Comes last because AddModelMenuButton leaves its card inactive and the covers change the
        // widths of their cards: SetCards switches the card on and measures the strip anew.
        UpdateCardsStatus();
    }

    void SubscribeToView() {
        HoYMClosingMomentPresentation& view = *Presentation;
        view.HoYMHomeButtonClicked += Reporting<HoYMHomeClickedArgument>({.Label = "HoYMHomeButton"});
        view.HoYMStatisticsButtonClicked +=
            Reporting<StatisticsClickedArgument>({.Label = "Statistics", .Id = "Statistics"});
        view.HoYMLoginButtonClicked += Reporting<LoginClickedEventArgument>({.Label = "Login", .Id = "Login"});
        view.ModelSelectionClicked += Reporting<ModelSelectionClickedEventArgument>({.Label = "ModelSelection"});
        view.HoYMNPSButtonClicked += Bind(this, &Self::OnNPSButtonClicked);
        view.HoYMVideoButtonClicked += Bind(this, &Self::PlayVideo);
        view.SoahVideoButtonClicked += Bind(this, &Self::PlaySoahVideo);
        view.ShowModelSelectionMenuClicked += Bind(this, [this] { Track("ModelMenu"); });
        view.HoYMClosingMomentToggle +=
            Bind(this, [this](bool opened) { Raise(HoYMClosingMomentToggleArgument(opened)); });
        // The view only reports the press. Closing starts here, through AnimateClose, which
        // ignores further presses until the panel is shown again, while each press is still
        // tracked.
        view.BackButtonClicked += Bind(this, [this] {
            Track("ModelMenuCloseButton");
            Presentation->AnimateClose();
        });
        view.ScrollSizeChanged += Bind(this, [this] {
            // The child is created only once there is choice data to show, so the size can change
            // before it exists.
            if (_choiceMomentControl) _choiceMomentControl->RecalculateLayout();
        });
    }

    /// A handler that tracks the press and raises the event.
    template <class TEvent>
    Action<> Reporting(ButtonClick click) {
        // The click is captured by value because the handler runs after Reporting has returned.
        return Bind(this, [this, click] {
            Abstraction->TrackingService->TrackEvent(click);
            Raise(TEvent{});
        });
    }

    void Track(const char* label) { Abstraction->TrackingService->TrackEvent(ButtonClick{.Label = label}); }
    const FranchiseData& Theme() const { return Require(Abstraction->FranchiseManager->CurrentFranchiseData()); }

    void UpdateCardsStatus() {
        // While the presentation is hidden nothing is sent to it; changed options wait in the
        // abstraction for a later call.
        if (Presentation->IsHidden()) return;
        const HoYMClosingMomentAbstraction& data = *Abstraction;
        // Statistics travel as an optional: a value shows the card and fills it, nullopt hides it,
        // and StatisticsData is called only in the first case.
        Presentation->SetCards(
            {.Survey = data.CanAddNps(),
             .Video = data.CanAddVideo(),
             .Statistics = data.CanAddStatistics() ? std::optional(data.StatisticsData()) : std::nullopt,
             .SoahVideo = !data.SoahVideoUrl.empty(),
             .Login = data.CanAddLogin(),
             .ChoiceSelection = data.HasChoiceSelection(),
             .ModelSelection = data.ModelSelectionEntryInfos.has_value()});
        // Runs after SetCards, which activates the card that the child is placed in. The pointer
        // check keeps it to one child, however often the cards are refreshed.
        if (data.HasChoiceSelection() && !_choiceMomentControl) AddChoiceSelection();
    }

    /// The choices are only shown here: a press anywhere on them asks the hub for the real choice moment.
    void AddChoiceSelection() {
        _choiceMomentControl = CreateChild<IChoiceMomentControl>(
            ChoiceMomentOptions{Abstraction->FranchiseManager.Get()}, SortOrderArgument::NoOverride(),
            Presentation->GetChoiceSelectionRectTransform());
        // The member is assigned before Show is called, since the callback reaches the child
        // through it.
        _choiceMomentControl->Show(Abstraction->ChoiceSelectionData.get(), true, Bind(this, [this] {
                                       _choiceMomentControl->MakeChoicesInteractable(false);
                                       _choiceMomentControl->ToggleOverlayButton(true);
                                   }));
    }

    void PlaySoahVideo() {
        Track("SoahVideoButton");
        RequestVideo(Abstraction->SoahVideoUrl, "SoahVideoClosingMoment", Abstraction->SoahVideoCoverAsset);
    }

    void RequestVideo(const std::string& url, const char* name, Ref<TextureAsset> cover) {
        // An empty address raises no event, though the callers have already tracked the press.
        if (url.empty()) return;
        // The spinner gets three colors: primary, secondary and their midpoint, so channels of 0.2
        // and 0.6 blend to 0.4.
        const Color primary = Theme().PrimaryColor(), secondary = Theme().SecondaryColor();
        Raise(PlayVideoEventArgument(
            {.ContentPath = url,
             .ContentName = name,
             .CoverAsset = std::move(cover),
             .AnimateIn = false,
             .ProgressBarColor = primary,
             .LoadingSpinnerColors = {primary, secondary, Color::Lerp(primary, secondary, 0.5f)}}));
    }

    void OnNPSButtonClicked() {
        Track("HoYMNPSButton");
        // The survey card is shown only when CanAddNps has found a configuration, which is why a
        // press can use NpsConfiguration without a check.
        const std::string address = Abstraction->NpsConfiguration->BuildUrl(*Abstraction->TrackingService);
        // The gate is announced before the request to open the address, whose callback turns the
        // outcome into a CloseParentalGateEventArgument.
        Raise(ShowParentalGateEventArgument{});
        Raise(OpenUrlEventArgument(address, true, Bind(this, &Self::OnParentalGateFinished)));
    }

    void OnParentalGateFinished(bool success) { Raise(CloseParentalGateEventArgument(success)); }

    // Ends the survey's round trip. After a completed gate the progress is saved and the card
    // goes; otherwise both stay as they were. The parent is told either way, with the completion
    // read after the progress has changed.
    void OnSurveyGateClosed(bool gateCompleted) {
        if (gateCompleted) {
            Abstraction->SetNpsCompleted();
            Presentation->HideNpsCard();
        }
        RaiseToParent(CloseNpsEventArgument(gateCompleted, Abstraction->NpsConfiguration->Completion()));
        // When cards remain, HasAnyCards has refreshed them and the panel stays as it is. When it
        // finds none, the panel hides and the toggle event reports it closed.
        if (HasAnyCards()) return;
        HideCompletely();
        Raise(HoYMClosingMomentToggleArgument(false));
    }

    Handle<IChoiceMomentControl> _choiceMomentControl;
};

// Builds the agent in the order its parts need: the view, then the data from the request's options
// and the tracking service, then the control that joins both under the request's parent.
const AgentKind<IHoYMClosingMomentControl, Options> KIND([](AgentFactory& factory, auto& request) {
    auto* view = factory.View<HoYMClosingMomentPresentation>(request);
    const auto data = Make<HoYMClosingMomentAbstraction>(request.Options, factory.Get<ITrackingService>());
    return Make<HoYMClosingMomentControl>(view, data, request.Parent);
});

} // namespace

// Choices and models are compared by identifier, so lists built separately still match, while the
// settings, survey configuration, progress and franchise objects must be the very same ones. The
// covers and StatisticsData take no part.
bool CreateHoYMClosingMomentOptions::operator==(const Options& other) const {
    const auto compared = [](const Options& options) {
        const auto& selected = options.SelectedModelSelectionEntryInfo;
        return std::tuple(ChoicesOf(options), ModelsOf(options), options.IsSubModelCompleted,
                          options.HasStatisticsEnabled, options.IsLoginRequired, options.VideoUrl, options.SoahVideoUrl,
                          selected ? std::optional(selected->Identifier) : std::nullopt,
                          options.PlatformAppSettings.Get(), options.NpsConfiguration.Get(),
                          options.SkuProgressController.Get(), options.FranchiseManager.Get());
    };
    return compared(*this) == compared(other);
}

} // namespace QudaPlatform
