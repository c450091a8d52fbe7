/*
 * Puts a step view under a real selector and player. The constructor binds the services that
 * transitions look up, GoTo builds and starts a sequence from the step last gone to, and Finish or
 * JumpTo runs the frames that play it. ExpectSceneOf then compares the scene with the step's
 * recorded view.
 */
#include "support/directing/DirectingStage.h"

#include "scene/SceneBrick.h"
#include "timeline/TimelineContext.h"
#include "timeline/data/ViewInfo.h"

namespace Testing {

DirectingStage::DirectingStage(const std::string& productNumber, std::string_view path)
    : StepViewStage(productNumber, path) {
    Navigation = Add<IStepNavigationControl>(CreateStepNavigationOptions{true, ProgressVisuals::ProgressSlider});
    // Steps count from 0, so the last index is one less than the count.
    Navigation->Setup(0, Sample.Timeline->StepCount() - 1, -1, false);
    Bags->Init(Sample.Data->BagBricksInfoMap, Sample.Data->LooseBricks, Sample.Timeline);
    Sample.Data->DisableBags() = true;
    Dependencies->Bind<IStepVisualizerControl>(View);
    Dependencies->Bind<IBagService>(Bags);
    Dependencies->Bind<ITrackingService>(Host->Tracking);
}

Ref<TransitionSequence> DirectingStage::GoTo(TimelineStep* step, bool instant) {
    // Made at the first step change, so that agents bound through Add before it are already in the
    // container.
    if (!Selector)
        Selector = Make<TransitionSequenceBasedSelector>(Sample.Timeline, Sample.Context, Dependencies, nullptr,
                                                         nullptr, nullptr);
    Player->CancelPlayback();
    Sample.Timeline->SetCursor(step);
    // The exchange hands over the previous step and stores the new one in one go; on the first
    // call the previous step is null.
    const Ref<TransitionSequence> sequence = Selector->BuildSequence(std::exchange(Current, step), step, instant);
    Player->PlaySequence(sequence).Forget();
    return sequence;
}

void DirectingStage::JumpTo(TimelineStep* step) {
    GoTo(step, true);
    RunFrames(2);
}

double DirectingStage::Finish() const {
    const double start = Time::Now();
    // A time-out fails the test without stopping it, and the time waited is still returned.
    EXPECT_TRUE(RunUntil([this] { return !Player->IsPlaying(); }, 30s));
    return Time::Now() - start;
}

TimelineStep* DirectingStage::StepBeside(const TimelineStep* step, int offset) const {
    // An offset that leads outside the timeline throws.
    return Sample.Timeline->Timeline().at(step->IndexInCurrentTimeline() + offset);
}

void DirectingStage::ExpectSceneOf(const BiStep& step) const {
    SCOPED_TRACE(step.Name());
    // Bricks that wait for their turn to fly in are hidden.
    View->StopBrickAnimations();
    const ViewInfo& view = *step.CurrentView;
    int wrongBricks = 0;
    for (const Handle<SceneBrick>& brick : Sample.Data->SceneBricksList) {
        // Ghosting wins: a brick in both lists must be ghosted and visible, and one in neither
        // must be hidden. A brick wrong in both respects counts once.
        const bool isGhost = Contains(view.GhostableBricks, brick);
        const bool isHidden = !isGhost && !Contains(view.ActiveBricks, brick);
        wrongBricks += brick->IsGhosted() != isGhost || brick->IsHidden() != isHidden;
    }
    EXPECT_EQ(wrongBricks, 0);
    EXPECT_LT(View->GetCameraDistance(view.CameraData), 0.01f);
}

std::string KindsIn(const TransitionSequence& sequence) {
    std::string kinds;
    for (const auto& transition : sequence.GetTransitions())
        kinds += (kinds.empty() ? "" : " ") + TypeOf(*transition).Name();
    return kinds;
}

} // namespace Testing
