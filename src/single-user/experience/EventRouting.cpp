// What the single-user experience does with the events that reach the root of its agent tree.

#include "agents/brick-animations-editor/IBrickAnimationsEditorControl.h"
#include "agents/choice-moment/IChoiceMomentControl.h"
#include "agents/step-screen/StepDebugEvents.h"
#include "agents/tutorial/TutorialTrackingHandler.h"
#include "agents/while-building-browser/IWhileBuildingBrowserControl.h"
#include "directing/contracts/IBagVisualizerControl.h"
#include "directing/contracts/IVideoPlayerControl.h"
#include "experience/TimelineSession.h"
#include "instructions/model/GraphNode.h"
#include "services/ab-tests/AbTestFramework.h"
#include "services/tracking/TrackingEvents.h"
#include "single-user/closing-moment/IHoYMClosingMomentControl.h"
#include "single-user/experience/MiscDataSaving.h"
#include "single-user/experience/VanillaExperience.h"
#include "single-user/experience/VanillaExperienceAppSettings.h"
#include "single-user/experience/VanillaExperiments.h"
#include "single-user/hub/HoYMExperienceHandler.h"
#include "single-user/previewer/IModelPreviewerControl.h"
#include "single-user/rewards/IRewardsControl.h"
#include "single-user/step-view/ITimelineViewControl.h"
#include "single-user/survey/NetPromoterScoreController.h"
#include "single-user/tracking/VanillaExperienceTracking.h"
#include "single-user/tracking/VanillaTrackingEventFactory.h"
#include "single-user/vocabulary/ModeEvents.h"
#include "timeline/data/TimelineStep.h"
#include "timeline/playback/StepChangedEventArgument.h"
#include "ui-kit/display/OrientationManager.h"

namespace QudaPlatform {
namespace {

// Searches the instructions of each sub-model for the one that the node refers to, and returns the
// first sub-model that has it. It throws when there is none, so a caller needs no check for a
// failed search.
SubModelInfo* SubModelOfNode(const MekLib::BINode& node, const BuildingInstructionInfoMap& infos) {
    for (const auto& [subModel, instructions] : infos)
        if (Contains(Map(instructions, &BuildingInstructionInfo::BuildingInstruction), node.BI)) return subModel;
    throw InvalidOperationException("No SubModelInfo contains the specified BINode.");
}

} // namespace

// Time in a step is tracked before the base class and the routers act on the event, and only if
// there is a step to go to and a timeline view to take the contexts from. The routers are then
// tried in turn until one claims the event; what none of them claims goes to screen tracking, if
// there is a tracker.
void VanillaExperience::Notify(EventArgument& event) {
    if (auto* change = event.As<ChangeStepNotificationEventArgument>(); change && change->ToStep && _timelineView)
        TrackTimeSpentInStep(*change->ToStep, _timelineView->TutorialTrackingHandler().GetTrackingContexts());

    BaseQudaExperience::Notify(event);
    if (RouteExperienceEvent(event) || RoutePathEvent(event) || RouteModeEvent(event)) return;
    if (_tracking) _tracking->TrackScreenEvent(event);
}

bool VanillaExperience::RouteExperienceEvent(EventArgument& event) {
    if (event.Is<StartBuildingEventArgument>()) {
        LeavePreviewerToBuild();
    } else if (auto* request = event.As<RequestAppSettingsControllerEventArgument>()) {
        // The answer is written into the event itself, where the sender can read it.
        request->AppSettingsController = PlatformAppSettingsController;
    } else if (auto* back = event.As<LoadingScreenBackButtonClickedEventArgument>()) {
        CancelLoads();
        // The loads are cancelled either way; only an animated loading screen also needs the
        // handler to break off.
        if (back->IsAnimated && _experienceHandler) _experienceHandler->InterruptLoading();
    } else if (event.Is<ExitChooseYourPathEventArgument>() || event.Is<ExitHomeOfYourModelEventArgument>() ||
               event.Is<HoYMHomeClickedArgument>()) {
        // The different ways out become one event, whose branch below does the actual leaving.
        Raise(ExitExperienceEventArgument());
    } else if (event.Is<ExitExperienceEventArgument>()) {
        // The flag goes up before the loads are cancelled, so whatever the cancelling sets off
        // already finds it raised.
        _isLeaving = true;
        CancelLoads();
        RequestExperienceExit();
        _tracking->TrackExperienceExit();
    } else {
        return false;
    }
    return true;
}

// True means that the event was claimed, not that work was done: progress that arrives while
// exploring is not saved, yet it still goes no further to the mode router or to screen tracking.
bool VanillaExperience::RoutePathEvent(EventArgument& event) {
    if (auto* progress = event.As<SkuProgressEventArgument>()) {
        if (!IsExploring()) SaveSkuProgress(*progress);
    } else if (auto* changed = event.As<StepChangedEventArgument>()) {
        if (_timelineSession && changed->StepInfo) _timelineSession->SetStepInfo(*changed->StepInfo);
    } else if (auto* bag = event.As<BagOpenedEventArgument>()) {
        SaveBagOpened(bag->BagIndex);
    } else if (event.Is<SaveMiscDataEventArgument>()) {
        SaveMiscData();
    } else if (event.Is<ExitTimelineEventArgument>()) {
        ExitTimeline();
    } else if (event.Is<ContinueTimelineEvent>()) {
        // Going on enters the next path at its first step, while going back enters the previous
        // one at its last, so the builder meets the steps in unbroken order.
        StartNeighbouringPath(+1, StepSelectionMode::FirstStep);
    } else if (event.Is<BackFromContinuedTimelineEvent>()) {
        StartNeighbouringPath(-1, StepSelectionMode::LastStep);
    } else if (auto* jump = event.As<GoToStepEventArgument>()) {
        if (_timelineView) _timelineView->GoToStep(jump->StepName);
    } else if (auto* decision = event.As<ChoiceMomentDecisionEventArgument>()) {
        OnChoiceDecision(decision->Choice);
    } else if (auto* back = event.As<GoBackFromChoiceMomentEventArgument>()) {
        GoBackFromChoiceMoment(back->TimelineIdentifier);
    } else if (auto* skipped = event.As<RewardsSkipFinished>()) {
        ReportRewardsExperiment("Skip", skipped->StepID);
    } else if (auto* collected = event.As<RewardsCollectFinished>()) {
        ReportRewardsExperiment("Collect", collected->StepID);
    } else {
        return false;
    }
    return true;
}

bool VanillaExperience::RouteModeEvent(EventArgument& event) {
    if (auto* card = event.As<CardClickedEventArgument>()) {
        OnCardClicked(*card);
    } else if (auto* modular = event.As<ModularCardClickedEventArgument>()) {
        StartPath({modular->SubModelInfo});
    } else if (auto* selection = event.As<HomeOfYourModelPathSelectedEventArgument>()) {
        OnHubPathSelected(*selection);
    } else if (auto* model = event.As<ModelSelectionEventArgument>()) {
        OnModelSelected(model->Result);
    } else if (event.Is<ChooseYourPathMusicPlaybackBeginEventArgument>()) {
        _hasStartedMusicPlayback = true;
    } else if (auto* survey = event.As<CloseNpsEventArgument>()) {
        OnSurveyClosed(*survey);
    } else if (event.Is<LoginClickedEventArgument>()) {
        // The login runs on by itself and nothing here waits for it. It starts only with a hub
        // handler present, since its last step reports to that handler.
        if (HubHandler()) Login().Forget();
    } else if (event.Is<ExitWhileBuildingBrowserEventArgument>()) {
        if (_experienceHandler) _experienceHandler->Show();
    } else if (event.Is<SwitchToBaseModelEventArgument>()) {
        // The base model starts from the callback, once the handler has hidden its view.
        _experienceHandler->Hide(Bind(this, [this] { Require(HubHandler()).StartHoym(true); }));
    } else if (event.Is<BackFromForcedBaseModelEventArgument>()) {
        // The refresh comes between hiding and showing, so the view returns with the current
        // sub-model in place.
        _experienceHandler->Hide(Bind(this, [this] {
            _experienceHandler->Refresh(_currentSelectedSubModel);
            _experienceHandler->Show();
        }));
    } else {
        return false;
    }
    return true;
}

void VanillaExperience::LeavePreviewerToBuild() {
    // Taking the previewer out of the member first makes a repeated start event find null and stop
    // at the check. The local reference keeps the object alive until it has been disposed of and
    // removed from its parent.
    const Ref<IModelPreviewerControl> previewer = std::exchange(_modelPreviewer, nullptr);
    if (!previewer) return;

    _appSettings->ExperienceOverwrite = ExperienceOverwrite::none;
    previewer->Dispose();
    ControlFactory->RemoveChild(previewer);
    TurnToLandscapeAndStart().Forget();
}

Task<> VanillaExperience::TurnToLandscapeAndStart() {
    // The manager drops a change of orientations while it still turns to the previewer's portrait, which would
    // leave the building screens upright.
    co_await OrientationManager->WaitForRefreshed();
    // The experience may have been disposed of during the wait, and must then neither turn the
    // screen nor start.
    if (IsDisposed()) co_return;
    const std::vector landscape{ScreenOrientation::LandscapeLeft, ScreenOrientation::LandscapeRight};
    OrientationManager->SetPhoneOrientations(landscape);
    OrientationManager->SetTabletOrientations(landscape);
    StartExperience();
}

// A failed login, or an experience disposed of meanwhile, changes nothing. Otherwise the user id
// goes into the load arguments and the progress, which is saved before the hub hears of the
// result.
Task<> VanillaExperience::Login() {
    const LoginResult result = co_await _appSettings->TavoAuthHandler->Login();
    if (!result.success || IsDisposed()) co_return;

    LoadArgs.TavoUserGuid = result.user.id;
    _skuProgressController->UpdateUserId(result.user.id);
    _skuProgressController->Save();
    HubHandler()->HandleLoginResult(result);
}

void VanillaExperience::OnSurveyClosed(const CloseNpsEventArgument& event) {
    if (!event.GateCompleted) return;

    // With no sub-model open, the last one entered stands in. It is kept in the member, so later
    // readers such as the comparison in OnChoiceDecision see it too. If the name is still empty,
    // nothing is reported.
    if (_subModelName.empty() && _skuProgressController)
        _subModelName = _skuProgressController->GetLastEnteredSubModelAndPath().SubModelName;
    if (!_subModelName.empty())
        Raise(VanillaTrackingEventFactory::TrackCustomNpsClicked(LoadArgs.SkuId, _subModelName,
                                                                 event.NpsCompletionPercent));
}

void VanillaExperience::OnCardClicked(const CardClickedEventArgument& card) {
    // Require comes before the tracking, so a card without a sub-model fails before a click is
    // recorded.
    const std::string& subModelName = Require(card.SubModelInfo).Name;
    TrackingService->TrackEvent(
        ButtonClick{.Label = "Submodel: " + subModelName + ", Path: " + card.PathName,
                    .Classes = std::vector{"SubModel: " + subModelName, "Path: " + card.PathName}});
    StartPath({card.SubModelInfo, card.SubBuild}, card.PathId);
}

void VanillaExperience::OnHubPathSelected(const HomeOfYourModelPathSelectedEventArgument& selection) {
    if (!_experienceHandler) return;

    // The path starts only after the hiding, when the event may be gone. The callback therefore
    // holds its own copy of the selection and a counted reference to the step. With a step the
    // path opens exactly there, otherwise at its first step.
    _experienceHandler->Hide(Bind(this, [this, selection, step = Ref<TimelineStep>(selection.Step)] {
        StartPath(selection.SubModel, selection.PathSubBuilds, selection.PathIndex,
                  step ? StepSelectionMode::ExactStep : StepSelectionMode::FirstStep, step);
    }));
}

void VanillaExperience::StartNeighbouringPath(int offset, StepSelectionMode mode) {
    const int index = _activeSubBuildIndex + offset;
    // Past either end nothing happens: with three sub-builds and index 2 active, an offset of +1
    // gives 3 and is ignored.
    if (index >= 0 && index < Count(_selectedMultiSubBuilds))
        StartPath(_currentSelectedSubModel, _selectedMultiSubBuilds, index, mode);
}

void VanillaExperience::OnChoiceDecision(const std::string& choice) {
    // Choosing the sub-model that is already being built only closes the choice.
    if (choice == _subModelName) return _timelineView->HideChoiceMomentControl();

    const PathLocation chosen =
        PathLookup::GetChoicePathArgs(*SkuAssetAccessor->SkuInfo, *_currentSelectedSubModel, choice);
    // This check stands before the first change to the progress, so an unknown choice leaves no
    // trace but the log entry.
    if (!chosen) return Engine::Log::Error(Format("The choice '{0}' leads to no path.", choice));

    // The choice and the new position are recorded and saved before the hub refreshes, so both
    // ways on from here start from the updated progress.
    _progressLockImplementation->ChoiceMade(choice);
    _skuProgressController->SetLastEnteredSubModel(chosen.SubModel);
    _skuProgressController->SetLastEnteredPath(chosen.Path);
    _skuProgressController->Save();
    _experienceHandler->Refresh(chosen.SubModel);

    HoYMExperienceHandler* hub = HubHandler();
    // Without a hub or a visible timeline there is nothing to animate from, so the chosen path
    // starts at once. Otherwise the timeline is cleared away and the hub plays the choice
    // animation when it has been shown.
    if (!hub || !_timelineView || !_timelineView->IsShowing()) return StartPath(chosen);
    CleanTimelineView();
    hub->Show(Bind(hub, &HoYMExperienceHandler::AnimateChoiceMoment));
}

void VanillaExperience::GoBackFromChoiceMoment(const std::string& timelineIdentifier) {
    SkuInfo& sku = *SkuAssetAccessor->SkuInfo;
    // The way back is looked up in a graph, so either the sub-model or the product must have one.
    if (!_currentSelectedSubModel->HasBIGraph() && !sku.DependencyGraph()) return;

    const auto [target, choice] = PathLookup::FindWayBackFromChoice(sku, *_currentSelectedSubModel, timelineIdentifier);
    if (!target) return Engine::Log::Error(Format("No path leads to the choice of '{0}'.", timelineIdentifier));

    // A target can be found without a choice. When there is one, its record is erased so that it
    // no longer counts as made, and the hub is refreshed to match before the path starts.
    if (choice) {
        std::erase_if(_skuProgressController->GetChoiceProgress().Choices,
                      [&](const auto& made) { return made.Identifier == choice->PersistentId; });
        _experienceHandler->Refresh(_currentSelectedSubModel);
    }
    StartPath(target);
}

void VanillaExperience::OnModelSelected(const ModelSelectionResult& result) {
    if (!result.SelectedInfo) return;

    const SelectableModel& model = result.SelectedInfo->Obj;
    // A selection holds either a sub-model, which is taken as it is, or a graph node, whose
    // sub-model has to be searched for. A null value or a node of another kind leaves the current
    // sub-model alone.
    if (const auto* subModel = std::get_if<Ref<SubModelInfo>>(&model)) {
        if (*subModel) _currentSelectedSubModel = *subModel;
    } else if (const MekLib::BaseNode* node = std::get<MekLib::BaseNode*>(model); node && node->Is<MekLib::BINode>()) {
        _currentSelectedSubModel = SubModelOfNode(*node->As<MekLib::BINode>(), _subModelToBuildingInstructionInfos);
    }
}

void VanillaExperience::ReportRewardsExperiment(const char* pickedOption, const std::string& stepId) {
    using VanillaExperiments::BUILDING_TECHNIQUES_AB_TEST_NAME;
    // A missing accessor or sub-model leaves its field blank instead of stopping the report.
    // Exposure and action get the same details, so the two events can be matched.
    const std::string details =
        Format("SKU: {0}, SubmodelVXID: {1}, StepID: {2}", SkuAssetAccessor ? SkuAssetAccessor->SkuInfo->Id : "",
               _currentSelectedSubModel ? _currentSelectedSubModel->VxId : "", stepId);
    AbTestFramework->TriggerExposureTrackingEvent(BUILDING_TECHNIQUES_AB_TEST_NAME, details);
    AbTestFramework->TriggerActionTrackingEvent(BUILDING_TECHNIQUES_AB_TEST_NAME, pickedOption, details);
}

} // namespace QudaPlatform
