/*
 * Works out how much of each side of the screen a camera keeps free when it frames a step. Both
 * `CalculatePadding` overloads go through `PaddingParts`, which returns the screen's padding apart
 * from the margins, so that the viewport overload can shrink the margins alone. `GetValidView`
 * picks the view whose boxes decide whether the fitting margin applies. The shared `Padding` feeds
 * every result, and while it is unset a default `Sides` stands in.
 */
#include "timeline/cameras/StepPadding.h"

#include "content/quality/QualityManager.h"
#include "timeline/data/SubBuildInfo.h"

namespace QudaPlatform::StepPadding {
namespace {

using Sides = QudaPlatform::Padding;

// A null view fails the cast, so the fittings are read only from a view that exists.
bool IsFileViewWithFittings(const ViewInfo* view) {
    return dynamic_cast<const BiViewInfo*>(view) && AreValidCameraFittings(view->CameraFittings());
}

// Needs a step with a main view, as the names are compared through it. An extra view of a step
// with a customization passes under a name of its own.
bool HasFittingMargin(const BiStep& step, const ViewInfo& view) {
    const bool isCustomization = view.Type() == ViewType::Extra && step.HasCustomization();
    if (view.Name() != step.MainView->Name() && !isCustomization) return false;
    if (step.IsLastInCurrentTimeline()) return false;

    // When no valid view is found, the view's own boxes are all zero, so the range test fails and
    // the step's bricks decide.
    const ViewInfo* validView = GetValidView(&step, &view);
    if (!(validView ? *validView : view).CameraFittings().CameraRange.IsZero()) return true;
    return step.HasEopContent() &&
           !(step.EopBricks().empty() && step.BricksInSubBuilds.empty() && step.BricksInMultiBuilds.empty());
}

/// The screen's own padding, and the margins that the view adds around its bricks.
std::pair<Sides, Vector4> PaddingParts(const BiStep* biStep, const ViewInfo* viewInfo, bool ignorePadding,
                                       bool isCustomCamera) {
    const BiStep& step = Require(biStep);
    // A custom camera skips the right-hand side, so only then may `viewInfo` be null. With both
    // margins the left and bottom get 55 + 200 = 255, the right and top 55.
    Vector4 margin = !isCustomCamera && HasFittingMargin(step, Require(viewInfo)) ? FittingPadding : Vector4::Zero;
    if (step.HasClickIcon()) margin += ClickIconPadding;

    const bool isMultiBuild = step.ParentSubBuild && step.ParentSubBuild->IsMultiBuild();
    const Sides screen = isCustomCamera ? GetStepAdjustedPadding(isMultiBuild, false) : Padding.value_or(Sides());
    return {ignorePadding ? Sides(0, screen.Bottom, 0, 0) : screen, margin};
}

} // namespace

void Initialize() {
    Padding.reset();
    SavedPadding.reset();
}

Sides CalculatePadding(const BiStep* biStep, const ViewInfo* viewInfo, bool ignorePadding, bool isCustomCamera) {
    const auto [screen, margin] = PaddingParts(biStep, viewInfo, ignorePadding, isCustomCamera);
    return screen + margin;
}

Sides CalculatePadding(const BiStep* biStep, const ViewInfo* viewInfo, bool ignorePadding, bool isCustomCamera,
                       Vector2Int viewport) {
    const auto [screen, margin] = PaddingParts(biStep, viewInfo, ignorePadding, isCustomCamera);
    // The margins are pixels; on a small screen they would leave the bricks a strip, as the click icon's room left a
    // phone's click steps the top third of what the step screen leaves.
    const auto share = [](float room, float margins) {
        // With 900 of room, `most` is 270. Margins of 255 and 55 make 310, so both are scaled by
        // 270 / 310, to about 222 and 48. Without any room the margins stay whole, and zero
        // margins never reach the division.
        const float most = MOST_MARGIN_SHARE * room;
        return room > 0 && margins > most ? most / margins : 1.0f;
    };
    // Each axis has its own factor, so a narrow viewport does not shrink the margins above and
    // below.
    const float across = share(float(viewport.x) - screen.Left - screen.Right, margin.x + margin.z);
    const float up = share(float(viewport.y) - screen.Bottom - screen.Top, margin.y + margin.w);
    return screen + Vector4(margin.x * across, margin.y * up, margin.z * across, margin.w * up);
}

Sides GetStepAdjustedPadding(bool isMultiBuild, bool isEnlargedMultiBuild) {
    Sides padding = Padding.value_or(Sides());
    if (!isMultiBuild)
        padding.Top = 0;
    else if (isEnlargedMultiBuild)
        padding.Left = 0;
    return padding;
}

Sides CalculateNormalizedPadding(const BiStep* biStep, const ViewInfo* viewInfo, bool ignorePadding, int screenWidth,
                                 int screenHeight) {
    // Each missing side is replaced on its own. The margins go in unshrunk, whatever the size,
    // since the overload without a viewport is used.
    const Vector2Int screen = QualityManager::GetBaseScreenSize();
    return NormalizePadding(CalculatePadding(biStep, viewInfo, ignorePadding, false),
                            screenWidth < 1 ? screen.x : screenWidth, screenHeight < 1 ? screen.y : screenHeight);
}

// Left and right are divided by the width, bottom and top by the height: 200 on a width of 1000
// gives 0.2. Neither size may be zero.
Sides NormalizePadding(Sides pixelPadding, int screenWidth, int screenHeight) {
    const Vector2 size = Vector2Int{screenWidth, screenHeight}.ToVector2();
    return {pixelPadding.Left / size.x, pixelPadding.Bottom / size.y, pixelPadding.Right / size.x,
            pixelPadding.Top / size.y};
}

// One box that is not zero is enough.
bool AreValidCameraFittings(const CameraFittings& viewCameraFittings) {
    return !viewCameraFittings.CameraRange.IsZero() || !viewCameraFittings.SubBuildElements.IsZero() ||
           !viewCameraFittings.VisibleElements.IsZero() || !viewCameraFittings.InBricks.IsZero();
}

const ViewInfo* GetValidView(const BiStep* biStep, const ViewInfo* viewInfo) {
    if (AreValidCameraFittings(Require(viewInfo).CameraFittings())) return viewInfo;

    const ViewInfo* mainView = Require(biStep).MainView.As<BiViewInfo>();
    if (!mainView) return nullptr;
    // A main view with the same name as the asked one is passed over, and the search goes on to
    // the earlier steps.
    if (viewInfo->Name() != mainView->Name() && IsFileViewWithFittings(mainView)) return mainView;
    if (!biStep->As<ZemoraStep>() || !biStep->ParentSubBuild) return nullptr;

    const ZemoraSteps earlier = biStep->ParentSubBuild->GetPreviousSteps(biStep);
    // Goes backwards, so the nearest earlier step with boxes wins. A step with the same timeline
    // index ends the search, even if steps before it have boxes.
    for (auto step = earlier.rbegin(); step != earlier.rend(); ++step) {
        if ((*step)->IndexInCurrentTimeline() == biStep->IndexInCurrentTimeline()) break;
        if (IsFileViewWithFittings((*step)->MainView)) return (*step)->MainView;
    }
    return nullptr;
}

} // namespace QudaPlatform::StepPadding
