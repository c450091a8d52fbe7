#pragma once

#include "services/ab-tests/AbTestFramework.h"
#include "services/tracking/TrackingService.h"
#include "single-user/cards/INpsCardControl.h"
#include "single-user/cards/ModularPathCardControl.h"
#include "single-user/choose-your-path/ChooseYourPathCardStackPresentation.h"
#include "single-user/choose-your-path/IChooseYourPathCardStackControl.h"
#include "single-user/choose-your-path/IDifficultySelectionControl.h"
#include "single-user/progress/ProgressLock.h"

namespace QudaPlatform {

/// The stack's options, and the difficulty experiment, whose product is the setting "difficultyExperimentProduct".
class ChooseYourPathCardStackAbstraction final : public Abstraction {
public:
    ChooseYourPathCardStackAbstraction(CreateChooseYourPathCardStackOptions options, ITrackingService* trackingService,
                                       IAbTestFramework* abTestFramework)
        : Options(std::move(options)), TrackingService(trackingService), _abTestFramework(abTestFramework) {}

    const CreateChooseYourPathCardStackOptions Options;
    const Ref<ITrackingService> TrackingService;

    bool IsDifficultyExperimentEnabled() const;
    DifficultySelectionOptions GetDifficulties() const;
    /// The experiment's product is one model in two difficulties, and so gets one card.
    std::vector<Ref<SubModelInfo>> GetOfferedSubModels() const;
    /// Those that the locking scheme does not order come first.
    std::vector<MekLib::SubBuild*> GetOrderedPaths(const SubModelInfo& subModel) const;
    /// For developers: the bags that a path draws from, each with the loose bricks that go with it.
    std::string GetBagsDebugStringForPath(SubModelInfo& subModel, const MekLib::SubBuild* path) const;

private:
    bool IsDifficultyProduct() const;
    SubModelInfo* FindSubModel(std::string_view name) const;
    float GetFirstPathProgress(const SubModelInfo* subModel) const;

    Ref<IAbTestFramework> _abTestFramework;
};

/// Builds the cards and routes their taps. Its locks, celebrations and resets are in CardStackProgress.cpp.
class ChooseYourPathCardStackControl final
    : public Control<ChooseYourPathCardStackPresentation, ChooseYourPathCardStackAbstraction>,
      public virtual IChooseYourPathCardStackControl {
public:
    using Control::Control;

    void Notify(EventArgument& event) override;
    void Show(Action<> onComplete) override;
    void Refresh() override;
    void InvokeBackgroundTap() override;
    int GetLastSelectedCardIndex() const override { return _lastSelectedCardIndex; }
    void SetCardImageEnabled(int cardIndex, bool enabled) override;
    SubModelInfo* GetCurrentSubModel() const override { return _currentSubModel; }
    void ClearSubModel() override;

    void SetResetModeEnabled(bool enabled) override;
    void ResetProgressForAll() override;
    void ResetProgressForSelected() override;
    bool HasSelectedForReset() const override;

    void StartTrackingTimer() override { Presentation->StartTrackingTimer(); }
    float GetTrackingTime() const override { return Presentation->GetTrackingTime(); }
    void StopTrackingTimer() override { Presentation->StopTrackingTimer(); }
    ProgressType GetSubmodelProgressType(const SubModelInfo* subModelInfo) const override;
    ProgressType GetSkuProgressType() const override;

private:
    using Mode = ChooseYourPathCardStackMode;

    void Construct() override;
    void OnDispose() override { _stateChecks.Cancel(); }

    const CreateChooseYourPathCardStackOptions& Options() const { return Abstraction->Options; }
    ISkuProgressController& Store() const { return *Options().SkuProgressController; }
    IProgressLockImplementation& Locks() const { return *Options().ProgressLockImplementation; }
    ModularPathCardControl* FirstModularCard() const;

    // Building.
    void CreatePathCards(SubModelInfo* subModel);
    void CreateSubModelCards();
    void CreateModularPathCards();
    void CompleteOptions(PathCardCreateOptions& options, SubModelInfo* subModel);
    template <class TCard, class TOptions>
    Ref<TCard> CreateCard(TOptions options, SubModelInfo* subModel);
    void ApplyStartingLock(PathCardControl& card, bool isLocked);
    bool CanAddNps() const;
    void TryAddNps();
    void DisposeNps();

    /// Whether the tap goes on to start a path.
    bool HandleCardClicked(CardClickedEventArgument& click);
    bool HandleSubModelClicked(CardClickedEventArgument& click);

    // Progress.
    void UpdatePathsStateAccordingToDependency();
    Task<> CheckStateChanges(Seconds initialDelay, CancellationToken token);
    Task<> CelebrateCompletedCards(CancellationToken token);
    Task<> UnlockNextCards(CancellationToken token);
    Task<> CollapseModularCards(double startTime, CancellationToken token);
    /// Ends at once for a card that is fully visible, or gone.
    Task<> BringIntoView(const BaseCardControl& card);
    void OnResetAllConfirmed();
    void ResetPathCardProgress(PathCardControl& card);
    void ResetLinearlyFrom(int firstIndex);
    void DisposeNpsUnlessDue();

    /// A modular card's own cards follow it. The survey's card is not among them.
    std::vector<Ref<PathCardControl>> _cards;
    Ref<SubModelInfo> _currentSubModel;
    Ref<CoverImageHandler> _coverImageHandler;
    Ref<INpsCardControl> _npsCardControl;
    Ref<IDifficultySelectionControl> _difficultySelectionControl;
    CancellationTokenSource _stateChecks;
    int _lastSelectedCardIndex = 0;
    bool _hasAnimatedIn = false;
    bool _hasAnimatedToNps = false;
    /// Each path opens when the one before it is built.
    bool _useLinearProgression = false;
    bool _isResetting = false;
};

} // namespace QudaPlatform
