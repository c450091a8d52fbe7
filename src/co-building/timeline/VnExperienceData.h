#pragma once

#include <memory>

#include "co-building/protocol/BuildStep.h"
#include "timeline/data/TimelineStep.h"

namespace QudaPlatform::CoBuilding {

/// The sub-builds that the builder receives at a step, read from its server step.
class HandoverBuildStepData {
public:
    explicit HandoverBuildStepData(std::shared_ptr<BuildStep> buildStep) : _buildStep(std::move(buildStep)) {}

    /// Empty without a server step.
    std::vector<SubbuildData> Receive() const;
    bool HasHandovers() const { return !Receive().empty(); }
    /// Empties the server step's own list, so every reader of that step sees no hand-over.
    void Clear();

private:
    std::shared_ptr<BuildStep> _buildStep;
};

using IHandoverBuildStepData = HandoverBuildStepData;

/// What ties a co-building timeline step to the server's step that made it, and to the step that it came from.
class VnExperienceData final : public IExperienceData {
public:
    VnExperienceData(std::shared_ptr<BuildStep> buildStep, TimelineStep* sourceLinkedStep);

    void SetBuildStep(std::shared_ptr<BuildStep> buildStep);
    void SetSourceLinkedStep(TimelineStep* step) { _sourceLinkedStep = step; }

    const std::shared_ptr<BuildStep>& GetBuildStep() const { return _buildStep; }
    HandoverBuildStepData& GetHandoverBuildStepData() { return *_handoverBuildStepData; }
    std::vector<int> BagsToOpen() const;
    /// Empty without a linked step.
    std::string SourceStepId() const;
    /// The linked step's sub-build; null unless that is an instructions step.
    ISubBuildInfo* Parent() const;
    bool SkipDuzeAnimation() const { return !BagsToOpen().empty(); }
    /// Its own server step's, else that of the nearest linked step that has one.
    std::shared_ptr<MultiBuildProgress> GetMultiBuildProgress() const;
    bool HasMultBuildProgress() const;

    ISubBuildInfo* FindParentMultiBuild() const override;
    std::optional<MultiBuildStepData> GetMultiBuildData() const override;

private:
    std::shared_ptr<BuildStep> _buildStep;
    // Weak: the step owns this data.
    Handle<TimelineStep> _sourceLinkedStep;
    std::unique_ptr<HandoverBuildStepData> _handoverBuildStepData;
};

using IVnExperienceData = VnExperienceData;

} // namespace QudaPlatform::CoBuilding
