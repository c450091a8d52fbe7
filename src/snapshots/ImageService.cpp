/*
 * Serves requests for pictures of bricks, views, steps and sub-builds through six controllers that
 * work with one host camera and its local camera. View, step and sub-build requests funnel through
 * GetViewInfoSnapshot into GetBrickGroupSnapshot, so the group controller renders them; the other
 * kinds go straight to a controller of their own. Some inputs, such as the extra rotation, a fixed
 * size or a camera pose, travel as fields written to the controller just before it is called, so
 * writing and taking belong together. A step picture can also mark bricks for an outline, and
 * takes the marks off again before it returns.
 */
#include "snapshots/ImageService.h"

#include "engine/core/ScopeExit.h"
#include "framework/logging/TavoLogger.h"
#include "scene/SceneBrick.h"
#include "snapshots/batch/BrickGroupBatchSnapshotController.h"
#include "snapshots/controllers/BrickGroupSnapshotController.h"
#include "snapshots/controllers/SingleBrickSnapshotController.h"
#include "timeline/data/SubBuildInfo.h"

namespace QudaPlatform {
namespace {

constexpr std::string_view LOGGER = "ImageService";

/// What a step adds: each new brick gets an outline of its own, but for copies in its very place, and the sub-builds
/// share one.
struct OutlinedBricks {
    SceneBrickList New;
    SceneBrickList InSubBuilds;

    // Disabled bricks stay out of both lists. With 3 enabled new bricks and 2 in sub-builds, a
    // normal step keeps lists of 3 and 2; a mini build, or a step that does not show its EOP, ends
    // with none in New and 5 in InSubBuilds, so that all five share one outline.
    explicit OutlinedBricks(const BiStep& step) {
        const auto isEnabled = [&](const Handle<SceneBrick>& brick) { return !step.DisabledBricks.contains(brick); };
        New = Filter(step.EopBricks(), isEnabled);
        InSubBuilds = Filter(step.BricksInSubBuilds, isEnabled);
        Append(InSubBuilds, Filter(step.BricksInMultiBuilds, isEnabled));
        // The exchange empties New as its bricks move, or All() would list them twice.
        if (step.DontShowEop() || step.IsMiniBuild()) Append(InSubBuilds, std::exchange(New, {}));
    }

    SceneBrickList All() const {
        SceneBrickList all = New;
        Append(all, InSubBuilds);
        return all;
    }

    // Spreads the marks between 0 and 1, both excluded. With 3 new bricks and 2 in sub-builds the
    // divisor is 7: the new ones are offered 1/7, 2/7 and 3/7, and both others get 4/7. The added
    // 2 keeps the highest mark below 1 and the divisor above zero when both lists are empty.
    void Mark() const {
        const auto divisor = static_cast<float>(Count(New) + Count(InSubBuilds) + 2);
        float number = 1;
        SharedMarks marks;
        // The number goes up for each brick in New, even where SharedMarks gives a copy the mark
        // of an earlier brick, so the marks may have gaps but stay below 1.
        for (SceneBrick* brick : New) brick->ToggleSelectionMark(true, marks.For(*brick, number++ / divisor));
        // The number no longer goes up here, which is what gives these bricks one common mark.
        for (SceneBrick* brick : InSubBuilds) brick->ToggleSelectionMark(true, number / divisor);
    }
};

} // namespace

ImageService::ImageService(TRPCamera* hostCamera, IExplosionsManager* explosionsService)
    : ImageService(hostCamera, std::vector<Handle<IExplosionsManager>>{explosionsService}) {}

ImageService::ImageService(TRPCamera* hostCamera, const std::vector<Handle<IExplosionsManager>>& explosionManagers)
    : _hostCamera(hostCamera), _referenceCamera(Require(hostCamera).LocalCamera()) {
    Camera* camera = _referenceCamera;
    // Null for an empty list. The alignment controller takes no manager at all, and the batch
    // controller gets the whole list.
    IExplosionsManager* first = explosionManagers.empty() ? nullptr : explosionManagers.front().Get();
    _singleBrickSnapshotController = Make<QudaPlatform::SingleBrickSnapshotController>(hostCamera, camera, first);
    _brickGroupSnapshotController = Make<BrickGroupSnapshotController>(hostCamera, camera, first);
    _conflictingElementsScreenshotController = Make<ConflictingElementsScreenshotController>(hostCamera, camera, first);
    _alignmentElementsScreenshotController = Make<AlignmentElementsScreenshotController>(hostCamera, camera);
    _customCameraTransformScreenshotController = Make<CustomPositionScreenshotController>(hostCamera, camera, first);
    _brickGroupBatchScreenshotController =
        Make<BrickGroupBatchSnapshotController>(hostCamera, camera, explosionManagers);
}

// A special EOP is shown by the first extra view; a step that has none falls back to its main
// view.
ViewInfo* ImageService::SelectViewForStep(const BiStep* biStep) {
    const BiStep& step = Require(biStep);
    return step.HasSpecialEop() && !step.ExtraViews.empty() ? step.ExtraViews.front() : step.MainView;
}

Ref<RenderTexture> ImageService::GetBrickSnapshot(SceneBrick* brick, RenderTexture* texture,
                                                  OptionalSize targetTextureSize, float* orthoSize) {
    // Assigned even when no rotation is pending, so that the default vector replaces whatever the
    // controller still holds.
    _singleBrickSnapshotController->ExtraRotation = ExtraRotation();
    auto [picture, usedSize] =
        _singleBrickSnapshotController->TakeBrickSnapshot(Require(brick), texture, targetTextureSize);
    if (orthoSize) *orthoSize = usedSize;
    return picture;
}

Ref<RenderTexture> ImageService::GetBrickSnapshot(SceneBrick* brick, RenderTexture* texture,
                                                  OptionalSize targetTextureSize, float fixedOrthoSize) {
    _singleBrickSnapshotController->FixedOrthoSize = fixedOrthoSize;
    // Three arguments select the overload with the float pointer, which defaults to null, so the
    // used size is not reported.
    return GetBrickSnapshot(brick, texture, targetTextureSize);
}

Ref<RenderTexture> ImageService::GetBrickGroupSnapshot(const SceneBrickList& bricks, ViewInfo* selectedView,
                                                       RenderTexture* texture, const SnapshotSettings& settings) {
    // Views, steps and sub-builds pass here too, so their pictures also use up the pending
    // rotation.
    _brickGroupSnapshotController->ExtraRotation = ExtraRotation();
    return _brickGroupSnapshotController->TakeBrickGroupSnapshot(bricks, Require(selectedView), texture, settings);
}

Ref<RenderTexture> ImageService::GetViewInfoSnapshot(ViewInfo* selectedView, RenderTexture* texture,
                                                     SnapshotSettings snapshotSettings) {
    return GetBrickGroupSnapshot(Require(selectedView).ActiveBricks.ToVector(), selectedView, texture,
                                 snapshotSettings);
}

// Pictures the step's current view. With an outline, the order matters: collect the bricks, arm
// the clean-up, prepare the camera, mark, and only then render.
Ref<RenderTexture> ImageService::GetStepSnapshot(BiStep* biStep, RenderTexture* texture,
                                                 SnapshotSettings snapshotSettings) {
    ViewInfo* view = Require(biStep).CurrentView;
    if (!snapshotSettings.EnableOutline) return GetViewInfoSnapshot(view, texture, snapshotSettings);

    const OutlinedBricks outlined(*biStep);
    const SceneBrickList all = outlined.All();
    // Armed before anything is changed, so the marks come off and the flag goes back even if a
    // later call throws. The flag is copied at this point, before it is set to true below. The
    // clean-up runs after the return expression, so the bricks are still marked while the picture
    // is taken.
    const ScopeExit unmark([&, hadOutlinedElements = _hostCamera->HasOutlinedElements] {
        for (SceneBrick* brick : all) brick->ToggleSelectionMark(false, 0);
        _hostCamera->HasOutlinedElements = hadOutlinedElements;
    });
    _hostCamera->PrepareOutline(all);
    outlined.Mark();
    // A step with no bricks to outline leaves the flag as it was.
    if (!all.empty()) _hostCamera->HasOutlinedElements = true;
    return GetViewInfoSnapshot(view, texture, snapshotSettings);
}

// Pictures the sub-build by its last step. Settings are completed only for a view with explosions,
// and on the local copy, so the caller's settings stay as they were.
Ref<RenderTexture> ImageService::GetSubBuildSnapshot(ISubBuildInfo* subBuildInfo, RenderTexture* texture,
                                                     SnapshotSettings snapshotSettings) {
    ViewInfo* view = SelectViewForStep(Require(subBuildInfo).LastBiStep());
    if (Require(view).Explosions().empty()) return GetViewInfoSnapshot(view, texture, snapshotSettings);

    if (!snapshotSettings.Fitting && !snapshotSettings.RecalculateFitting) {
        TavoLogger::LogWarning(LOGGER, "Trying to capture the Special EOP view without a custom fitting or Recalculate "
                                       "enabled, will not guarantee visible bricks. Auto enabling recalculate");
        snapshotSettings.RecalculateFitting = true;
    }
    // Settings from Default() already recalculate the fitting but carry no mask, so they skip the
    // first warning and get this one.
    if (!snapshotSettings.OverrideExplosionMask) {
        TavoLogger::LogWarning(LOGGER, "Trying to capture SubBuildSnapshots without explosion mask, will not guarantee "
                                       "Special EOP view explosions. Auto setting ExplosionsMask to NoArrows");
        snapshotSettings.OverrideExplosionMask = ExplosionMask::NoArrows;
    }
    return GetViewInfoSnapshot(view, texture, snapshotSettings);
}

MeasuredSnapshot ImageService::GetConflictingElementSnapshot(SceneBrick* brick, RenderTexture* texture, float,
                                                             OptionalSize targetTextureSize) {
    return _conflictingElementsScreenshotController->TakeBrickSnapshot(Require(brick), texture, targetTextureSize);
}

MeasuredSnapshot ImageService::GetAlignmentElementSnapshot(SceneBrick* brick, RenderTexture* texture, float,
                                                           OptionalSize targetTextureSize) {
    MeasuredSnapshot snapshot =
        _alignmentElementsScreenshotController->TakeBrickSnapshot(Require(brick), texture, targetTextureSize);
    // Replaces the texture's earlier name, so a texture that is used again carries the name of its
    // latest brick.
    snapshot.first->Name = "Alignment element RT for: " + brick->ObjectName();
    return snapshot;
}

Ref<RenderTexture> ImageService::GetCustomCameraTransformSnapshot(RenderTexture* texture, Rect targetRect,
                                                                  Vector3 cameraPosition, Quaternion cameraRotation,
                                                                  OptionalSize targetTextureSize) {
    CustomPositionScreenshotController& controller = *_customCameraTransformScreenshotController;
    // TakeCustomScreenshot takes no pose, so both fields must be written before each call.
    controller.CameraPosition = cameraPosition;
    controller.CameraRotation = cameraRotation;
    return controller.TakeCustomScreenshot(texture, targetRect, targetTextureSize, true, false);
}

// Leaves a pending extra rotation alone: it waits for the next brick or group picture.
BrickGroupBatchSnapshotResult ImageService::GetBrickGroupBatchSnapshot(const BatchBrickEntries& bricks,
                                                                       std::optional<float> maximumOrthoSize,
                                                                       bool rebuildBounds, RenderTexture* texture) {
    return _brickGroupBatchScreenshotController->TakeGroupBatchSnapshot(bricks, maximumOrthoSize, rebuildBounds,
                                                                        texture);
}

} // namespace QudaPlatform
