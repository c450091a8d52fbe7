#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Describe.h"
#include "engine/core/Handle.h"

namespace QudaPlatform {
class SubBuildInfo;
class ZemoraStep;
} // namespace QudaPlatform

namespace QudaPlatform::CoBuilding {

/// A list that several records hold at once: a step and the history entries made from it.
template <class T>
using SharedList = std::shared_ptr<std::vector<T>>;

/// The base of most payloads. Its "Type" is the server's own; the device never reads it.
struct InternalMessageData {
    std::string Type;

    DESCRIBE(InternalMessageData, Type)
};

/// Where a step stands inside the copies of a multi-build.
struct MultiBuildProgress {
    /// The copy being built.
    int Current = 0;
    /// How many copies there are.
    int Total = 0;
    std::string SubBuildIdForMultiBuildWidget;
    /// The sub-build of that id, looked up on the device; never sent.
    Engine::Handle<SubBuildInfo> SubBuildInfoForMultiBuildWidget;

    DESCRIBE(MultiBuildProgress, Current, Total, SubBuildIdForMultiBuildWidget)
};

/// A sub-build that changes hands or is finished. The builder members describe the receiver in a hand-over
/// message, and the builder who built it in a step's "Receive" entry.
struct SubbuildData : InternalMessageData {
    std::string SubBuildId;
    /// For a hand-over, the step at which it is handed over.
    std::string StepId;
    std::string SubBuildName;
    /// Builder id of the receiver of a hand-over.
    std::string HandoverTo;
    /// How many copies change hands, as decimal text.
    std::string SubBuildCount;
    std::string FromBuilderId;
    /// Who completed it; stands in when "FromBuilderId" is empty.
    std::string BuilderId;
    std::string InstallId;
    int BuilderIndex = 0;
    std::string BuilderState;
    int AvatarIndex = 0;

    DESCRIBE_DERIVED(SubbuildData, InternalMessageData, SubBuildId, StepId, SubBuildName, HandoverTo, SubBuildCount,
                     FromBuilderId, BuilderId, InstallId, BuilderIndex, BuilderState, AvatarIndex)
};

/// The next step that the server gives this device.
struct BuildStep : InternalMessageData {
    std::string StepId;
    std::string StepName;
    /// -1 outside every multi-build.
    int MultiBuildIndex = 0;
    /// Null outside a multi-build.
    std::shared_ptr<CoBuilding::MultiBuildProgress> MultiBuildProgress;
    /// The session's progress in whole percent.
    int Progress = 0;
    float ProgressDecimals = 0;
    /// Sub-builds handed to this device with the step; null or empty when none.
    SharedList<SubbuildData> Receive;
    SharedList<int> BagsToOpen;
    std::vector<std::string> BagsToOpenUuid;
    /// The device decides hand-overs from "Receive" instead.
    bool HasHandover = false;
    float EstimatedRemainingBuildTime = 0;

    DESCRIBE_DERIVED(BuildStep, InternalMessageData, StepId, StepName, MultiBuildIndex, MultiBuildProgress, Progress,
                     ProgressDecimals, Receive, BagsToOpen, BagsToOpenUuid, HasHandover, EstimatedRemainingBuildTime)
};

/// A finished step of the history. Made from a step, it shares that step's lists and progress.
struct HistoricalBuildStep : BuildStep {
    /// When the step was finished, as the server writes it.
    std::string CompletedAt;

    DESCRIBE_DERIVED(HistoricalBuildStep, BuildStep, CompletedAt)

    HistoricalBuildStep() = default;
    /// An entry for a step of the local timeline, without progress.
    explicit HistoricalBuildStep(const ZemoraStep& step);
    /// Carries the step's eight members that the history needs.
    explicit HistoricalBuildStep(const BuildStep& step);

    BuildStep ConvertToBuildStep() const;
};

} // namespace QudaPlatform::CoBuilding
