/*
 * Opens and closes what lies over the hub: the closing moment, details view, model selection,
 * videos, choice moment, statistics and element list. Many of these share the fullscreen container
 * of `Presentation`, so showing the content and sliding the container are tied together by
 * callbacks. Two flags, `_playingStartOnAHighVideo` and `_playingClosingMomentVideo`, tell
 * EndVideo what follows a film. The input lock taken when a path is focused is released here, by
 * the details view or the closing moment.
 */
#include "agents/choice-moment/IChoiceMomentControl.h"
#include "agents/element-list/IElementListControl.h"
#include "agents/settings-panel/ISettingsPanelControl.h"
#include "agents/top-panel/ITopPanelControl.h"
#include "directing/contracts/IVideoPlayerControl.h"
#include "rendering/cameras/PlatformMainCamera.h"
#include "scene/SceneBrick.h"
#include "single-user/hub-context/HomeOfYourModelContextFactory.h"
#include "single-user/hub/HomeOfYourModelControl.h"
#include "single-user/survey/NetPromoterScoreController.h"
#include "snapshots/ImageService.h"
#include "timeline-data/flow/BiFlowHelper.h"
#include "ui-kit/button/ButtonVariants.h"

namespace QudaPlatform {

void HomeOfYourModelControl::CreateClosingMoment() {
    const SubModelInfo& subModel = *_currentContext->SubModel;
    const CreateHoYMClosingMomentOptions options{.FranchiseManager = Abstraction->FranchiseManager,
                                                 .PlatformAppSettings = Abstraction->PlatformAppSettings,
                                                 .NpsConfiguration = Abstraction->NpsConfiguration,
                                                 .SkuProgressController = Abstraction->SKUProgressController,
                                                 .HasStatisticsEnabled = Abstraction->HasStatisticsEnabled,
                                                 .IsLoginRequired = Abstraction->IsLoginRequired,
                                                 .IsSubModelCompleted = AreAllNodesCompleted(),
                                                 .ChoiceSelectionData = _currentContext->ChoiceData,
                                                 .StatisticsData = Bind(this, &Self::GetStatisticsData),
                                                 .VideoUrl = subModel.AssemblyPathVideoUrl,
                                                 .CoverTexture = subModel.AssemblyPathVideoCoverAsset,
                                                 .SoahVideoUrl = subModel.SoahVideoUrl(),
                                                 .SoahVideoCoverAsset = subModel.SoahVideoCoverAsset,
                                                 .ModelSelectionEntryInfos = _modelSelectionEntryInfos,
                                                 .SelectedModelSelectionEntryInfo = _currentModelSelection};
    // With equal options the present control stays, along with the state it is in; any difference
    // replaces it.
    if (_hoymClosingMoment && options == _lastClosingMomentCreationOptions) return;

    _lastClosingMomentCreationOptions = options;
    DisposeChild(_hoymClosingMoment);
    // The sort order is taken from the settings control, which must therefore exist before this is
    // called.
    _hoymClosingMoment = CreateChild<IHoYMClosingMomentControl>(
        options, SortOrderArgument::Bellow(_settingsControl->GetUIPresentationSortOrder()));
}

// Settles what is seen of the closing moment: an open story choice comes first, then nothing at
// all if a path is unfinished or there are no cards, then the film, the animation or the collapsed
// panel.
void HomeOfYourModelControl::AddClosingMoment() {
    // The model is not finished before its story choice is made, which may have been left open in an earlier run.
    if (IsAwaitingChoice()) {
        _hoymClosingMoment->HideCompletely();
        // This can be reached again while the choice is on screen; it is then left as it stands.
        if (!_choiceMomentControl) OfferChoiceMoment(_currentContext->OpenChoiceData.get());
        return _inputLocker->Unlock();
    }
    if (!AreAllNodesCompleted() || !_hoymClosingMoment->HasAnyCards()) return _hoymClosingMoment->HideCompletely();

    // The order of the two conditions matters: until a path has been entered, the exchange isn't
    // reached and the flag is kept. A model that was already complete on arrival thus starts
    // collapsed, and the animation is still to come after the first path is entered.
    if (_enteredAtLeastOnePath && std::exchange(_hasNotSeenClosingMomentAnimation, false)) {
        _hoymClosingMoment->UpdateSubModelCompletion(true);
        // EndVideo reads this to show the closing moment once the film is over.
        _playingClosingMomentVideo = !_currentContext->SubModel->AssemblyPathVideoUrl.empty();
        if (_playingClosingMomentVideo)
            _hoymClosingMoment->PlayVideo();
        else
            _hoymClosingMoment->ShowAnimatedNoVideoClosingMoment();
    } else {
        _hoymClosingMoment->Show(PanelState::Collapsed);
    }
    _inputLocker->Unlock();
}

StatisticsData HomeOfYourModelControl::GetStatisticsData() const {
    constexpr float UNITS_PER_METRE = 100;
    StatisticsData data{.TimeSpent =
                            Abstraction->SKUProgressController->GetTimeSpentInSubModel(_currentContext->SubModel),
                        .BricksCount = Count(ModelBricks())};
    for (const Hoym::Node* path : _currentContext->HotspotInfos) data.StepsCount += Count(path->Steps);
    // Adds up the height of every brick as if all stood on one another: 500 bricks of 0.5 units
    // make 250 units, or 2.5 metres after the division. The heights come from the bounds last
    // measured.
    for (const SceneBrick* brick : ModelBricks()) data.BricksHeight += brick->GetBrickBounds().Size().y;
    data.BricksHeight /= UNITS_PER_METRE;
    return data;
}

void HomeOfYourModelControl::CreateStatisticsAgent() {
    DisposeChild(_statisticsControl);
    // The figures are those of this moment. The closing moment is given the bound function instead
    // and can ask again.
    _statisticsControl =
        CreateChild<IStatisticsControl>(StatisticsOptions{Abstraction->FranchiseManager, GetStatisticsData()},
                                        SortOrderArgument::Top(), Presentation->FullscreenContainer());
    _statisticsControl->Show();
    Presentation->ShowFullscreenContainer();
}

void HomeOfYourModelControl::CreateDetailsViewInternal(CreateHoYMDetailsViewUIOptions options) {
    DisposeChild(_hoymDetails);
    _hoymDetails = CreateChild<IHoYMDetailsViewUIControl>(std::move(options), SortOrderArgument::Above(Presentation));
}

void HomeOfYourModelControl::CreateDetailsView(bool isLocked, const Hoym::Node& path) {
    // The position after the last step stands for the completed path.
    CreateDetailsViewInternal({path.PathProgressSettings, Count(path.Steps) + 1, Hoym::GetStepBagData(path)});
    // The slider value is the one FocusOnPath has just set for an unlocked path, so it has to run
    // before this.
    _hoymDetails->ShowPath(_currentPathSliderValue, isLocked);

    const bool canGoBack = HasMultiplePaths() || Abstraction->IsForceOpeningBaseModel;
    _hoymDetails->SetBackButtonVisibility(canGoBack);
    // The menu takes the place of the back button: one of the two is shown, never both.
    canGoBack ? _hoymMenu->Hide() : _hoymMenu->Show();
    ShowModelMenuIfNecessary();
    // Ends the lock that FocusOnPath took, so no touch gets through before the panel reports back.
    _hoymDetails->Show(Bind(this, [this] { _inputLocker->Unlock(); }));
}

void HomeOfYourModelControl::DismissDetailsView() {
    // Disposed in the callback and not right away, so that the panel can finish hiding.
    if (_hoymDetails) _hoymDetails->Hide(Bind(this, [this] { DisposeChild(_hoymDetails); }));
}

// Needs a theme and the selection entries; Require covers both.
void HomeOfYourModelControl::CreateModelSelection(ShowOptions showOptions) {
    _modelSelectionControl = CreateChild<IModelSelectionControl>(
        ModelSelectionOptions{ToModelSelectionColors(Require(Theme())), Require(_modelSelectionEntryInfos)},
        SortOrderArgument::Top(), Presentation->FullscreenContainer());
    Abstraction->TrackingService->UpdateScreen("HoYM - Model selection");
    // Without the slide the selection shows itself at once. With it, the container comes first and
    // the selection follows in the callback.
    if (!showOptions.AnimateBackgroundFromBottom) return _modelSelectionControl->ShowModelSelection(showOptions);
    Presentation->ShowFullscreenContainer(
        Bind(_modelSelectionControl, [this, showOptions] { _modelSelectionControl->ShowModelSelection(showOptions); }));
}

void HomeOfYourModelControl::ApplyModelSelection(const ModelSelectionEntryInfo& selected) {
    // There is no context when a model is chosen for the first time, and then there is nothing of
    // a former model to clear away.
    if (_currentContext) {
        DisposeChild(_hoymDetails);
        DisposeChild(_hoymClosingMoment);
        _hoymMenu->HideImmediate();
        FullRate()();
        TurnOffShadows();
    }
    // CreateClosingMoment puts this into its options, so it must be set before a new closing
    // moment is made.
    _currentModelSelection = selected;
    const Context context = Abstraction->ContextFactory->CreateHomeOfYourModelContextFromSelection(selected.Obj);
    // FocusOnEOAHView builds its context from this sub-model. Without the update, coming back from
    // a path would bring up the model chosen before.
    Abstraction->InitialSubModel = context->SubModel;
    OnHomeOfYourModelContextChanged(context);
    HideAllBricks();

    // The old closing moment may have been disposed above, so the change of context must have made
    // a new one before its sort order and handle are asked for.
    GetSortingManager()->MoveBellow(_modelSelectionControl->GetUIPresentationSortOrder(),
                                    _hoymClosingMoment->GetUIPresentationSortOrder());
    _routines.Start(StowModelSelection(_hoymClosingMoment->InitializeHandleButtonOnRightSide()));
}

void HomeOfYourModelControl::LeaveModelSelection() {
    // Without a context no model lies beneath the selection, so leaving it means leaving the hub.
    if (!_currentContext) return Raise(ExitHomeOfYourModelEventArgument{});
    ReturnToPreviousScreen();
    // Input returns only when the selection is out of the way, so touches meant for it don't reach
    // the hub.
    const Action<> onHidden = Bind(this, [this] {
        EnableInput();
        _hoymClosingMoment->EnableInput();
        DisposeChild(_modelSelectionControl);
    });
    _modelSelectionControl->Hide(onHidden, {});
}

// Asks for the film by an event instead of opening the player itself. `AnimateIn` is false, which
// makes ShowVideo put the container in place without a slide. The third spinner colour lies
// halfway between the theme's two.
void HomeOfYourModelControl::PlaySoahVideo() {
    const Color primary = Require(Theme()).PrimaryColor();
    const Color secondary = Theme()->SecondaryColor();
    Raise(
        PlayVideoEventArgument({.ContentPath = _currentContext->SubModel->SoahVideoUrl(),
                                .ContentName = "StartOnAHighVideo",
                                .CoverAsset = _currentContext->SubModel->SoahVideoCoverAsset,
                                .AnimateIn = false,
                                .ProgressBarColor = primary,
                                .LoadingSpinnerColors = {primary, secondary, Color::Lerp(primary, secondary, 0.5f)}}));
}

void HomeOfYourModelControl::ShowVideo(const VideoPlayerConfiguration& configuration) {
    DisposeChild(_videoPlayer);
    _isSkippingVideo = false;
    _videoPlayer = CreateChild<IVideoPlayerControl>(
        CreateVideoPlayerOptions{Abstraction->PlatformAppSettings, Abstraction->FranchiseManager},
        SortOrderArgument::Bellow(nullptr), Presentation->FullscreenContainer());
    // The setting tells whether sound is on, hence the negation.
    _videoPlayer->SetVideoMuted(!Abstraction->PlatformAppSettings->GetVideoAudioStatus());
    _videoPlayer->SetSubtitlesVisible(Abstraction->PlatformAppSettings->GetVideoSubtitlesStatus());
    // A film that is not to animate in (the opening one) is in place when it is first seen: sliding the container in
    // after the player has shown it would drop it below the screen and bring it up again.
    const bool instant = !configuration.AnimateIn;
    _videoPlayer->Show(configuration,
                       Bind(this, [this, instant] { Presentation->ShowFullscreenContainer({}, instant); }));
}

void HomeOfYourModelControl::EndVideo() {
    // A second call after the player has been disposed does nothing.
    if (!_videoPlayer) return;
    _videoPlayer->Stop();
    // The opening film slides away from the hub's start, which is ready beneath it: begun once the film was out of
    // sight, the slide uncovered an empty 3D view, which a busy machine left standing for seconds.
    const bool wasOpeningFilm = std::exchange(_playingStartOnAHighVideo, false);
    // The flag was cleared by the exchange above, so the callback below works with this copy.
    if (wasOpeningFilm) {
        _stepVisualizer->ShowBricks(ModelBricks(), 0);
        IntroCameraAnimation();
    }
    Presentation->HideFullscreenContainer(Bind(this, [this, wasOpeningFilm] {
        // Tested again because the slide takes time and the player may be gone when it ends.
        if (_videoPlayer) _videoPlayer->Hide(Bind(this, [this] { DisposeChild(_videoPlayer); }));
        // After the opening film the exchange isn't reached, so a pending closing moment film is
        // not forgotten.
        if (!wasOpeningFilm && std::exchange(_playingClosingMomentVideo, false))
            _hoymClosingMoment->ShowAnimatedNoVideoClosingMoment();
    }));
}

void HomeOfYourModelControl::CreateChoiceMomentControl(SortOrderArgument sortOrder, IChoiceData* choices) {
    // Clears the top panel as well as an earlier choice moment, so the two can't pile up.
    CloseChoiceMoment();
    _choiceMomentControl = CreateChild<IChoiceMomentControl>(ChoiceMomentOptions{Abstraction->FranchiseManager},
                                                             std::move(sortOrder), Presentation->FullscreenContainer());
    _choiceMomentControl->Show(choices, true);
}

void HomeOfYourModelControl::ReopenChoiceMoment() {
    _hoymClosingMoment->Toggle(false);
    _hoymClosingMoment->Toggle(true);
    // Offers `ChoiceData`, while AddClosingMoment offers `OpenChoiceData`, the choice that is
    // still to be made.
    OfferChoiceMoment(_currentContext->ChoiceData.get());
}

void HomeOfYourModelControl::OfferChoiceMoment(IChoiceData* choices) {
    CreateChoiceMomentControl(SortOrderArgument::Top(), choices);
    // The choices react to touch only when the container has been shown. The callback is bound to
    // the same control that the raw pointer refers to.
    Presentation->ShowFullscreenContainer(Bind(_choiceMomentControl, [choices = _choiceMomentControl.Get()] {
        choices->MakeChoicesInteractable(true);
        choices->ToggleHighlightsAnimation(true);
    }));

    // Must follow CreateChoiceMomentControl, which begins with CloseChoiceMoment and would dispose
    // a panel made earlier.
    _choiceTopPanel = CreateChild<ITopPanelControl>(SortOrderArgument::Top(), Presentation->FullscreenContainer());
    // The container slides away with its content still in it; the controls are disposed after
    // that.
    const Action<> close =
        Bind(this, [this] { Presentation->HideFullscreenContainer(Bind(this, &Self::CloseChoiceMoment)); });
    _choiceTopPanel->SetButtons({TopPanelConfigurableButtonData{
        {.Customization = Theme(), .Id = "CloseChoiceMoment"}, close, ButtonVariants::CloseButton()}});
}

void HomeOfYourModelControl::CloseChoiceMoment() {
    DisposeChild(_choiceTopPanel);
    DisposeChild(_choiceMomentControl);
}

// Needs at least one timeline context, as it takes the explosions manager of the first.
Ref<ImageService> HomeOfYourModelControl::CreateImageService() const {
    return Make<ImageService>(&MainCamera(), Finished().TimelineContexts.at(0)->ExplosionsManager.Get());
}

void HomeOfYourModelControl::CreateElementList() {
    // Made when the list is first opened and used again for later openings.
    if (!_imageService) _imageService = CreateImageService();
    // The graph decides on the brick view: it is enabled for a model without a graph and for one
    // with the standard progression, and disabled for other graphs.
    const BiFlowHelper flow(Abstraction->InitialSubModel->BuildingExperience());
    _elementList = CreateChild<IElementListControl>(
        ElementListCreateOptions{.subModelInfo = _currentContext->SubModel,
                                 .renderingCameraOverlayColor = Require(Theme()).EopBackgroundColor(),
                                 .renderingCameraAngle = 31,
                                 .SkuNumber = Abstraction->SKUProgressController->GetSkuId(),
                                 .EoahFullBricksList = ModelBricks().ToVector(),
                                 .StepVisualizerControl = _stepVisualizer,
                                 .ImageService = _imageService,
                                 .EnableBrickView =
                                     !flow.HasBIGraph || flow.ArchetypeAs<StandardProgressionArchetype>(),
                                 .TimelineContexts = Finished().TimelineContexts,
                                 .BaseCustomerSupportUrl = Abstraction->BaseCustomerSupportUrl},
        SortOrderArgument::Above(Presentation));
    _elementList->Show();

    _openedElementsList = true;
    // Off for as long as the list is open. OnElementListHidden has to turn them on again and set
    // up the model environment that is taken away next.
    _stepVisualizer->ToggleColliders(false);
    RevertModelEnvironment();
    NotifyTouchTracking(true, "");
    Raise(HomeOfYourModelTrackingElementsListEventArgument(Abstraction->InitialSubModel->Name, true));
    _hoymMenu->DisableInput();
    HideUI();
    if (_hoymDetails) _hoymDetails->Hide();
    Presentation->DeleteHotspots();
}

// Undoes what CreateElementList changed. Colliders and surroundings are restored before
// FinishStartup, so the hub starts from a complete scene, just as it does after an intro.
void HomeOfYourModelControl::OnElementListHidden() {
    _stepVisualizer->ToggleColliders(true);
    DisposeChild(_elementList);
    // The model comes back in the surroundings that the list took away as it opened.
    SetupModelEnvironment(false);
    FinishStartup();
}

} // namespace QudaPlatform
