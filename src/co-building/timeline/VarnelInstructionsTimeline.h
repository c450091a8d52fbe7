#pragma once

#include <memory>
#include <vector>

#include "co-building/protocol/BuildStep.h"
#include "co-building/timeline/VarnelEnrichmentProcessor.h"
#include "engine/core/Collections.h"
#include "timeline/data/TimelineStep.h"
#include "timeline/playback/InstructionsTimeline.h"

namespace QudaPlatform {
class TimelineContext;
struct VideoMediaData;
} // namespace QudaPlatform

namespace QudaPlatform::CoBuilding {

/// The timeline of one device in a co-building session. It grows as the server hands out steps: each comes with its
/// story media and, where it closes a sub-build, a closing step. It can be rebuilt from the server's history.
class VarnelInstructionsTimeline final : public InstructionsTimeline {
public:
    explicit VarnelInstructionsTimeline(TimelineContext* timelineContext);

    /// Keeps, for each step, the experience data that it had before its first server step came.
    bool EnableExperienceDataCache = false;

    /// The current step is marked as the last of the timeline; the server may still give more.
    bool IsFinished() const override;

    /// At its first place in the timeline.
    void SetCurrentStep(TimelineStep* step);
    /// Null when there are no steps.
    TimelineStep* GetCurrentStep() const override { return At(Cursor()); }
    TimelineStep* GetNextStep() const { return Cursor() < StepCount() - 1 ? At(Cursor() + 1) : nullptr; }
    bool IsCursorAtEnd() const { return Cursor() >= StepCount() - 1; }
    TimelineStep* GetLastStep() const { return Timeline().empty() ? nullptr : Timeline().back().Get(); }

    /// Among the model's steps. A negative index takes any copy; otherwise the step must lie in that copy, and a
    /// step outside every multi-build counts as copy 0.
    ZemoraStep* GetStepById(const std::string& stepId, int multiBuildIndex) const;
    /// Appends the step that the server gave, unless it is already the last one; the cursor stays.
    void AddNewBuildStep(std::shared_ptr<BuildStep> receivedBuildStep);
    /// The history comes newest first. The cursor ends on the last step. Its entries that name no step of the model
    /// are skipped, and told in one line for the whole history.
    void SetHistory(const std::vector<HistoricalBuildStep>& history);
    /// Steps appended in deep mode get no closing step.
    void SetIsDeepTimeline(bool isDeep) { _deepTimeline = isDeep; }
    /// The video that plays before the model's first step, if any.
    std::shared_ptr<VideoMediaData> GetBeforeVideoMediaDataForFirstStep();
    VarnelEnrichmentProcessor& GetStepEnrichmentProcessor() const { return *_varnelEnrichmentProcessor; }
    void RestoreExperienceDataCache();
    void ResetExperienceDataCache() { _experienceCacheDataMap.clear(); }
    /// With `leaveLast`, the step at the second-last place and those after it keep their markers.
    void RemoveLastStepMarkers(bool leaveLast);

    /// The steps in their order, which of them end the timeline, and the cursor.
    struct Kept {
        TimelineSteps Steps;
        std::vector<bool> LastMarks;
        int Cursor = 0;
    };
    Kept Keep() const;
    /// What a look back that rebuilt the timeline from the history leaves as it was, on the step it was on.
    void PutBack(const Kept& kept);

private:
    TimelineStep* At(int index) const { return index >= 0 && index < StepCount() ? Timeline()[index].Get() : nullptr; }
    ZemoraStep* LastInstructionsStep() const;
    enum class Appended { Steps, Missing, AlreadyLast };
    /// `AddNewBuildStep` without its log lines.
    Appended Append(const std::shared_ptr<BuildStep>& receivedBuildStep);

    bool _deepTimeline = false;
    Handle<TimelineContext> _timelineContext;
    Ref<VarnelEnrichmentProcessor> _varnelEnrichmentProcessor;
    OrderedMap<const TimelineStep*, std::shared_ptr<IExperienceData>> _experienceCacheDataMap;
    OrderedMap<std::string, Ref<ZemoraStep>> _currentStepMap;
};

using IVarnelInstructionsTimeline = VarnelInstructionsTimeline;

} // namespace QudaPlatform::CoBuilding
