/*
 * Takes the scene from one step to the next by flying the camera, leaving a sub-build, starting a
 * copy of a multi-build, or cutting at once. The camera transitions fill in phases before, during
 * and after the camera move, and CompleteInternal settles what must hold at the end. Visualizer
 * callbacks are wrapped in waits, so that fades and moves follow one another. The shared context
 * supplies both steps and also carries a flag from the multi-build transition to a later sub-build
 * exit.
 */
#include "directing/transitions/CameraTransitions.h"

#include "directing/BrickLists.h"
#include "directing/contracts/IAlignmentValidationControl.h"
#include "directing/contracts/IElementOverviewControl.h"
#include "directing/contracts/IMultiBuildPreviewControl.h"
#include "engine/async/Wait.h"
#include "rendering/VisibilityManager.h"
#include "timeline/data/SubBuildInfo.h"
#include "timeline/data/ViewInfo.h"
#include "timeline/explosions/IExplosionsManager.h"
#include "visualizer/navigation/IStepNavigationControl.h"
#include "visualizer/step-view/IStepVisualizerControl.h"

namespace QudaPlatform {
namespace {

constexpr float GHOST_FADE_DURATION = 0.5f;
/// Time to take in a sub-build that has jumped into its exploded place.
constexpr float EXPLODED_MOUNT_PAUSE = 0.5f;

/// Nothing would stay on screen for the camera to follow.
bool SharesNoBricks(const InstructionsTransitionHelper& change) {
    return change.SubBuildIsHiddenInMountingStep || change.HasCompletelyDifferentActiveBricksInTheNextStep();
}

} // namespace

// The choice is made once, at construction, so the ghost fade and the camera move agree on it even
// if the context changes later.
MoveSimpleCameraTransition::MoveSimpleCameraTransition(Ref<InstructionsTransitionContext> context)
    : CameraTransitionSequence(std::move(context)), _shouldSkipCameraTransition(ShouldCut()) {}

bool MoveSimpleCameraTransition::ShouldCut() const {
    const InstructionsTransitionHelper& change = Change();
    // This comes first and so outranks the rest: a change to or from a callout is flown even when
    // the context is instant or the step asks to skip.
    if (change.IsGoingToOrFromCallout()) return false;
    return change.ToBiStep->SkipCameraTransition() || _context->IsInstant || SharesNoBricks(change) ||
           change.IsSameStep();
}

Task<> MoveSimpleCameraTransition::PreCameraSequence() {
    // The fade is kept in a field and not awaited here, so the camera phase need not wait for the
    // ghosts.
    _ghosting = FadeGhosts();
    return {};
}

// The two fades run one after the other: with bricks on both lists they take 0.5 + 0.5 = 1 second,
// and no time when the camera cuts.
Task<> MoveSimpleCameraTransition::FadeGhosts() {
    const float duration = _shouldSkipCameraTransition ? 0 : GHOST_FADE_DURATION;
    if (const SceneBrickList bricks = Change().GetBricksToUnghost(); !bricks.empty()) {
        co_await WaitFor([&](Action<> done) {
            Visualizer().GhostBricks(bricks, duration, AlphaLevel::Ghost, AlphaLevel::One, done);
        });
    }
    if (const SceneBrickList bricks = Change().GetBricksToGhost(); !bricks.empty()) {
        // The bricks are shown in full first, because the fade below starts from full alpha.
        Visualizer().ShowBricks(bricks, 0);
        co_await WaitFor([&](Action<> done) {
            Visualizer().GhostBricks(bricks, duration, AlphaLevel::One, AlphaLevel::Ghost, done);
        });
    }
}

Task<> MoveSimpleCameraTransition::CameraSequence() {
    const auto to = Change().GetToStepActiveCameraData();
    // The time grows with the distance within fixed bounds, so even a distance of zero takes the
    // minimum unless the camera cuts.
    const float flightTime = Math::Clamp(Visualizer().GetCameraDistance(to) * CameraAnimationDurationPerUnit,
                                         MinCameraAnimationDuration, MaxCameraAnimationDuration);
    const float duration = _shouldSkipCameraTransition ? 0 : flightTime;
    // When no other move replaces this one, both the move and the delay report, so `done` must
    // bear being called twice.
    return WaitFor([&](Action<> done) {
        Visualizer().MoveCamera(to, duration, done);
        // A move that another replaces never calls back.
        Delay(duration, Token()).OnCompleted(done);
    });
}

Task<> AlignmentValidationTransitionSequence::PlaySequence() {
    // The whole simple move runs first. Input is enabled and the check mark appears only once it
    // has ended.
    co_await Wait(MoveSimpleCameraTransition::PlaySequence());
    Navigation().EnableInput();
    ViewInfo* view = _context->ToView();
    if (_context->AlignmentValidation) _context->AlignmentValidation->Show(view, view->ActiveBricks.ToVector());
}

bool ExitSubBuildTransition::PrefersFullscreen() const {
    const IElementOverviewControl* panel = _context->ElementOverviewControl;
    return panel && panel->PreferredState() == ElementOverviewState::Fullscreen;
}

Task<> ExitSubBuildTransition::PreCameraSequence() {
    Visualizer().ResetOutline();
    return {};
}

Task<> ExitSubBuildTransition::CameraSequence() {
    // The bricks that it would fade are gone, and the camera shows the target step already.
    if (_context->HasLeftSourceStep) return {};
    if (!_isMountingSubBuild) return ExecuteSmallSubBuildCameraSequence();
    // A mounting step that shares no bricks with the source gets no animation here.
    // CompleteInternal then puts the camera in place.
    return SharesNoBricks(Change()) ? Task<>{} : ExecuteMountingSubBuildCameraSequence();
}

void ExitSubBuildTransition::CompleteInternal() {
    // Some paths through CameraSequence never move the camera, so the target position is set here
    // whichever path was taken.
    Visualizer().MoveCamera(Change().GetToStepActiveCameraData(), 0);
    CameraTransitionSequence::CompleteInternal();
}

bool ExitSubBuildTransition::TargetExplodesSubBuild() const {
    const auto* from = _context->FromStep.As<ZemoraStep>();
    const auto* to = _context->ToStep.As<ZemoraStep>();
    // Only building steps can answer this; for other kinds of step on either side the result is
    // false and the camera flies.
    return from && to && to->ArePartsExploded(from->ParentSubBuild->Parts());
}

// The bricks just built stay visible while the target's explosions are applied and the camera
// moves. The rest of the target step then fades in around them in two rounds.
Task<> ExitSubBuildTransition::ExecuteMountingSubBuildCameraSequence() {
    const SharedSceneBrickList built = Require(_context->FromView()).ActiveBricks;
    const BiStep& to = Require(_context->ToBiStep());
    if (!built.empty()) Visualizer().ShowBricks(built, 0);
    Explosions().SetExplosions(to.CurrentView);
    Explosions().ApplyExplosions(ExplosionMask::All);

    // If the target shows the sub-build exploded, its parts have just jumped, so the camera jumps
    // too and holds for 0.5 seconds. Otherwise the wait is as long as the flight.
    const bool cuts = TargetExplodesSubBuild();
    Visualizer().MoveCamera(Change().GetToStepActiveCameraData(), cuts ? 0 : MoveCameraTime());
    co_await Wait(Delay(cuts ? EXPLODED_MOUNT_PAUSE : MoveCameraTime(), Token()));

    // With A and B mounted, A just built, and A, B and C active, the first round fades in B and
    // the second C. Disabled bricks are left out of the first round only.
    const SceneBrickList mounted = BrickLists::Union(to.BricksInSubBuilds, to.BricksInMultiBuilds);
    co_await FadeIn(BrickLists::Except(mounted, built, to.DisabledBricks));
    co_await FadeIn(BrickLists::Except(to.CurrentView->ActiveBricks, mounted));
}

Task<> ExitSubBuildTransition::FadeIn(SceneBrickList bricks) {
    // An empty round ends at once, so it adds no fade time.
    if (bricks.empty()) return {};
    return WaitFor([&](Action<> done) { Visualizer().ShowBricks(bricks, FadeDuration(), done); });
}

// Clears the source step in order: ghosts, then arrows, then the bricks themselves. Each fade is
// awaited before the next begins.
Task<> ExitSubBuildTransition::ExecuteSmallSubBuildCameraSequence() {
    const Ref<ViewInfo> from = _context->FromView();
    if (VisibilityManager::HasGhostedBricks()) {
        co_await WaitFor(
            [&](Action<> done) { Visualizer().HideGhostBricks(from->GhostableBricks, FadeDuration(), done); });
    }
    Explosions().RevertExplosions(ExplosionMask::Arrows);
    Explosions().RefreshArrows();
    co_await Wait(NextFrame(Token()));

    co_await WaitFor([&](Action<> done) { Visualizer().HideBricks(from->ActiveBricks, FadeDuration(), done); });
    // The camera jumps only after the source bricks have faded, so they are not seen leaping
    // across the screen.
    Visualizer().MoveCamera(Change().GetToStepActiveCameraData(), 0);
}

Task<> MultiBuildTransitionSequence::PreCameraSequence() {
    const ViewInfo* from = _context->FromView();
    // With no source view there is nothing to fade, and the parts panel is left as it is.
    if (!from) return {};
    if (VisibilityManager::HasGhostedBricks()) Visualizer().HideGhostBricks(from->GhostableBricks, 0);

    // When both steps use the same view object, or the change is instant, the bricks vanish at
    // once instead of fading.
    const float duration = from == _context->ToView() || _context->IsInstant ? 0 : FadeOutBricksTime;
    return WaitFor([&](Action<> done) {
        Visualizer().HideBricks(from->ActiveBricks, duration, done);
        // The panel begins to hide alongside the fade, but the wait is for the bricks alone.
        HideElementOverview();
    });
}

Task<> MultiBuildTransitionSequence::CameraSequence() {
    // The target's explosions are set before the preview but applied only after it has called
    // back. The interface hidden here returns in PostCameraSequence.
    Explosions().SetExplosions(_context->ToView());
    _context->RequestShowUI(false);

    const std::optional<MultiBuildStepData> copy = _context->ToStep->GetMultiBuildData();
    // Without a preview control, or for a step outside a multi-build, the sequence goes straight
    // on to the explosions.
    if (_multiBuildPreviewControl && copy) {
        co_await WaitFor([&](Action<> done) {
            _multiBuildPreviewControl->ShowMultiBuild(copy->MultiBuildParent, copy->MultiBuildIndex, copy->Multiplier,
                                                      _context->ToStep->Id(), done, _context->IsInstant);
        });
    }

    Explosions().ApplyExplosions(ExplosionMask::All);
    Explosions().SetArrowsVisibility(true);
    Explosions().RefreshArrows();
}

void MultiBuildTransitionSequence::CompleteInternal() {
    CameraTransitionSequence::CompleteInternal();
    // ExitSubBuildTransition reads this flag and then skips its own camera phase, whose fades
    // would work on bricks already hidden here.
    _context->HasLeftSourceStep = true;
}

Task<> MultiBuildTransitionSequence::PostCameraSequence() {
    _context->RequestShowUI(true);
    // The parts panel stays hidden: shown now, it would list the last step's parts at the new step until the
    // transition after this one hands it the new step, which brings it in, or leaves it hidden for a step without
    // parts. On a slow device that is long enough to be read.
    return {};
}

Task<> InstantTransitionSequence::PlaySequence() {
    Visualizer().MoveCamera(Change().GetToStepActiveCameraData(), 0);
    Visualizer().ResetCameraPosition(0);
    {
        // Most bricks are hidden and shown again: only those that end up changed get new layers.
        const VisibilityManager::LayerHold hold;
        Visualizer().HideBricks(0);
        ShowTargetBricks();
    }
    co_return;
}

// Repeats the full cut with zero durations, so the target scene is reached even if PlaySequence
// was stopped early. Running it after a finished sequence leads to the same scene.
void InstantTransitionSequence::Cleanup() {
    const VisibilityManager::LayerHold hold;
    Visualizer().HideBricks(0);
    Visualizer().ResetCameraPosition(0);
    Visualizer().MoveCamera(Change().GetToStepActiveCameraData(), 0);
    ShowTargetBricks();
}

// Needs a target view. Ghosting follows showing, so a brick on both lists ends as a ghost, and the
// explosions are applied last, to the bricks now on screen.
void InstantTransitionSequence::ShowTargetBricks() {
    Visualizer().ShowBricks(_context->ToView()->ActiveBricks, 0);
    Visualizer().HideGhostBricks(Change().GetBricksToUnghost(), 0);
    Visualizer().GhostBricks(Change().GetBricksToGhost(), 0);
    Explosions().SetExplosions(_context->ToView());
    Explosions().ApplyExplosions(ExplosionMask::All);
}

} // namespace QudaPlatform
