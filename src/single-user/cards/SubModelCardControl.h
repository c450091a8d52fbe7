#pragma once

#include "single-user/cards/PathCardControl.h"

namespace QudaPlatform {

/// Answers for a whole sub-model where a path's card answers for one path.
class SubModelCardAbstraction final : public PathCardAbstraction {
public:
    explicit SubModelCardAbstraction(const PathCardCreateOptions& options);

    std::string GetPresentationName() const override;
    PathCardTexts GetTexts() const override { return {.PathName = Options.Name}; }
    bool GetImageFillsContainer() const override { return false; }

    std::string GetPathName() const override { return _subModelProgress->submodelName; }
    /// The mean of its paths; 0 without any.
    float GetProgress() const override;
    bool IsPathCompleted() const override;
    bool GetIsUnlocked() const override { return _subModelProgress->unlocked; }
    void ResetPathProgress() override { _subModelProgress->ResetSubmodelProgress(); }
    std::vector<std::string> GetPathNamesWithProgress() const;

private:
    bool& StartedCompletedAnimation() const override { return _subModelProgress->startedCompletedAnimation; }
    bool& FinishedCompletedAnimation() const override { return _subModelProgress->finishedCompletedAnimation; }
    void SaveLock(bool unlocked) override;

    SubmodelProgress _subModelProgress;
};

/// The card of a whole sub-model. The stack decides whether a tap starts it or shows its paths.
class SubModelCardControl final : public PathCardControl {
public:
    SubModelCardControl(PathCardPresentation* presentation, SubModelCardAbstraction* abstraction, IMediator* parent,
                        IAudioManager* audioManager)
        : PathCardControl(presentation, abstraction, parent, audioManager), Abstraction(abstraction) {}

    const Ref<SubModelCardAbstraction> Abstraction;

    void ResetProgressAndLock() override;

private:
    void Construct() override;
    void Choose() override;
    void OnEnable() override;
    void NotifyProgressReset() override;
};

using ISubModelCardControl = SubModelCardControl;

} // namespace QudaPlatform
