/*
 * Keeps the list of steps that the builder has reached and the cursor in it. Each build step from
 * the server, and each entry of a history, goes through Append, which finds the matching step,
 * gives it new experience data and adds its enriched sequence. During a look back the list shows a
 * past state while `_live` holds the real one; changes from the server are made to the live list
 * by way of OnTheLiveSteps. The step objects are shared by both lists, so their index, last mark
 * and experience data have to be kept and restored along with the lists.
 */
#include "co-building/timeline/VarnelInstructionsTimeline.h"

#include "co-building/timeline/VnExperienceData.h"
#include "engine/core/Log.h"
#include "engine/text/Format.h"
#include "timeline-data/side-data/StoryItemData.h"
#include "timeline/TimelineContext.h"
#include "timeline/data/BiStep.h"
#include "timeline/data/SubBuildInfo.h"
#include "timeline/data/TimelineData.h"

namespace QudaPlatform::CoBuilding {

VarnelInstructionsTimeline::VarnelInstructionsTimeline(TimelineContext* timelineContext)
    : _timelineContext(timelineContext) {
    for (const Ref<ZemoraStep>& step : timelineContext->TimelineData->GetAllSteps()) {
        if (!step) {
            Log::Error("Step is null");
            continue;
        }
        // The first step with an id wins, so the copies of a multi-build all resolve to the first
        // one here. GetStepById walks the whole list instead, to tell the copies apart.
        if (!_currentStepMap.contains(step->Id())) _currentStepMap.emplace(step->Id(), step);
    }
    _varnelEnrichmentProcessor = Make<VarnelEnrichmentProcessor>(timelineContext);
}

bool VarnelInstructionsTimeline::IsFinished() const {
    const TimelineStep* step = GetCurrentStep();
    return step && step->IsLastInCurrentTimeline();
}

void VarnelInstructionsTimeline::SetCurrentStep(TimelineStep* step) {
    if (!step) return Log::Error("Step is null");
    const auto found = std::ranges::find(Timeline(), step, &Ref<TimelineStep>::Get);
    if (found == Timeline().end()) return Log::Error("Step " + step->Name() + " not found in timeline");
    // Reached only for a step in the list; otherwise the cursor stays where it was.
    SetCursor(int(found - Timeline().begin()));
}

ZemoraStep* VarnelInstructionsTimeline::GetStepById(const std::string& stepId, int multiBuildIndex) const {
    for (const Ref<ZemoraStep>& step : _timelineContext->TimelineData->GetAllSteps()) {
        if (!step || step->Id() != stepId) continue;
        // A negative index accepts the first step with the id, whatever its copy.
        if (multiBuildIndex < 0) return step;
        const int copy = step->GetFirstAncestorMultiBuildIndex();
        // A step outside every multi-build reports -1 and counts as copy 0, so a request for copy
        // 0 finds it and one for copy 1 does not.
        if ((copy == -1 ? 0 : copy) == multiBuildIndex) return step;
    }
    return nullptr;
}

ZemoraStep* VarnelInstructionsTimeline::LastInstructionsStep() const {
    // Where no step is the server's, the last place holds none either.
    return dynamic_cast<ZemoraStep*>(At(LastInstructionsStepIndex()));
}

int VarnelInstructionsTimeline::LastInstructionsStepIndex() const {
    for (int index = StepCount() - 1; index >= 0; --index)
        if (dynamic_cast<ZemoraStep*>(At(index))) return index;
    return StepCount() - 1;
}

void VarnelInstructionsTimeline::AddNewBuildStep(std::shared_ptr<BuildStep> receivedBuildStep) {
    // OnTheLiveSteps empties `_live` before it runs the change, so the inner call no longer counts
    // as looking back and goes on to Append.
    if (IsLookingBack()) return OnTheLiveSteps([&] { AddNewBuildStep(receivedBuildStep); });
    switch (Append(receivedBuildStep)) {
    case Appended::Missing: return Log::Warning("Step with id " + receivedBuildStep->StepId + " not found");
    case Appended::AlreadyLast: return Log::Info("Step already added " + receivedBuildStep->StepId);
    case Appended::Steps: return;
    }
}

VarnelInstructionsTimeline::Appended
VarnelInstructionsTimeline::Append(const std::shared_ptr<BuildStep>& receivedBuildStep) {
    const Ref<ZemoraStep>* found = Find(_currentStepMap, receivedBuildStep->StepId);
    if (!found) return Appended::Missing;
    ZemoraStep* source = *found;
    // Has to happen before the data is replaced below. Only the first replacement is recorded: a
    // step that occurs twice in the history must get its live data back, not that of its first
    // occurrence.
    if (IsLookingBack() && !_experienceCacheDataMap.contains(source))
        _experienceCacheDataMap.emplace(source, source->ExperienceData);
    // Comes before the check for a repeated step, so a build step that is sent again still
    // refreshes the data, though it adds nothing to the list.
    source->ExperienceData = std::make_shared<VnExperienceData>(receivedBuildStep, source);
    if (const std::shared_ptr<MultiBuildProgress>& progress = receivedBuildStep->MultiBuildProgress;
        progress && !progress->SubBuildIdForMultiBuildWidget.empty()) {
        if (ISubBuildInfo* widget =
                _timelineContext->TimelineData->GetSubBuildByIdFromRoot(progress->SubBuildIdForMultiBuildWidget, -1))
            progress->SubBuildInfoForMultiBuildWidget = widget;
    }
    // Media and closing steps at the end of the list are passed over, so they do not hide a
    // repeated step.
    if (LastInstructionsStep() == source) return Appended::AlreadyLast;

    // A look back shows the steps as they were built, with no closing step between its sub-builds.
    for (const Ref<TimelineStep>& step : _varnelEnrichmentProcessor->GetEnrichedSequence(source, !IsLookingBack())) {
        // Taken before the step is added, so it equals the step's place in the list.
        step->IndexInCurrentTimeline() = StepCount();
        Timeline().push_back(step);
    }
    return Appended::Steps;
}

void VarnelInstructionsTimeline::SetHistory(const std::vector<HistoricalBuildStep>& history) {
    if (IsLookingBack()) return OnTheLiveSteps([&] { Rebuild(history); });
    Rebuild(history);
}

void VarnelInstructionsTimeline::SetLiveCursor(int index) {
    if (IsLookingBack()) return OnTheLiveSteps([&] { SetCursor(index); });
    SetCursor(index);
}

void VarnelInstructionsTimeline::Rebuild(const std::vector<HistoricalBuildStep>& history) {
    Timeline().clear();
    Timeline().reserve(history.size() + 10);
    std::size_t missing = 0;
    std::string firstMissing;
    // Walks from the back: the last entry of the history becomes the first step of the timeline.
    for (auto entry = history.rbegin(); entry != history.rend(); ++entry) {
        auto step = std::make_shared<BuildStep>(entry->ConvertToBuildStep());
        step->Receive = std::make_shared<std::vector<SubbuildData>>();
        step->BagsToOpen = std::make_shared<std::vector<int>>();
        // The count goes up only for a missing step, and the first id is kept. Three missing
        // entries thus give one warning that names the first and speaks of 2 more.
        if (Append(step) == Appended::Missing && missing++ == 0) firstMissing = step->StepId;
    }
    if (missing == 1) Log::Warning("Step with id " + firstMissing + " not found");
    if (missing > 1)
        Log::Warning(Format("Step with id {0} not found, nor the steps of {1} more entries of the history",
                            firstMissing, missing - 1));
    // A rebuild is no move: the step that was left before it stays the one that was left.
    PlaceCursor(StepCount() - 1);
}

std::shared_ptr<VideoMediaData> VarnelInstructionsTimeline::GetBeforeVideoMediaDataForFirstStep() {
    const ZemoraSteps& steps = _timelineContext->TimelineData->GetAllSteps();
    if (steps.empty() || !steps.front()) return nullptr;
    // Nothing is added to the timeline, but building the sequence can still set the last mark and
    // fill in empty experience data on the steps.
    for (const Ref<TimelineStep>& step : _varnelEnrichmentProcessor->GetEnrichedSequence(steps.front(), true)) {
        const auto* media = dynamic_cast<const MediaStep*>(step.Get());
        if (!media) continue;
        if (auto video = std::dynamic_pointer_cast<VideoMediaData>(media->StoryItem);
            video && video->LinkType == StoryLinkType::Before)
            return video;
    }
    return nullptr;
}

void VarnelInstructionsTimeline::RemoveLastStepMarkers(bool leaveLast) {
    for (const Ref<TimelineStep>& step : Timeline()) {
        // With `leaveLast` and five steps, the loop stops at index 3: steps 0 to 2 lose their
        // mark, while 3 and 4 keep theirs.
        if (leaveLast && step->IndexInCurrentTimeline() == StepCount() - 2) break;
        step->IsLastInCurrentTimeline() = false;
    }
}

void VarnelInstructionsTimeline::BeginLookBack(const std::vector<HistoricalBuildStep>& history) {
    // A second look back without an end in between must not replace the live state with the one
    // that is only being shown.
    if (!IsLookingBack()) _live = Keep();
    Rebuild(history);
}

void VarnelInstructionsTimeline::EndLookBack() {
    if (!IsLookingBack()) return;
    // Puts back the data that the steps had before the look back. `_live` is emptied only
    // afterwards, in the same move that restores the list.
    for (const auto& [step, data] : _experienceCacheDataMap) const_cast<TimelineStep*>(step)->ExperienceData = data;
    _experienceCacheDataMap.clear();
    PutBack(*std::exchange(_live, std::nullopt));
}

// Swaps the live list in, runs the change on it, keeps the result as the new live state and then
// shows the looked-back list again.
template <typename Change>
void VarnelInstructionsTimeline::OnTheLiveSteps(Change change) {
    const Kept shown = Keep();
    const int shownBefore = PreviousCursor();
    std::vector<std::pair<const TimelineStep*, const IExperienceData*>> lookedBack;
    // Notes which data the look back gave to each step, so that a replacement made by the change
    // can be recognised by its different pointer.
    for (const auto& [step, data] : _experienceCacheDataMap) lookedBack.emplace_back(step, step->ExperienceData.get());
    PutBack(*std::exchange(_live, std::nullopt));
    change();
    // What the server says of a step now is the data that it keeps once the look back ends.
    for (const auto& [step, data] : lookedBack)
        if (step->ExperienceData.get() != data) _experienceCacheDataMap.erase(step);
    _live = Keep();
    PutBack(shown);
    // PutBack restores the cursor but not the place that was left before it. With 3 as the
    // previous place and 4 as the current one, the cursor is placed on 3 without a move and then
    // moved to 4, which brings both back.
    PlaceCursor(shownBefore);
    SetCursor(shown.Cursor);
}

VarnelInstructionsTimeline::Kept VarnelInstructionsTimeline::Keep() const {
    Kept kept{.Steps = Timeline(), .Cursor = Cursor()};
    // The marks sit on the shared steps and would be overwritten by another list, so they are
    // copied out, one for each entry of Steps.
    for (const Ref<TimelineStep>& step : kept.Steps) kept.LastMarks.push_back(step->IsLastInCurrentTimeline());
    return kept;
}

void VarnelInstructionsTimeline::PutBack(const Kept& kept) {
    Timeline() = kept.Steps;
    // Indices are written anew because a step may have had another place in the list shown until
    // now.
    for (int index = 0; index < StepCount(); ++index) {
        Timeline()[index]->IndexInCurrentTimeline() = index;
        Timeline()[index]->IsLastInCurrentTimeline() = kept.LastMarks[index];
    }
    PlaceCursor(kept.Cursor);
}

} // namespace QudaPlatform::CoBuilding
