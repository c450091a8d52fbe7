#pragma once

#include "agents/tutorial/ITutorialControl.h"
#include "services/tracking/StepTimeTracker.h"
#include "services/tracking/TrackingContexts.h"

namespace QudaPlatform {

/// Follows what becomes of the tutorials that are shown on a step, for that step's analytics.
class TutorialTrackingHandler {
public:
    void AddTutorialShown(const TutorialState& state, TimelineStep* current);
    void TutorialActionPerformed(const std::string& name);
    void SetResultsForStartedTutorials(TutorialResultContext::Result result);
    /// Forgets those of all other steps.
    void Reset(TimelineStep* step);
    std::vector<TrackingContext> GetTrackingContexts() const;

private:
    struct Entry {
        bool HasResult = false;
        TutorialResultContext Context;
        StepTimeTracker Stopwatch;
        Handle<TimelineStep> StepAdded;

        void Resolve(TutorialResultContext::Result result);
    };

    Entry* FindEntry(const std::string& name);

    std::vector<Entry> _entries;
};

} // namespace QudaPlatform
