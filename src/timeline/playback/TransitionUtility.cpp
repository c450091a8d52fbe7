/*
 * Decides whether the camera turns sharply between two steps by picking an earlier view to compare
 * with and measuring the angles between the two cameras. Within one sub-build that view belongs to
 * the step being left; on a return to the parent it is searched for. Changes that are not examined
 * yield an empty result.
 */
#include "timeline/playback/TransitionUtility.h"

#include "rendering/cameras/StepCameraData.h"
#include "timeline/data/SubBuildInfo.h"

namespace QudaPlatform::TransitionUtility {
namespace {

/// The step that showed the parent model just before the first sub-build of `mounting` was begun, or null.
const BiStep* StepBeforeSubBuilds(const BiStep& mounting, const TimelineSteps& steps) {
    // If the first sub-build starts at index 6, step 5 is examined; if it starts at 0, there is
    // none. A step 5 with alignment validation is passed over for the last step before it in its
    // own sub-build.
    const ZemoraStep* first = mounting.SubBuilds.empty() ? nullptr : mounting.SubBuilds.front()->FirstBiStep();
    const int index = first ? first->IndexInCurrentTimeline() - 1 : -1;
    const BiStep* before = index >= 0 && index < Count(steps) ? steps[index]->As<BiStep>() : nullptr;
    if (!before || !before->As<ZemoraStep>() || !before->HasAlignmentValidation()) return before;

    const ZemoraSteps earlier = before->ParentSubBuild->GetPreviousSteps(before);
    return earlier.empty() ? nullptr : earlier.back().Get();
}

/// Null when the change is of a kind that is not examined.
const BiStep* StepToCompareWith(const BiStep& from, const BiStep& to, const TimelineSteps& steps) {
    if (!from.ParentSubBuild || !to.ParentSubBuild) return nullptr;
    if (from.ParentSubBuild->Id() == to.ParentSubBuild->Id()) return &from;
    // Leaving for anything but the direct parent, which includes entering a sub-build, is not
    // compared.
    if (from.ParentSubBuild->ParentSubBuild() != to.ParentSubBuild.Get()) return nullptr;
    if (to.IndexInCurrentTimeline() < from.IndexInCurrentTimeline()) return from.ParentSubBuild->ParentStep;
    return StepBeforeSubBuilds(to, steps);
}

bool ShowsOnlyWhatItAdds(const BiStep& step) {
    const bool mounts = !step.SubBuilds.empty();
    return std::ranges::all_of(step.CurrentView->ActiveBricks, [&](const Handle<SceneBrick>& brick) {
        return step.Bricks.contains(brick) ||
               (mounts && (step.BricksInSubBuilds.contains(brick) || step.BricksInMultiBuilds.contains(brick)));
    });
}

bool TurnsMoreThanARightAngle(const ViewInfo& from, const ViewInfo& to) {
    // Each axis takes the shorter way round and the largest decides: 350 to 10 degrees differs by
    // 340, so 20 counts. Exactly 90 gives false, 120 gives true.
    const Vector3 turn =
        Vector3::Abs(Require(from.CameraData).rotation.EulerAngles() - Require(to.CameraData).rotation.EulerAngles());
    return Vector3::Min(turn, Vector3::One * 360 - turn).MaxComponent() - 90 >= 0.000001f;
}

} // namespace

IsRotatedResult IsRotated(const BiStep* from, const BiStep* to, ViewInfo* toView, const TimelineSteps& steps) {
    if (Require(from).IndexInCurrentTimeline() == -1 || Require(to).HasAlignmentValidation()) return {};
    const BiStep* source = StepToCompareWith(*from, *to, steps);
    if (!source) return {};
    // Going forward, a view with no bricks from before is not compared; going back, this test is
    // skipped.
    if (to->IndexInCurrentTimeline() > from->IndexInCurrentTimeline() && ShowsOnlyWhatItAdds(*to)) return {};
    return {TurnsMoreThanARightAngle(*source->CurrentView, Require(toView)), source->CurrentView, toView};
}

} // namespace QudaPlatform::TransitionUtility
