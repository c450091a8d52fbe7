/*
 * Plays two kinds of change through the step visualizer. The brick transition runs an overridable
 * camera sequence and then a completion that sets the final view without animation, while the out
 * transition clears a full-screen panel, hides the interface and optionally fades the model, in
 * that order.
 */
#include "co-building/step-views/CoBuildingBrickTransitions.h"

#include "directing/contracts/IElementOverviewControl.h"
#include "engine/async/Time.h"
#include "engine/async/Wait.h"
#include "timeline/data/BiStep.h"
#include "timeline/data/ViewInfo.h"
#include "visualizer/step-view/IStepVisualizerControl.h"

namespace QudaPlatform::CoBuilding {

Task<> BasicBrickTransition::Execute() {
    co_await CameraSequence();
    CompleteInternal();
}

Task<> BasicBrickTransition::CameraSequence() {
    co_await NextFrame();
    // The matching end call is in CompleteInternal, so an override of that method has to end the
    // clip itself.
    Visualizer().BeginHighRefreshRateClip(HighRefreshRateType::ThreeDimensional);
    IsCompleted = false;
    Visualizer().ResetOutline();
    if (_context->ToView) Visualizer().SetupStickers(_context->ToView->ActiveBricks);
    if (_context->FromStep)
        Visualizer().ToggleStickerAnimations(ToVector(_context->FromStep->Bricks), false, StickerAnimationDelay,
                                             StickerAnimationDuration);
}

void BasicBrickTransition::CompleteInternal() {
    IStepVisualizerControl& visualizer = Visualizer();
    // Without a target view the camera and bricks stay as they are; shadows, fittings and the
    // clip's end are still handled.
    if (const ViewInfo* view = _context->ToView) {
        visualizer.MoveCamera(view->CameraData, 0);
        visualizer.HideBricks(0);
        visualizer.ShowBricks(view->ActiveBricks, 0);
        visualizer.GhostBricks(view->GhostableBricks, 0);
    }
    visualizer.EnableShadows(_context->ShowShadows);
    visualizer.ProcessFittings();
    visualizer.EndHighRefreshRateClip(HighRefreshRateType::ThreeDimensional);
    IsCompleted = true;
}

Task<> BasicOutTransition::PlaySequence() {
    Visualizer().ResetOutline();
    IElementOverviewControl* panel = _context->ElementOverviewControl;
    if (panel && panel->State() == ElementOverviewState::Fullscreen) {
        panel->Show(ElementOverviewState::Open);
        const double limit = Time::Now() + FULLSCREEN_EXIT_LIMIT;
        const Handle<IElementOverviewControl> watched = panel;
        // The wait also ends when the panel is gone or the limit passes, so the state is checked
        // again afterwards to tell a timeout from a normal exit.
        co_await Wait(WaitUntil(Bind(this, [watched, limit] {
            return !watched || watched->State() != ElementOverviewState::Fullscreen || Time::Now() >= limit;
        })));
        if (watched && watched->State() == ElementOverviewState::Fullscreen)
            throw TimeoutException("The parts panel did not leave full screen");
    }
    _context->RequestShowUI(false);

    const BiStep* from = _context->FromBiStep();
    if (!from || !_fadeBricks || !from->CurrentView) co_return;
    const Ref<ViewInfo> view = from->CurrentView.Get();
    // Ghostable bricks vanish at once; active ones take 0.5 s, or 0 when instant, and the sequence
    // ends only once that fade calls back.
    Visualizer().HideBricks(view->GhostableBricks, 0);
    const float duration = _context->IsInstant ? 0 : _fadeOutModelToGhostTime;
    co_await WaitFor([&](Action<> done) { Visualizer().HideBricks(view->ActiveBricks, duration, done); });
}

} // namespace QudaPlatform::CoBuilding
