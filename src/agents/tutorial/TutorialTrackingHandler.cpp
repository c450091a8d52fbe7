/*
 * Keeps one entry per tutorial name, timed from when it is added, and turns the entries into
 * analytics contexts. Resolving an entry sets its result and duration together, so a context read
 * before that carries neither.
 */
#include "agents/tutorial/TutorialTrackingHandler.h"

#include "timeline/data/TimelineStep.h"

namespace QudaPlatform {

void TutorialTrackingHandler::Entry::Resolve(TutorialResultContext::Result result) {
    HasResult = true;
    Context.TutorialResult = result;
    Context.Duration = Stopwatch.ElapsedSeconds();
}

TutorialTrackingHandler::Entry* TutorialTrackingHandler::FindEntry(const std::string& name) {
    for (Entry& entry : _entries)
        if (entry.Context.TutorialName == name) return &entry;
    return nullptr;
}

void TutorialTrackingHandler::AddTutorialShown(const TutorialState& state, TimelineStep* current) {
    // A name that is still listed is not added again: its stopwatch runs on and its first
    // RepeatedShow stays.
    if (FindEntry(state.TutorialName)) return;
    _entries.push_back(
        {.Context = {.TutorialName = state.TutorialName, .RepeatedShow = state.RepeatedShow}, .StepAdded = current});
    _entries.back().Stopwatch.Start();
}

void TutorialTrackingHandler::TutorialActionPerformed(const std::string& name) {
    if (Entry* entry = FindEntry(name)) entry->Resolve(TutorialResultContext::Result::Success);
}

void TutorialTrackingHandler::SetResultsForStartedTutorials(TutorialResultContext::Result result) {
    // A tutorial already resolved, say as Success, keeps that result and its duration.
    for (Entry& entry : _entries)
        if (!entry.HasResult) entry.Resolve(result);
}

void TutorialTrackingHandler::Reset(TimelineStep* step) {
    std::erase_if(_entries, [step](const Entry& entry) { return entry.StepAdded != step; });
}

std::vector<TrackingContext> TutorialTrackingHandler::GetTrackingContexts() const {
    return Map(_entries, [](const Entry& entry) { return TrackingContext(entry.Context); });
}

} // namespace QudaPlatform
