#pragma once

#include "engine/core/Event.h"
#include "timeline/TimelineTypes.h"

namespace QudaPlatform {

class CoreTimelineStep;
struct CoreInstructionsTimeline;

/// The steps that a step screen plays, with a cursor. A mode whose steps arrive while it plays derives its own.
class InstructionsTimeline : public Object, public virtual IDisposable {
public:
    explicit InstructionsTimeline(std::shared_ptr<QudaPlatform::CoreInstructionsTimeline> coreTimeline = nullptr);

    const std::shared_ptr<QudaPlatform::CoreInstructionsTimeline> CoreInstructionsTimeline;

    /// Changing the list in place leaves the core timeline as it was.
    TimelineSteps& Timeline() { return _timeline; }
    const TimelineSteps& Timeline() const { return _timeline; }
    void SetTimeline(TimelineSteps steps);
    /// Tells every step its position, and whether it is the last.
    void AssignStepIndices();

    int Cursor() const { return _cursor; }
    int PreviousCursor() const { return _previousCursor; }
    int StepCount() const { return Count(_timeline); }
    /// The cursor stands on the last step, or there are no steps.
    virtual bool IsFinished() const { return _cursor >= StepCount() - 1; }

    void Next() { SetCursor(_cursor + 1); }
    void Previous() { SetCursor(_cursor - 1); }
    /// Clamps. The previous cursor follows even when the cursor stays where it is.
    void SetCursor(int value);
    /// Does nothing for a step of another timeline.
    void SetCursor(const TimelineStep* step);

    /// Throws an `ArgumentOutOfRangeException` when there are no steps.
    virtual TimelineStep* GetCurrentStep() const;
    /// Null when the previous cursor lies outside the steps.
    TimelineStep* GetPreviousStep() const;

    void Dispose() override { _timeline.clear(); }

protected:
    /// Clamps as `SetCursor` does, but the previous cursor stays where it was.
    void PlaceCursor(int value);

private:
    TimelineSteps _timeline;
    /// Keeps what the core timeline points at.
    std::vector<std::shared_ptr<CoreTimelineStep>> _coreSteps;
    int _cursor = 0;
    int _previousCursor = 0;
};

/// Moves the cursor of a timeline on the builder's requests.
class TimelinePlayer final : public Object {
public:
    explicit TimelinePlayer(Ref<IInstructionsTimeline> timeline) : _timeline(std::move(timeline)) {}

    /// Is given the step that is about to be left, also when the cursor will not move.
    Event<TimelineStep*> BeforeStepChange;

    void OnStepRequest(int stepIndex);
    void OnNextStep();
    void OnPreviousStep();

private:
    void AnnounceStepChange() const;

    Ref<IInstructionsTimeline> _timeline;
};

} // namespace QudaPlatform
