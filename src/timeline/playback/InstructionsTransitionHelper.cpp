/*
 * Compares the two steps of a change, their sub-builds and the views they show, and answers which
 * animations, explosions, cameras and ghosted bricks the change calls for. The relations rest on
 * two lookups that accept null: a step's sub-build and the step that mounts it. The animation
 * questions build on those relations, and the transition question on the animation one. The hidden
 * flag is worked out once, in the constructor; the other answers are computed on each call, so
 * they follow a source step that switches its view.
 */
#include "timeline/playback/InstructionsTransitionHelper.h"

#include "rendering/cameras/StepCameraData.h"
#include "scene/SceneBrick.h"
#include "scene/ScenePart.h"
#include "timeline-data/queries/StepExtensions.h"
#include "timeline/data/SubBuildInfo.h"

namespace QudaPlatform {

namespace {

/// A sub-build with fewer of both is entered with the short animation.
constexpr int BrickCountForLongInTransition = 10;
constexpr int StepCountForLongInTransition = 5;

const SubBuildInfo* SubBuildOf(const BiStep* step) { return step ? step->ParentSubBuild.Get() : nullptr; }

// Null for no step, for a step outside a sub-build and for a sub-build that no step mounts.
// Comparisons of two results have to reckon with null equalling null.
const BiStep* MountingStepOf(const BiStep* step) {
    const SubBuildInfo* subBuild = SubBuildOf(step);
    return subBuild ? subBuild->ParentStep.Get() : nullptr;
}

bool IsOrthographic(const ViewInfo* view) { return view && view->CameraData && view->CameraData->orthographic; }

bool HasComparisonOrChoice(const BiStep& step) { return step.HasRightVsWrong() || step.HasCustomization(); }

} // namespace

InstructionsTransitionHelper::InstructionsTransitionHelper(BiStep* from, BiStep* to, bool isForward, ViewInfo* toView,
                                                           IElementOverviewStateProvider* elementOverviewControl)
    : ToView(toView || !to ? toView : to->CurrentView.Get()),
      FromBiStep(from),
      ToBiStep(to),
      IsForward(isForward),
      _elementOverviewControl(elementOverviewControl) {
    // `to` is tested before the relation because a null target can count as mounting. Past this
    // line the source has a sub-build, so `from` needs no check of its own.
    if (!isForward || !to || !IsMountingSubBuild()) return;
    // A source view without active bricks counts as hidden too, since `all_of` holds for an empty
    // list.
    SubBuildIsHiddenInMountingStep = std::ranges::all_of(
        from->CurrentView->ActiveBricks, [to](const auto& brick) { return to->DisabledBricks.contains(brick); });
}

bool InstructionsTransitionHelper::IsSameStep() const { return FromBiStep.Get() == ToBiStep.Get(); }

bool InstructionsTransitionHelper::IsSameSubBuild() const { return SubBuildOf(FromBiStep) == SubBuildOf(ToBiStep); }

bool InstructionsTransitionHelper::IsMountingSubBuild() const {
    return EvaluateIsMountingSubBuild(FromBiStep, ToBiStep);
}

bool InstructionsTransitionHelper::EvaluateIsMountingSubBuild(const BiStep* from, const BiStep* to) {
    return MountingStepOf(from) == to;
}

// The source must stand in the very sub-build that holds the mounting step. When that step lies
// outside any sub-build, a null source fits as well, so a change that starts at no step can count
// as entering.
bool InstructionsTransitionHelper::IsEnteringSubBuild() const {
    return SubBuildOf(ToBiStep) && SubBuildOf(FromBiStep) == SubBuildOf(MountingStepOf(ToBiStep));
}

// Wider than `IsEnteringSubBuild`: any change of sub-build except mounting, however deep the two
// are nested.
bool InstructionsTransitionHelper::IsEnteringAnySubBuild() const { return !IsSameSubBuild() && !IsMountingSubBuild(); }

bool InstructionsTransitionHelper::IsEnteringSiblingSubBuild() const {
    // Two different sub-builds that no step mounts pass as well, because both lookups give null.
    return !IsSameSubBuild() && MountingStepOf(FromBiStep) == MountingStepOf(ToBiStep);
}

bool InstructionsTransitionHelper::IsEnteringMultibuild() const {
    const SubBuildInfo* target = SubBuildOf(ToBiStep);
    // The same step counts too, so showing a step of a multi-build again gives true.
    return (IsEnteringAnySubBuild() || IsSameStep()) && target && target->IsMultiBuild();
}

// Looks at the target alone: it must have a callout, and one of its views must carry the step's
// own id as its persistent id.
bool InstructionsTransitionHelper::IsGoingToOrFromCallout() const {
    const auto* step = ToBiStep.As<ZemoraStep>();
    if (!step || !step->HasCallout()) return false;
    const auto isStepsOwn = [step](const ViewInfo* view) { return view->PersistentId() == step->Id(); };
    return isStepsOwn(step->MainView) || std::ranges::any_of(step->ExtraViews, isStepsOwn);
}

bool InstructionsTransitionHelper::HasSubBuildAnimation() const {
    // The null test has to stand before the checks below, which read the source's view and its
    // choices.
    if (!IsForward || !FromBiStep) return false;
    if (IsOrthographic(ToView) || IsOrthographic(FromBiStep->CurrentView)) return false;
    if (HasComparisonOrChoice(*FromBiStep) || HasComparisonOrChoice(*ToBiStep)) return false;
    return IsEnteringSubBuild() || IsMountingSubBuild() || IsEnteringSiblingSubBuild();
}

bool InstructionsTransitionHelper::HasSmallSubBuildAnimation() const {
    const SubBuildInfo* target = SubBuildOf(ToBiStep);
    // 9 bricks and 4 steps give true; 10 bricks or 5 steps give false. Direction, cameras and
    // choices are not examined, so true here does not imply `HasSubBuildAnimation`.
    return (IsEnteringSubBuild() || IsEnteringSiblingSubBuild()) && target &&
           Count(target->GetSceneBricks()) < BrickCountForLongInTransition &&
           Count(target->Steps) < StepCountForLongInTransition;
}

// Stricter than the animation question: the target can opt out, and there is no transition when
// the mounted sub-build stays out of sight or when a sub-build is entered from a step whose parts
// are all exploded.
bool InstructionsTransitionHelper::HasSubBuildTransition() const {
    if (ToBiStep->SkipSubBuildTransition() || SubBuildIsHiddenInMountingStep) return false;
    if (IsEnteringSubBuild() && AreAllPartsExplodedInFromStep()) return false;
    return HasSubBuildAnimation();
}

bool InstructionsTransitionHelper::HasCompletelyDifferentActiveBricksInTheNextStep() const {
    if (!FromBiStep) return true;
    const SharedSceneBrickList& before = FromBiStep->CurrentView->ActiveBricks;
    // Asked on every tap of Next, of views that show most of a large model: a sorted list is built in one allocation,
    // where a hash set took one for each brick.
    std::vector<const SceneBrick*> shownBefore(before.begin(), before.end());
    std::ranges::sort(shownBefore);
    // Bricks are compared by address, in the same order that the sort used; the binary search
    // depends on that. A target view without bricks gives true.
    return std::ranges::none_of(
        ToView->ActiveBricks, [&](const SceneBrick* brick) { return std::ranges::binary_search(shownBefore, brick); });
}

bool InstructionsTransitionHelper::AreAllPartsExplodedInFromStep() const {
    if (!FromBiStep) return false;
    const ViewInfo& view = *FromBiStep->CurrentView;
    // Without this test a view with no active bricks would pass `all_of` and count as fully
    // exploded.
    if (view.Explosions().empty() || view.ActiveBricks.empty()) return false;

    const std::vector<MekLib::Part*> exploded = GetExplodedPartsList(view.Explosions());
    const auto isExploded = [&](const Handle<ScenePart>& part) { return Contains(exploded, part->PartRef); };
    // Null bricks and bricks without parts do not stand in the way, but a single part left in
    // place gives false.
    return std::ranges::all_of(view.ActiveBricks, [&](const SceneBrick* brick) {
        return !brick || std::ranges::all_of(brick->Parts, isExploded);
    });
}

bool InstructionsTransitionHelper::TargetIsStill() const { return ToBiStep->HasFmp() || IsOrthographic(ToView); }

bool InstructionsTransitionHelper::HasBrickAnimations() const {
    return !TargetIsStill() && ToBiStep->SceneBrickAnimationData && !ToBiStep->SceneBrickAnimationData->empty();
}

ExplosionMask InstructionsTransitionHelper::SelectExplosionMask() const {
    const auto flies = [](const SceneBrickAnimationData& animation) {
        return animation.AnimationDirection != BrickAnimationDirection::None;
    };
    // `HasBrickAnimations` goes first because it rules out missing animation data, which the
    // second test dereferences.
    if (!HasBrickAnimations() || std::ranges::none_of(*ToBiStep->SceneBrickAnimationData, flies))
        return ExplosionMask::All;

    ExplodeList withArrows;
    ExplodeList plain;
    for (MekLib::Explode* explode : ToView->Explosions()) (HasArrows(*explode) ? withArrows : plain).push_back(explode);

    // The fly-in can stand in for the arrows only when they move parts of their own, and in one go.
    const std::vector<MekLib::Part*> plainParts = GetExplodedPartsList(plain);
    const auto isShared = [&](const MekLib::Part* part) { return Contains(plainParts, part); };
    const auto isNested = [](const MekLib::Explode* explode) { return !explode->Explosions.empty(); };
    // Say the explosions with arrows move parts A and B. If the plain ones move just C, the mask
    // is `NoArrows`; if they move B as well, or if one with arrows holds further explosions, it is
    // `All`.
    if (std::ranges::any_of(GetExplodedPartsList(withArrows), isShared) || std::ranges::any_of(withArrows, isNested))
        return ExplosionMask::All;
    return ExplosionMask::NoArrows;
}

std::shared_ptr<StepCameraData> InstructionsTransitionHelper::GetActiveCameraData(const ViewInfo* view) const {
    if (!view) return nullptr;
    // A view without an enlarged camera falls back to its ordinary one, even beside a collapsed
    // panel.
    if (!_elementOverviewControl || !view->EnlargedCameraData) return view->CameraData;
    const ElementOverviewState state = _elementOverviewControl->State();
    const bool hasRoom = state == ElementOverviewState::Collapsed || state == ElementOverviewState::Hidden;
    return hasRoom ? view->EnlargedCameraData : view->CameraData;
}

SceneBrickList InstructionsTransitionHelper::GetBricksToGhost() const {
    return ToView ? ToView->GhostableBricks : SceneBrickList();
}

SceneBrickList InstructionsTransitionHelper::GetBricksToUnghost() const {
    if (!FromBiStep) return {};
    const BiStep& step = *FromBiStep;
    // The swap below is for a callout within one step; in other cases the source's current view is
    // the one being left. Of several extra views the first is taken.
    if (!IsSameStep() || !step.HasCallout() || step.ExtraViews.empty()) return step.CurrentView->GhostableBricks;
    // The step has switched its view already, so the one that it left is the other.
    return (step.CurrentView.Get() == step.MainView.Get() ? step.ExtraViews.front() : step.MainView)->GhostableBricks;
}

std::vector<MekLib::Part*> InstructionsTransitionHelper::GetExplodedPartsList(const ExplodeList& explosions) {
    return StepExtensions::GetExplodedPartsList(explosions);
}

} // namespace QudaPlatform
