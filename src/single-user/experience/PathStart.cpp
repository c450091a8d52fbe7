// The life of one path in the single-user experience: opening its step view, saving its progress, and leaving it.

#include "content/loading/BiLoadManager.h"
#include "content/loading/GlobalDataLoader.h"
#include "content/loading/SubBuildLoader.h"
#include "engine/storage/Resources.h"
#include "experience/TimelineSession.h"
#include "instructions/model/BuildingExperience.h"
#include "services/audio/IAudioManager.h"
#include "services/events/PlatformEvents.h"
#include "services/theming/FranchiseManager.h"
#include "services/tracking/TrackingContexts.h"
#include "single-user/experience/ExperienceSelector.h"
#include "single-user/experience/MergedExploreTimeline.h"
#include "single-user/experience/MiscDataSaving.h"
#include "single-user/experience/PathLookup.h"
#include "single-user/experience/VanillaExperience.h"
#include "single-user/experience/VanillaExperienceAppSettings.h"
#include "single-user/progress/BIFlowProgressImplementation.h"
#include "single-user/rewards/BadgeMappingManager.h"
#include "single-user/step-view/AnimationsEditorTimelineViewControl.h"
#include "single-user/tracking/VanillaExperienceTracking.h"
#include "single-user/tracking/VanillaTrackingEventFactory.h"
#include "single-user/vocabulary/IExperienceHandler.h"
#include "snapshots/choices/ChoiceFactory.h"
#include "timeline/SubModelToBuildingInstructionUtility.h"
#include "timeline/TimelineFactory.h"
#include "timeline/data/TimelineStep.h"
#include "timeline/playback/InstructionsTimeline.h"
#include "visualizer/navigation/IStepNavigationControl.h"

namespace QudaPlatform {
namespace {

namespace Events = VanillaTrackingEventFactory;

// For a record with savedStepIndex 4 and totalSteps 10, ExactStep gives 4, FirstStep gives 0 and
// the remaining mode gives 9, the last step. A path without a record starts at 0.
int StartingIndex(StepSelectionMode mode, const PathProgressSettings* progress) {
    if (!progress || mode == StepSelectionMode::FirstStep) return 0;
    return mode == StepSelectionMode::ExactStep ? progress->savedStepIndex : progress->totalSteps - 1;
}

/// A path's name may join those of several.
PathProgress RecordOfRunningPath(const SubmodelProgressSettings& subModel, const MekLib::SubBuild* path,
                                 const std::string& pathName) {
    // The id singles out the right record among those of the same name. An absent or empty id is
    // never compared, because two paths without ids would then look alike; the look-up by name
    // answers instead.
    for (const PathProgress& record : subModel.GetPaths(pathName)) {
        if (path && record && record->id && !record->id->empty() && record->id == path->PersistentId) return record;
    }
    return subModel.GetPath(pathName);
}

} // namespace

// Opens a single path, so its flags say neither that it continues another nor that another
// follows. A given subBuildId takes the place of the path's own id in those flags.
void VanillaExperience::StartPath(const PathLocation& location, std::optional<std::string> subBuildId) {
    StartPath(location.SubModel, {location.Path}, 0, StepSelectionMode::ExactStep, nullptr, std::move(subBuildId));
}

void VanillaExperience::StartPath(Ref<SubModelInfo> subModel, Paths subBuilds, int activeSubBuildIndex,
                                  StepSelectionMode mode, TimelineStep* step, std::optional<std::string> subBuildId) {
    // Everything is caught here, so a failure is logged and does not reach the caller. If a step
    // view exists by then, it stays open.
    try {
        // An index out of range throws before the old view has been touched. The path is also
        // fetched before the list is moved into its field further down.
        MekLib::SubBuild* path = subBuilds.at(activeSubBuildIndex);
        // First, because the old view's last save belongs to the old path.
        CleanTimelineView();
        _experienceHandler->Hide();

        // Starts the clock for SaveTimeSlice. Set any earlier, it would take time away from the
        // path that was just closed.
        _timelineTime = Time::Real();
        _subModelName = subModel->Name;
        _currentSelectedSubModel = subModel;
        _activeSubBuildIndex = activeSubBuildIndex;
        _selectedMultiSubBuilds = std::move(subBuilds);
        _selectedSubBuild = path;
        // A null path is allowed and gets an empty name, which StartTimelineSession replaces with
        // the modular path name for its record.
        _pathName = path ? path->Name.value_or("") : "";
        _skuProgressController->SetLastEnteredSubModel(subModel);
        _skuProgressController->SetLastEnteredPath(path);

        // The order matters: the session reads its current step and step count from the view that
        // OpenSelectedPath creates.
        OpenSelectedPath(mode, step, subBuildId);
        StartTimelineSession();
        SendDiagnosticEvents();
    } catch (...) {
        Engine::Log::Exception(std::current_exception());
        // Otherwise the builder would be left on an empty screen.
        if (!_timelineView) ReturnToMode();
    }
}

void VanillaExperience::OpenSelectedPath(StepSelectionMode mode, TimelineStep* step,
                                         const std::optional<std::string>& subBuildId) {
    SubModelInfo* subModel = _currentSelectedSubModel;
    MekLib::SubBuild* path = _selectedSubBuild;
    // Null without a path or without a record; the path then starts at its first step and no
    // resume or first-step event is raised.
    const PathProgress progress = path ? _skuProgressController->GetPathProgress(subModel, path) : nullptr;
    if (progress) TrackBuildingResume(*progress);
    _tracking->TrackTimeSpentBetweenMissions(_subModelName, _pathName);

    // With three selected paths, index 0 can be continued, index 1 can be continued and was
    // continued, and index 2 was only continued.
    const TimelineSelectionFlags flags{.TimelineName = _pathName,
                                       .SubBuildId = subBuildId.value_or(path ? path->PersistentId.value_or("") : ""),
                                       .CanBeContinued = _activeSubBuildIndex < Count(_selectedMultiSubBuilds) - 1,
                                       .WasContinued = _activeSubBuildIndex > 0};

    const auto choices = ChoiceFactory::Create(SkuAssetAccessor, subModel, flags, _subModelToBuildingInstructionInfos);
    if (choices) {
        // With a BIFlowProgressImplementation the choice that follows is withheld while another
        // path before it is incomplete; other lock implementations show it regardless.
        if (_progressLockImplementation.As<BIFlowProgressImplementation>() &&
            PathLookup::MustChoiceWait({subModel, path}, *_skuProgressController))
            choices->UpcomingChoices = nullptr;
        // The hub has its own way back to the model before the choice.
        if (_experienceType == ExperienceType::HoYM) choices->PreviousChoices = nullptr;
    }

    // A given step takes precedence: the index is then -1 and the step itself travels in
    // StartingStepInfo.
    ExperienceOptions options{.StartingStep = step ? -1 : StartingIndex(mode, progress.get()),
                              .StartingStepInfo = step,
                              .OpenedBags = _skuProgressController->GetOpenedBags(),
                              .StoryChoices = choices,
                              .ProgressVisuals = GetProgressVisuals(),
                              .ForceExploreMode = IsExploring()};
    const StoryData* story = PathLookup::FindStory(subModel->EnrichmentData().get(), path);
    if (story && story->EndOnAHighVideo) {
        options.VideoUrl = story->EndOnAHighVideo->Url;
        options.VideoCover = story->EndOnAHighVideo->CoverImage;
    }
    CreateTimelineViewAgent(std::move(options), flags);
}

void VanillaExperience::CreateTimelineViewAgent(ExperienceOptions experienceOptions,
                                                const TimelineSelectionFlags& flags) {
    TrackingService->UpdateScreen("Step View");

    SubModelInfo* subModel = _currentSelectedSubModel;
    // Throws if the sub-model has no entry; StartPath catches that and goes back to the mode.
    const auto& infos = _subModelToBuildingInstructionInfos.at(_currentSelectedSubModel);
    const auto enrichment = subModel->EnrichmentData();
    const SubmodelProgress progress = _skuProgressController->GetSubModelProgress(subModel);
    // Asking has an effect: both calls may claim a story for _pathName in the progress record.
    // They therefore belong to the opening of a path and need _pathName to be set already. Without
    // a record they return nothing.
    const StoryItems opening = PathLookup::GetPrependStoryItems(enrichment.get(), progress.get(), _pathName);
    const StoryItems closing = PathLookup::GetAppendStoryItems(enrichment.get(), progress.get(), _pathName);

    CreateTimelineViewOptions options;
    // Set only by explore mode. Even there the context can be null, for a sub-model with too few
    // loaded instructions, and the path then plays on its own like in the other modes.
    if (_mergedExploreTimeline)
        options.TimelineContext =
            _mergedExploreTimeline->GetOrCreateMergedExploreContext(*subModel, infos, GetCameraOffsets());
    if (options.TimelineContext) {
        options.Timeline = TimelineFactory::CreateMergedExploreTimeline(options.TimelineContext);
    } else {
        options.TimelineContext =
            SubModelToBuildingInstructionUtility::GetRelevantTimelineContext(subModel, infos, flags);
        options.Timeline = TimelineFactory::CreateInstructionTimeline(
            options.TimelineContext, flags, _subModelToBuildingInstructionInfos, false, opening, closing);
    }
    // Kept apart from the view's options for SaveMiscData, which needs the context later.
    _lastTimelineContext = options.TimelineContext;
    // Has to be read before experienceOptions is moved from below.
    options.Choices = experienceOptions.StoryChoices;
    options.AppSettings = _appSettings;
    options.FranchiseManager = FranchiseManager;
    options.SkuInfo = SkuAssetAccessor->SkuInfo;
    options.TimelineSelectionFlags = flags;
    options.ExperienceOldScaleRootCanvas = ExperienceRootCanvas;
    options.AudioManager = AudioManager;
    options.EnableMusicSupport = _hasStartedMusicPlayback;
    options.SkuProgressController = _skuProgressController;
    options.ExperienceOptions = std::move(experienceOptions);
    options.ProgressLockImplementation = _progressLockImplementation;
    options.BadgeMappingManager = _badgeMappingManager;
    options.SubModelToBuildingInstructionInfos = _subModelToBuildingInstructionInfos;

    // The step view goes above the mode's own screen if it has one; explore mode may have none,
    // and the view then sits at the bottom.
    IUIPresentationSortOrder* modeScreen = _experienceHandler->GetUIPresentationSortOrder();
    const SortOrderArgument sortOrder = modeScreen ? SortOrderArgument::Above(modeScreen) : SortOrderArgument::Bottom();
    const BuildingInstructionInfo* info =
        SubModelToBuildingInstructionUtility::GetBuildingInstructionInfo(subModel, infos, flags);
    // Authors get the view with the animation editor, others the ordinary one. The options are
    // moved in both branches, but only one of them runs.
    if (PathLookup::CanEditBrickAnimations(SkuAssetAccessor->AssetProvider(), *subModel,
                                           info ? info->BuildingInstruction : nullptr))
        _timelineView = ControlFactory->Create<AnimationsEditorTimelineViewControl>(std::move(options), sortOrder,
                                                                                    ExperienceNaturalScaleRootCanvas);
    else
        _timelineView = ControlFactory->Create<ITimelineViewControl>(std::move(options), sortOrder,
                                                                     ExperienceNaturalScaleRootCanvas);
}

ProgressVisuals VanillaExperience::GetProgressVisuals() const {
    // A setting other than None overrides the mode's own choice.
    if (_appSettings->ProgressVisualsOverride != ProgressVisuals::None) return _appSettings->ProgressVisualsOverride;
    return _experienceType == ExperienceType::HoYM ? ProgressVisuals::ProgressBar : ProgressVisuals::ProgressSlider;
}

void VanillaExperience::TrackBuildingResume(const PathProgressSettings& pathProgress) {
    // Reopening a completed path is neither a resume nor a first step, so nothing is raised.
    if (pathProgress.IsCompleted()) return;
    const std::string& skuId = SkuAssetAccessor->SkuInfo->Id;
    // Saved indices count from 0 and the event from 1, so a saved index of 4 is reported as step
    // 5.
    Raise(pathProgress.started
              ? Events::TrackCustomResumeBuilding(skuId, _subModelName, _pathName, pathProgress.savedStepIndex + 1)
              : Events::TrackCustomFirstStep(skuId, _subModelName, _pathName));
}

void VanillaExperience::StartTimelineSession() {
    _performanceMonitor->StartSession();
    TrackingService->SetContext(std::make_shared<PerformanceTrackingContext>(_performanceMonitor));
    // Changes the context that EnterMode set, so the SKU id stays and only the sub-model's part
    // follows the path being opened.
    if (const auto product = TrackingService->TryGetContext<ProductTrackingContext>()) {
        product->SubModel = _subModelName;
        product->Revision = _currentSelectedSubModel->Revision;
    }

    // Going from one path straight to the next does not pass through ExitTimeline, so the previous
    // session can still be running here.
    if (_timelineSession) _timelineSession->Stop();
    _timelineSession = TimelineSession::Factory::StartTracking(
        LoadArgs.SkuId, _subModelName, _currentSelectedSubModel->VxId,
        _pathName.empty() ? std::string(SubBuildLoader::MODULAR_PATH_NAME) : _pathName,
        _timelineView->GetCurrentStep());
    // One less than the view's count: 12 steps are recorded as 11.
    _timelineSession->SetTotalStepCount(_timelineView->GetTotalStepCount() - 1);
    _timelineSession->OnSKUExit += Bind(this, &VanillaExperience::OnTimelineSessionExit);
}

// Ends the performance session that StartTimelineSession began, then passes the finished record on
// to tracking.
void VanillaExperience::OnTimelineSessionExit(const TimelineSessionRecord& record) {
    _performanceMonitor->StopSession();
    Raise(TrackingEventFactory::TimelineSessionExitEvent(record));
}

void VanillaExperience::SendDiagnosticEvents() {
    const SubModelInfo& subModel = *_currentSelectedSubModel;
    Raise(DiagnosticsUpdatedEventArgument(DebugConstants::BI_ID, subModel.VxId));
    Raise(DiagnosticsUpdatedEventArgument(DebugConstants::BI_Platform, subModel.TargetPlatform));
    Raise(DiagnosticsUpdatedEventArgument(DebugConstants::BI_LastModifiedDate, subModel.LastModifiedDate));
    Raise(DiagnosticsUpdatedEventArgument(DebugConstants::BI_Maturity, subModel.Maturity));
    Raise(DiagnosticsUpdatedEventArgument(DebugConstants::BI_CurrentPath, _pathName));
}

void VanillaExperience::TrackTimeSpentInStep(const TimelineStep& step, const std::vector<TrackingContext>& contexts) {
    _tracking->TrackTimeSpentInStep(_subModelName, _pathName, step.Name(), contexts, IsExploring());
}

// Tracking and saving come before CleanTimelineView, because they need the view's current step and
// the path that is still selected. A second call finds no view and returns, so nothing is counted
// twice.
void VanillaExperience::ExitTimeline() {
    if (!_timelineView) return;

    _tracking->TrackTimeSpentInMission(_subModelName, _pathName);
    if (const TimelineStep* step = _timelineView->GetCurrentStep()) TrackTimeSpentInStep(*step, {});
    // The field is emptied first, so the next StartTimelineSession finds no old session to stop.
    if (const Ref<TimelineSession> session = std::exchange(_timelineSession, nullptr)) session->ManualExit();
    // Time spent exploring is not added to the path's building time on exit.
    if (!IsExploring()) SaveTimeSlice();
    TrackingService->RemoveContext<StepTrackingContext>();
    CleanTimelineView();
    ReturnToMode();
}

// Explore mode has no screen to go back to, so leaving its step view means leaving the experience.
void VanillaExperience::ReturnToMode() {
    if (IsExploring())
        Raise(ExitExperienceEventArgument());
    else
        _experienceHandler->Show();
}

void VanillaExperience::CleanTimelineView() {
    // The field is cleared before the view is taken down, so code that runs during the removal no
    // longer sees an open view, and calling this without a view does nothing.
    const Ref<ITimelineViewControl> view = std::exchange(_timelineView, nullptr);
    if (!view) return;

    ControlFactory->RemoveChild(view);
    view->Dispose();
    // A step may have themed the screen for itself.
    FranchiseManager->RevertToDefaultFranchise();
    // Comes after Dispose, since assets the view still holds would not count as unused.
    Resources::ReleaseUnused();
    TrackingService->RemoveContext<PerformanceTrackingContext>();
}

void VanillaExperience::SetupProgressTrackers() {
    // Safe to repeat: the first controller stays, and with it the progress and the single
    // subscription below.
    if (_skuProgressController) return;

    const auto catalog = Make<SkuProgressCatalog>(LoadArgs.TavoUserGuid, LoadArgs.IgnoreProgress
                                                                             ? PersistenceFactory::CreateNoPersistence()
                                                                             : BiLoadManager->Persistence);
    // The catalog is loaded before it is asked for the product's controller. SettingsSaved is
    // connected before that controller loads, so a save raised during loading is passed on too.
    catalog->Load();
    _skuProgressController = catalog->GetSkuProgressController(SkuAssetAccessor->SkuInfo);
    _skuProgressController->SettingsSaved += SkuProgressUpdated;
    _skuProgressController->Load();
}

// Stores the step and the time spent, then raises the completion events when the path has just
// been finished. It works on the selected path, which is why StartPath closes the old view before
// it changes the selection.
void VanillaExperience::SaveSkuProgress(const SkuProgressEventArgument& progress) {
    _skuProgressController->SaveCurrentStep(_currentSelectedSubModel, _selectedSubBuild, progress.Step,
                                            progress.TotalSteps);
    SaveTimeSlice();

    const SubmodelProgress subModel = _skuProgressController->GetSubModelProgress(_currentSelectedSubModel);
    const PathProgress path = subModel ? RecordOfRunningPath(*subModel, _selectedSubBuild, _pathName) : nullptr;
    // A completed path is reported once: not again when its flag is set, nor when the whole
    // sub-model had been completed before.
    if (!path || !path->ShouldBeTrackedAsCompleted() || path->trackedAsComplete || subModel->completedBefore) return;

    // The flag is set before the event goes out and written by the Save at the end, so later steps
    // of this path, or a later visit, do not report it again.
    path->trackedAsComplete = true;
    Raise(Events::TrackCustomBuildCompletePath(LoadArgs.SkuId, _subModelName, _pathName));
    // Asked after SaveCurrentStep, so the path finished just now is already counted. The model is
    // reported only when no path is left incomplete and this one counts towards the model.
    if (path->ShouldBeEvaluatedInModelCompletion() && !subModel->HasInCompletePaths())
        Raise(Events::TrackCustomBuildCompleteModel(LoadArgs.SkuId, _subModelName));
    _skuProgressController->Save();
}

void VanillaExperience::SaveTimeSlice() {
    const double now = Time::Real();
    // Reads the clock and restarts it in one go, so slices neither overlap nor leave gaps: from
    // 100 to 130 it stores 30 seconds, and the next slice begins at 130. The times are subtracted
    // as doubles, because a float would lose fractions of a large clock value.
    const auto seconds = static_cast<float>(now - std::exchange(_timelineTime, now));
    _skuProgressController->SaveTimeSpentInPath(_currentSelectedSubModel, _selectedSubBuild, seconds);
}

// Written at once, so an opened bag is remembered even if no further step is saved.
void VanillaExperience::SaveBagOpened(int bagIndex) {
    _skuProgressController->OpenBag(bagIndex);
    _skuProgressController->Save();
}

// CleanTimelineView leaves _lastTimelineContext set, so the request still carries it after the
// step view has closed.
void VanillaExperience::SaveMiscData() {
    MiscDataSaving::Save({.SubModel = _currentSelectedSubModel,
                          .SkuAssetAccessor = SkuAssetAccessor,
                          .PopupManager = PopupManager,
                          .TimelineContext = _lastTimelineContext,
                          .GlobalDataAccessor = _globalDataAccessor});
}

} // namespace QudaPlatform
