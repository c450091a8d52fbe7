#pragma once

#include <memory>
#include <optional>
#include <string>

#include "rendering/cameras/StepCameraData.h"
#include "timeline/explosions/IExplosionsManager.h"

namespace QudaPlatform {

class ISnapShotUIOverLay;

/// One request for a picture of a view, a step or a sub-build. Start from `Default()`.
struct SnapshotSettings {
    /// A subject whose longest side is under the threshold fills less of the picture, down to the minimum.
    struct ScalingSettings {
        float ScaleDownThreshold = 0;
        float MinimumScale = 0;
    };

    /// The box to frame, unless it is recalculated or taken from the view by type.
    std::optional<QudaPlatform::Fitting> Fitting;
    /// Frames the pictured bricks.
    bool RecalculateFitting = false;
    std::optional<QudaPlatform::FittingType> FittingType;
    /// Transparent, in place of the camera's background.
    bool ClearBackground = false;
    bool RenderNonOverlayUI = false;
    /// Without one, nothing is exploded.
    std::optional<ExplosionMask> OverrideExplosionMask;
    /// Counts when no texture is passed, or with ghosted bricks.
    std::optional<Vector2Int> OverrideTextureSize;
    std::optional<ScalingSettings> RecalculateFittingScalingOptions;
    bool RenderArrows = false;
    bool EnableOutline = false;
    bool RenderGhostedBricks = false;
    bool IncludeGhostedBricksInFitting = false;
    Handle<ISnapShotUIOverLay> UIOverlayInstance;
    /// Unless it is empty, the picture is also saved there.
    std::string SavePngPath;
    std::shared_ptr<StepCameraData> OverrideStepCameraData;

    static SnapshotSettings Default() { return {.RecalculateFitting = true, .RenderNonOverlayUI = true}; }

    // Each changes this record, and gives a copy of it.
    SnapshotSettings WithFittings(std::optional<QudaPlatform::Fitting> fitting) { return With(Fitting, fitting); }
    SnapshotSettings WithRecalculateFitting(bool recalculate) { return With(RecalculateFitting, recalculate); }
    SnapshotSettings WithClearBackground(bool clearBackground) { return With(ClearBackground, clearBackground); }
    SnapshotSettings WithUIRender(bool renderUI) { return With(RenderNonOverlayUI, renderUI); }
    SnapshotSettings WithExplosionMask(ExplosionMask mask) { return With(OverrideExplosionMask, mask); }
    SnapshotSettings WithTextureSize(std::optional<Vector2Int> size) { return With(OverrideTextureSize, size); }
    SnapshotSettings WithTextureSize(Vector2Int size) { return With(OverrideTextureSize, size); }
    SnapshotSettings WithGhostedBricks(bool ghostBricks) { return With(RenderGhostedBricks, ghostBricks); }
    SnapshotSettings WithGhostedBricksInFitting(bool include) { return With(IncludeGhostedBricksInFitting, include); }
    SnapshotSettings WithExplosionArrows(bool value) { return With(RenderArrows, value); }
    SnapshotSettings WithStepCameraData(const std::shared_ptr<StepCameraData>& stepCamera) {
        return With(OverrideStepCameraData, stepCamera);
    }
    SnapshotSettings WithScalingOptions(float scaleDownThreshold, float minimumScale) {
        return With(RecalculateFittingScalingOptions, ScalingSettings{scaleDownThreshold, minimumScale});
    }
    void WithOutline(bool enableOutline) { EnableOutline = enableOutline; }

private:
    SnapshotSettings With(auto& field, const auto& value) {
        field = value;
        return *this;
    }
};

} // namespace QudaPlatform
