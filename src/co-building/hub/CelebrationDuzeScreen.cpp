/*
 * Runs the end of a build: it shows the whole model and the builders, plays the assembly video if
 * there is one, then the celebration, and opens the model menu. The control owns two hidden
 * children, the model menu and the photo moment, and `Notify` moves between them and the
 * celebration's own controls as their events arrive. `Show` comes before
 * `ShowCelebrationAnimation`, as it supplies the builders and the confetti colours that the
 * animation uses. Leaving, the parts list and the troubleshooter are raised as events for others
 * to handle.
 */
#include "agents/popups/IPopupManagerControl.h"
#include "co-building/configuration/VarnelConfiguration.h"
#include "co-building/connection/IConnectionManager.h"
#include "co-building/connection/LeavingParty.h"
#include "co-building/hub/CelebrationDuzeScreenPresentation.h"
#include "co-building/hub/ICelebrationDuzeScreenControl.h"
#include "co-building/hub/IDuzeControl.h"
#include "co-building/hub/IProgressVisualizerControl.h"
#include "co-building/images/VarnelImageService.h"
#include "co-building/manager/VarnelSettingsController.h"
#include "co-building/photo/IPhotoMomentControl.h"
#include "co-building/photo/model-menu/IModelMenuControl.h"
#include "co-building/step-views/StepViewEvents.h"
#include "co-building/themes/AvatarDataManager.h"
#include "co-building/themes/VarnelFranchiseData.h"
#include "co-building/ui/LocalizationServiceExtensions.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "co-building/vocabulary/VarnelTrackingEvents.h"
#include "engine/device/Screen.h"
#include "engine/graphics/RenderTexture.h"
#include "services/localization/LocalizationService.h"
#include "services/settings/PlatformAppSettingsController.h"
#include "services/theming/FranchiseManager.h"
#include "services/tracking/TrackingEvents.h"
#include "services/tracking/TrackingService.h"
#include "timeline/data/BiStep.h"

namespace QudaPlatform::CoBuilding {
namespace {

constexpr auto PHOTO_CARD_BUTTON = "PhotoMoment/CardButton";

/// The celebration's services: those of every hub screen, its own options and the experience's tracking.
class CelebrationDuzeScreenAbstraction final : public BaseDuzeScreenAbstraction {
public:
    // The base takes its copy of the options before they are moved into the member; base classes
    // are initialised before members, so the move cannot empty them too early.
    CelebrationDuzeScreenAbstraction(CreateCelebrationDuzeScreenOptions options, Handle<ITrackingService> tracking)
        : BaseDuzeScreenAbstraction(options),
          _celebrationOptions(std::move(options)),
          _trackingService(std::move(tracking)) {}

    bool HasEndVideo() const { return !_celebrationOptions.ExperienceOptions.AssemblyVideoUrl.empty(); }
    const CoBuilding::ExperienceOptions& ExperienceOptions() const { return _celebrationOptions.ExperienceOptions; }
    QudaPlatform::FranchiseManager* FranchiseManager() const { return _celebrationOptions.FranchiseManager; }
    ITrackingService* TrackingService() const { return _trackingService; }
    IVarnelImageService* ImageService() const { return _celebrationOptions.ImageService; }
    const std::string& ImagePrefix() const { return _celebrationOptions.ImagePrefix; }
    BiStep* ImageStep() const { return _celebrationOptions.ImageStep; }
    CoBuilding::VarnelConfiguration* VarnelConfiguration() const { return _celebrationOptions.VarnelConfiguration; }

private:
    CreateCelebrationDuzeScreenOptions _celebrationOptions;
    Handle<ITrackingService> _trackingService;
};

using SessionRef = std::shared_ptr<Session>;

/// Celebrates the finished model: the builders, confetti, the assembly video, then the model menu with its photo
/// card, from which the group photo opens.
class CelebrationDuzeScreenControl final
    : public BaseDuzeScreenControl<CelebrationDuzeScreenPresentation, CelebrationDuzeScreenAbstraction>,
      public virtual ICelebrationDuzeScreenControl {
public:
    using BaseDuzeScreenControl::BaseDuzeScreenControl;

    // Shows at once, without the full frame rate that the slides of other hub screens ask for.
    void Show(Action<> onComplete) override {
        if (IProgressVisualizerControl* model = Abstraction->ProgressVisualizer()) model->ShowAllBricks();
        // The builders are read afresh from the session at each show. Setting them also cancels a
        // celebration still running, whose completion callback is then not called.
        Presentation->SetBuilders(Builders());
        if (const VarnelFranchiseData* theme = Abstraction->VarnelFranchiseData())
            Presentation->SetConfettiColours(theme->PrimaryColor(), theme->SecondaryColor());
        Presentation->Show(std::move(onComplete));
    }

    void PlayVideoIfAvailable(Action<> onComplete) override {
        ReportScreen(VarnelScreens::DuzeCelebrationStart);
        // The model menu plays the video, so both an address and a menu are needed. Otherwise the
        // callback runs at once, and a caller waiting to go on is not held up.
        if (Abstraction->HasEndVideo() && _modelMenuControl)
            return _modelMenuControl->PlayEOAHVideoIfAvailable(std::move(onComplete));
        if (onComplete) onComplete();
    }

    void ShowCelebrationAnimation(Action<> onComplete) override {
        // The card goes to the menu before the animation starts, so that its picture and avatars
        // are in place when the menu opens at the end.
        if (_modelMenuControl) _modelMenuControl->SetPhotoMomentData(PhotoCard());
        // The callback comes once the figures have left and the panels are back. With four
        // builders that is 1 s before the first figure, 4 × 0.1 s for their entrances, 4 × 0.4 s
        // of standing and 1.5 s of leaving: about 4.5 s, and then the slide of the panels.
        Presentation->StartCelebrationAnimation(Bind(this, [this, onComplete = std::move(onComplete)] {
            // Reported for the first completed celebration only; the flag is set below, after this
            // test, and a cancelled run does not reach it.
            if (!_hasShownCelebrationAnimation) ReportScreen(VarnelScreens::DuzeCelebrationFinal);
            if (_modelMenuControl && _modelMenuControl->HasContent()) {
                // The button stands in for the closed menu, so it moves away when the menu opens
                // by itself.
                Presentation->ShowModelMenuButton(false);
                _modelMenuControl->Show();
            }
            _hasShownCelebrationAnimation = true;
            if (onComplete) onComplete();
        }));
    }

    void ShowUiAnimated(Action<> onComplete) override { Presentation->ShowUiAnimated(std::move(onComplete)); }

    void Notify(EventArgument& event) override {
        if (event.Is<ModelMenuHiddenEventArgument>()) {
            // The button returns with the menu's closing, but only if there is something to open
            // again.
            Presentation->ShowModelMenuButton(_modelMenuControl && _modelMenuControl->HasContent());
        } else if (event.Is<PhotoMomentCardClickedEventArgument>()) {
            // The celebration's controls and the model's input go off first; the photo moment
            // opens from the menu's hide callback, so the two do not overlap.
            ToggleCelebrationUi(false);
            if (_modelMenuControl) _modelMenuControl->Hide(Bind(this, &CelebrationDuzeScreenControl::OpenPhotoMoment));
        } else if (event.Is<PhotoMomentEditCloseButtonClickedEventArgument>()) {
            // Undoes the card's click: controls and input come back, the photo moment hides and
            // the menu returns.
            ToggleCelebrationUi(true);
            Presentation->EnableInput();
            if (_photoMomentControl) _photoMomentControl->Hide();
            if (_modelMenuControl) _modelMenuControl->Show();
        }
        // Handled events are passed on to the base as well, not swallowed here.
        BaseDuzeScreenControl::Notify(event);
    }

protected:
    void Construct() override {
        // The base hands the theme to the view and hides the screen before the children are made.
        BaseDuzeScreenControl::Construct();
        CreateAgents();
        Presentation->FinishedButtonClickedEvent +=
            Bind(this, [this] { Raise(DuzeCelebrationFinishedClickedEventArgument{}); });
        Presentation->ElementListButtonClickedEvent +=
            Bind(this, [this] { Raise(DuzeElementsListButtonClickedArgument{}); });
        Presentation->TroubleshooterButtonClickedEvent +=
            Bind(this, [this] { Raise(TroubleShooterButtonClickedEventArgument{}); });
        Presentation->ModelMenuButtonClickedEvent += Bind(this, &CelebrationDuzeScreenControl::OnModelMenuButton);
        Presentation->BackKeyPressedEvent += Bind(this, &CelebrationDuzeScreenControl::AskToLeave);
    }

    // Clears the same five events that `Construct` binds; a subscription added there needs its
    // line here too.
    void OnDispose() override {
        Presentation->FinishedButtonClickedEvent.Clear();
        Presentation->ElementListButtonClickedEvent.Clear();
        Presentation->TroubleshooterButtonClickedEvent.Clear();
        Presentation->ModelMenuButtonClickedEvent.Clear();
        Presentation->BackKeyPressedEvent.Clear();
    }

private:
    /// The back key asks whether to leave the party, as it does on the hub's home, in the words of a finished model;
    /// leaving is then what the finished button does.
    void AskToLeave() {
        Raise(PopupEventArgument(LeavingParty::FinishedPopup(Abstraction->LocalizationService(), Bind(this, [this] {
                                                                 Raise(DuzeCelebrationFinishedClickedEventArgument{});
                                                             }))));
    }

    void CreateAgents() {
        // The menu is made first because the photo moment's sort order is built on it. Either
        // child may be null, so each use of them tests for it.
        _modelMenuControl = CreateChild<IModelMenuControl>(
            CreateModelMenuOptions{.FranchiseManager = Abstraction->FranchiseManager(),
                                   .ExperienceOptions = Abstraction->ExperienceOptions(),
                                   .PlatformAppSettingsController = Abstraction->PlatformAppSettingsController(),
                                   .VarnelSettingsController = Abstraction->VarnelSettingsController(),
                                   .ConnectionManager = Abstraction->ConnectionManager(),
                                   .TrackingService = Abstraction->TrackingService()},
            SortOrderArgument::Above(GetUIPresentationSortOrder()));
        if (_modelMenuControl) _modelMenuControl->Hide();
        QudaPlatform::FranchiseManager* themes = Abstraction->FranchiseManager();
        // The photo moment sorts above the menu, or above this screen if there is no menu. Its
        // theme is the franchise manager's current one, null if that is of another type. The
        // session is handed over once, here, whereas `Builders` asks for it at each call.
        _photoMomentControl = CreateChild<IPhotoMomentControl>(
            CreatePhotoMomentOptions{
                .VarnelFranchiseData =
                    themes ? dynamic_cast<VarnelFranchiseData*>(themes->CurrentFranchiseData()) : nullptr,
                .LocalizationService = Abstraction->LocalizationService(),
                .ImageStep = Abstraction->ImageStep(),
                .ImageService = Abstraction->ImageService(),
                .ImagePrefix = Abstraction->ImagePrefix(),
                .SessionData = Session(),
                .TrackingService = Abstraction->TrackingService(),
                .VarnelConfiguration = Abstraction->VarnelConfiguration(),
            },
            SortOrderArgument::Above(_modelMenuControl ? _modelMenuControl->GetUIPresentationSortOrder()
                                                       : GetUIPresentationSortOrder()));
        if (_photoMomentControl) _photoMomentControl->Hide();
    }

    // Null without a connection. Inside the class the name `Session` finds this method rather than
    // the type, hence the alias declared outside.
    SessionRef Session() const {
        IConnectionManager* connection = Abstraction->ConnectionManager();
        return connection ? connection->Session() : nullptr;
    }
    std::vector<std::shared_ptr<Builder>> Builders() const {
        const SessionRef session = Session();
        return session ? session->Builders() : std::vector<std::shared_ptr<Builder>>{};
    }

    void ReportScreen(const char* screen) const {
        if (ITrackingService* tracking = Abstraction->TrackingService()) tracking->UpdateScreen(screen);
    }

    /// A picture of the finished model at half the screen's size, and every builder's full figure.
    std::shared_ptr<PhotoMomentCardData> PhotoCard() const {
        auto card = std::make_shared<PhotoMomentCardData>();
        // Taken only when there are both an image service and a step to draw. A screen of 1080 by
        // 2400 gives a picture of 540 by 1200, a quarter of the pixels.
        if (IVarnelImageService* images = Abstraction->ImageService(); images && Abstraction->ImageStep())
            card->StepImage = images->GetHandoverSnapshot(
                Abstraction->ImageStep(),
                Make<RenderTexture>(Engine::Screen::Width() / 2, Engine::Screen::Height() / 2));
        VarnelFranchiseData* theme = Abstraction->VarnelFranchiseData();
        const IAvatarsData* avatars = theme ? theme->GetAvatarsData() : nullptr;
        // Both lists grow together, so one position in them means the same builder. Null builders
        // are left out of both, and without avatar data a null picture keeps the place: avatar
        // indexes 3, null builder, 5 give two pictures and the indexes 3 and 5.
        for (const std::shared_ptr<Builder>& builder : Builders()) {
            if (!builder) continue;
            card->Avatars.push_back(avatars ? avatars->GetIcon(builder->AvatarIndex).FullIcon : nullptr);
            card->AvatarIndexes.push_back(builder->AvatarIndex);
        }
        card->ButtonText = LocalizationServiceExtensions::GetStringWithFallback(Abstraction->LocalizationService(),
                                                                                PHOTO_CARD_BUTTON, "");
        // Without a theme the card keeps its default colours, and its franchise data is null.
        if (theme) {
            card->BxLight = theme->BxLight();
            card->BxDark = theme->BxDark();
        }
        card->FranchiseData = theme;
        return card;
    }

    void OnModelMenuButton() {
        if (ITrackingService* tracking = Abstraction->TrackingService())
            tracking->TrackEvent(
                ButtonClick{.Label = VarnelTrackingButtonClickConstants::VN_MODELMENU_PHOTOMOMENTCARD_CLICK});
        if (_modelMenuControl) _modelMenuControl->Show();
        Presentation->ShowModelMenuButton(false);
    }

    // Runs once the menu has finished hiding. The photo moment is shown before its sequence
    // starts.
    void OpenPhotoMoment() {
        if (!_photoMomentControl) return;
        _photoMomentControl->Show();
        _photoMomentControl->StartTakePhotoSequence();
    }

    // Switches the screen's own controls and the model's input together; the input belongs to
    // another agent, so it is asked for by event. The figures and the confetti lie outside the
    // toggled root and are not affected.
    void ToggleCelebrationUi(bool show) {
        Presentation->ToggleUI(show);
        ToggleCelebrationModelInteraction event;
        event.EnableInput = show;
        Raise(std::move(event));
    }

    Ref<IModelMenuControl> _modelMenuControl;
    Ref<IPhotoMomentControl> _photoMomentControl;
    // Not reset by a later show, so the final screen is reported once in this control's life.
    bool _hasShownCelebrationAnimation = false;
};

// Describes how the agent is built on request: the view first, then the services around the
// request's options, then the control that joins them under the parent. Tracking comes from the
// factory, not from the options.
const AgentKind<ICelebrationDuzeScreenControl, CreateCelebrationDuzeScreenOptions, VarnelAgentFactory>
    KIND([](VarnelAgentFactory& factory, auto& request) {
        auto* view = factory.View<CelebrationDuzeScreenPresentation>(request);
        return Make<CelebrationDuzeScreenControl>(
            view, Make<CelebrationDuzeScreenAbstraction>(request.Options, factory.Tracking()), request.Parent);
    });

} // namespace
} // namespace QudaPlatform::CoBuilding
