/*
 * Keeps a list of steps, a core list that mirrors it and a cursor clamped to the steps, and lets a
 * player move that cursor on request. The player first announces the step under the cursor and
 * moves it afterwards, so a subscriber still finds the old position. Replacing the list leaves
 * both cursors and the steps' indices alone; the numbering is a call of its own.
 */
#include "timeline/playback/InstructionsTimeline.h"

#include "timeline-data/core/CoreDeepTimelineBuilder.h"
#include "timeline/data/TimelineStep.h"

namespace QudaPlatform {

InstructionsTimeline::InstructionsTimeline(std::shared_ptr<QudaPlatform::CoreInstructionsTimeline> coreTimeline)
    : CoreInstructionsTimeline(coreTimeline ? std::move(coreTimeline)
                                            : std::make_shared<QudaPlatform::CoreInstructionsTimeline>()) {}

void InstructionsTimeline::SetTimeline(TimelineSteps steps) {
    _timeline = std::move(steps);
    _coreSteps = Map(_timeline, [](const Ref<TimelineStep>& step) { return step->CoreTimelineStep; });
    CoreInstructionsTimeline->Timeline = Map(_coreSteps, [](const auto& core) { return core.get(); });
}

// A step that is listed twice keeps its later position: at 2 and 7 it ends up with index 7.
void InstructionsTimeline::AssignStepIndices() {
    for (int index = 0; index < StepCount(); ++index) {
        _timeline[index]->IndexInCurrentTimeline() = index;
        _timeline[index]->IsLastInCurrentTimeline() = index == StepCount() - 1;
    }
}

void InstructionsTimeline::SetCursor(int value) {
    _previousCursor = _cursor;
    PlaceCursor(value);
}

// With three steps, 3 becomes 2 and -1 becomes 0. With no steps, 0 or more becomes -1.
void InstructionsTimeline::PlaceCursor(int value) { _cursor = value < 0 ? 0 : std::min(value, StepCount() - 1); }

void InstructionsTimeline::SetCursor(const TimelineStep* step) {
    if (const int index = IndexOf(_timeline, step); index >= 0) SetCursor(index);
}

TimelineStep* InstructionsTimeline::GetCurrentStep() const {
    if (_cursor < 0 || _cursor >= StepCount()) throw ArgumentOutOfRangeException("The cursor stands on no step.");
    return _timeline[_cursor];
}

TimelineStep* InstructionsTimeline::GetPreviousStep() const {
    return _previousCursor < 0 || _previousCursor >= StepCount() ? nullptr : _timeline[_previousCursor].Get();
}

void TimelinePlayer::OnStepRequest(int stepIndex) {
    AnnounceStepChange();
    _timeline->SetCursor(stepIndex);
}

void TimelinePlayer::OnNextStep() {
    AnnounceStepChange();
    _timeline->Next();
}

void TimelinePlayer::OnPreviousStep() {
    AnnounceStepChange();
    _timeline->Previous();
}

void TimelinePlayer::AnnounceStepChange() const {
    // `GetCurrentStep` throws on an empty timeline, so it is asked only when somebody listens.
    if (BeforeStepChange.HasSubscribers()) BeforeStepChange(_timeline->GetCurrentStep());
}

} // namespace QudaPlatform
