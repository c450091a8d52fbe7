#pragma once

#include <memory>
#include <optional>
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

    /// The current step is marked as the last of the timeline; the server may still give more.
    bool IsFinished() const override;

    /// At its first place in the timeline.
    void SetCurrentStep(TimelineStep* step);
    /// Null when there are no steps.
    TimelineStep* GetCurrentStep() const override { return At(Cursor()); }
    TimelineStep* GetNextStep() const { return Cursor() < StepCount() - 1 ? At(Cursor() + 1) : nullptr; }
    bool IsCursorAtEnd() const { return Cursor() >= StepCount() - 1; }
    TimelineStep* GetLastStep() const { return Timeline().empty() ? nullptr : Timeline().back().Get(); }
    /// The place of the last step that the server gave, ahead of its closing step and the media after it; the last
    /// place when no step is the server's.
    int LastInstructionsStepIndex() const;

    /// Among the model's steps. A negative index takes any copy; otherwise the step must lie in that copy, and a
    /// step outside every multi-build counts as copy 0.
    ZemoraStep* GetStepById(const std::string& stepId, int multiBuildIndex) const;
    /// Appends the step that the server gave, unless it is already the last one; the cursor stays.
    void AddNewBuildStep(std::shared_ptr<BuildStep> receivedBuildStep);
    /// The history comes newest first. The cursor ends on the last step. Its entries that name no step of the model
    /// are skipped, and told in one line for the whole history.
    void SetHistory(const std::vector<HistoricalBuildStep>& history);
    /// The cursor and the count of the live steps, also while a look back shows others.
    void SetLiveCursor(int index);
    int LiveStepCount() const { return _live ? Count(_live->Steps) : StepCount(); }

    /// A look back: the steps of that history, without closing steps, take the place of the live ones until it ends,
    /// and their steps' experience data comes back as it was then. The server's steps and rebuilds that come meanwhile
    /// go to the live steps, which come back with them, on the step that they were on.
    void BeginLookBack(const std::vector<HistoricalBuildStep>& history);
    void EndLookBack();
    bool IsLookingBack() const { return _live.has_value(); }
    /// The video that plays before the model's first step, if any.
    std::shared_ptr<VideoMediaData> GetBeforeVideoMediaDataForFirstStep();
    VarnelEnrichmentProcessor& GetStepEnrichmentProcessor() const { return *_varnelEnrichmentProcessor; }
    /// With `leaveLast`, the step at the second-last place and those after it keep their markers.
    void RemoveLastStepMarkers(bool leaveLast);

private:
    /// The steps in their order, which of them end the timeline, and the cursor. The steps are shared with the look
    /// back's, which numbers and marks them again.
    struct Kept {
        TimelineSteps Steps;
        std::vector<bool> LastMarks;
        int Cursor = 0;
    };
    Kept Keep() const;
    void PutBack(const Kept& kept);
    /// Makes a change of the server's to the live steps, which a look back keeps aside.
    template <typename Change>
    void OnTheLiveSteps(Change change);
    void Rebuild(const std::vector<HistoricalBuildStep>& history);

    TimelineStep* At(int index) const { return index >= 0 && index < StepCount() ? Timeline()[index].Get() : nullptr; }
    ZemoraStep* LastInstructionsStep() const;
    enum class Appended { Steps, Missing, AlreadyLast };
    /// `AddNewBuildStep` without its log lines.
    Appended Append(const std::shared_ptr<BuildStep>& receivedBuildStep);

    Handle<TimelineContext> _timelineContext;
    Ref<VarnelEnrichmentProcessor> _varnelEnrichmentProcessor;
    /// While a look back shows: the live steps, and the experience data that the look back replaced, by step.
    std::optional<Kept> _live;
    OrderedMap<const TimelineStep*, std::shared_ptr<IExperienceData>> _experienceCacheDataMap;
    OrderedMap<std::string, Ref<ZemoraStep>> _currentStepMap;
};

using IVarnelInstructionsTimeline = VarnelInstructionsTimeline;

} // namespace QudaPlatform::CoBuilding
