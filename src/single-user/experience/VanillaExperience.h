#pragma once

#include "content/loading/SkuAssetAccessor.h"
#include "experience/BaseQudaExperience.h"
#include "framework/async/TaskExtensions.h"
#include "single-user/experience/PathLookup.h"

namespace QudaPlatform {

class BadgeMappingManager;
class HoYMExperienceHandler;
class IChooseYourPathControl;
class IExperienceHandler;
class IModelPreviewerControl;
class ITimelineViewControl;
class MergedExploreTimeline;
class NetPromoterScoreController;
class PerformanceMonitor;
class TimelineSession;
class VanillaExperienceTracking;
enum class ProgressVisuals;
struct CardClickedEventArgument;
struct CloseNpsEventArgument;
struct ExperienceOptions;
struct HomeOfYourModelPathSelectedEventArgument;
struct ModelSelectionResult;
struct TimelineSelectionFlags;
struct TimelineSessionRecord;
struct VanillaExperienceAppSettings;
enum class ExperienceType;

/// Which step a path opens at. `ExactStep` is the given step, else the saved one.
enum class StepSelectionMode { ExactStep, FirstStep, LastStep };

/// Runs the single-user mode for one product: a mode's screen, and a step view for the path that is being built.
/// Its app settings are a `VanillaExperienceAppSettings`. Each group of private operations has a file of its own.
class VanillaExperience final : public BaseQudaExperience {
public:
    explicit VanillaExperience(ExperienceSetup setup);
    ~VanillaExperience() override;

    Event<const std::string&> SkuLoaded;
    /// Also after a start that failed or was cancelled; not for the previewer, nor in explore mode.
    Event<> OnExperienceStartFinished;
    /// Only those who subscribed before the start hear it.
    Event<const SkuProgressSettings&> SkuProgressUpdated;

    void Notify(EventArgument& event) override;
    void Dispose() override;

private:
    using ProgressSource = Ref<SubscribableProgress<float>>;
    using Paths = std::vector<MekLib::SubBuild*>;

    // VanillaExperience.cpp
    void Construct() override;
    Ref<QudaPlatform::OrientationManager> CreateOrientationManager() override;
    Ref<AudioLibraryManager> CreateAudioLibrary() override;
    Task<bool> CheckDeviceSupportAndShowPopup() override;
    DebugAnswer OnHandleDebugRequest(const DebugRequest& request) override;
    DebugAnswer AnswerCurrentSubModel(const DebugRequest& request) const;
    void ShowLoadingScreen(ProgressSource skuProgress, ProgressSource rootBuildProgress);
    void HideLoadingScreen();
    void CancelLoads();
    bool IsExploring() const;
    static void Log(const std::string& message);

    // StartUpFlow.cpp
    Task<> DoStartExperience() override;
    Task<bool> LoadAndOpenFirstScreen(CancellationToken token);
    Task<> RunModelPreview(CancellationToken token);
    Task<> LoadSkuAssetAccessor(Progress<> progress, CancellationToken token);
    Task<> LoadThemeAndEnrichment(Progress<> progress, CancellationToken token);
    Task<> SelectAndApplyFranchise();
    Ref<FranchiseData> GetFranchiseData() const;
    void AdoptTheme(FranchiseData* theme);
    void ApplyEnrichmentTheme(bool makeDefault);
    void StartExploring();
    void StartExport();
    void OnExportEnded();
    void ResumeOrShowMode();
    void CreateAndShowSmallPartsWarning();
    /// Shows the popup for the failure; its close leaves.
    Task<> HandleStartFailure(std::exception_ptr failure, bool hidesLoadingScreen = true);
    void LeaveAfterFailedStart();

    // ModeCreation.cpp
    Task<ExperienceType> ResolveExperienceType(CancellationToken token);
    Task<Ref<IExperienceHandler>> CreateExperienceHandler(Ref<SubModelInfo> subModel, CancellationToken token);
    Task<Ref<IExperienceHandler>> CreateHoYMExperience(CancellationToken token);
    Task<Ref<IExperienceHandler>> CreateCYPExperience(Ref<SubModelInfo> subModel, CancellationToken token);
    Ref<IExperienceHandler> CreateExploreExperience();
    Ref<IChooseYourPathControl> CreateChooseYourPathAgent(SubModelInfo* initialSubmodel);
    void EnterMode(const char* name, const SubModelInfo* subModel);
    Ref<NetPromoterScoreController> GenerateNpsController() const;
    HoYMExperienceHandler* HubHandler() const;

    // PathStart.cpp
    void StartPath(const PathLocation& location, std::optional<std::string> subBuildId = {});
    /// A failure is logged, and leads back to the mode's screen.
    void StartPath(Ref<SubModelInfo> subModel, Paths subBuilds, int activeSubBuildIndex, StepSelectionMode mode,
                   TimelineStep* step = nullptr, std::optional<std::string> subBuildId = {});
    void OpenSelectedPath(StepSelectionMode mode, TimelineStep* step, const std::optional<std::string>& subBuildId);
    void CreateTimelineViewAgent(ExperienceOptions experienceOptions, const TimelineSelectionFlags& flags);
    ProgressVisuals GetProgressVisuals() const;
    void TrackBuildingResume(const PathProgressSettings& pathProgress);
    void StartTimelineSession();
    void OnTimelineSessionExit(const TimelineSessionRecord& record);
    void SendDiagnosticEvents();
    void TrackTimeSpentInStep(const TimelineStep& step, const std::vector<TrackingContext>& contexts);
    void ExitTimeline();
    void ReturnToMode();
    void CleanTimelineView();
    void SetupProgressTrackers();
    void SaveSkuProgress(const SkuProgressEventArgument& progress);
    void SaveTimeSlice();
    void SaveBagOpened(int bagIndex);
    /// An author saves the edited misc data of the open sub-model.
    void SaveMiscData();

    // EventRouting.cpp
    bool RouteExperienceEvent(EventArgument& event);
    bool RoutePathEvent(EventArgument& event);
    bool RouteModeEvent(EventArgument& event);
    void LeavePreviewerToBuild();
    Task<> TurnToLandscapeAndStart();
    Task<> Login();
    void OnSurveyClosed(const CloseNpsEventArgument& event);
    void OnCardClicked(const CardClickedEventArgument& card);
    void OnHubPathSelected(const HomeOfYourModelPathSelectedEventArgument& selection);
    void StartNeighbouringPath(int offset, StepSelectionMode mode);
    void OnChoiceDecision(const std::string& choice);
    void GoBackFromChoiceMoment(const std::string& timelineIdentifier);
    void OnModelSelected(const ModelSelectionResult& result);
    void ReportRewardsExperiment(const char* pickedOption, const std::string& stepId);

    const std::shared_ptr<VanillaExperienceAppSettings> _appSettings;
    Ref<VanillaExperienceTracking> _tracking;
    Ref<PerformanceMonitor> _performanceMonitor;
    bool _isLeaving = false;

    // What the start-up flow has loaded and made.
    QudaPlatform::SkuAssetAccessor::NamedAssets _enrichmentAssets;
    Ref<GlobalDataAccessor> _globalDataAccessor;
    BuildingInstructionInfoMap _subModelToBuildingInstructionInfos;
    Ref<SkuProgressController> _skuProgressController;
    Ref<IProgressLockImplementation> _progressLockImplementation;
    Ref<BadgeMappingManager> _badgeMappingManager;
    ExperienceType _experienceType{};
    Ref<IExperienceHandler> _experienceHandler;
    Ref<IModelPreviewerControl> _modelPreviewer;
    Ref<MergedExploreTimeline> _mergedExploreTimeline;
    bool _hasStartedMusicPlayback = false;

    // The path that is being built, or was last.
    Ref<SubModelInfo> _currentSelectedSubModel;
    Paths _selectedMultiSubBuilds;
    int _activeSubBuildIndex = -1;
    /// Null for a model that is built as a whole.
    MekLib::SubBuild* _selectedSubBuild = nullptr;
    std::string _subModelName;
    std::string _pathName;
    Ref<ITimelineViewControl> _timelineView;
    /// Of the path last opened; the misc-data saver finds its steps there.
    Ref<TimelineContext> _lastTimelineContext;
    Ref<TimelineSession> _timelineSession;
    /// Up to this real time, the time in the path has been saved.
    double _timelineTime = 0;
};

} // namespace QudaPlatform
