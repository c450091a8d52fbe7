/*
 * Pictures a view into a new texture of the given size, using the fitting stored in its camera
 * data if there is one, and otherwise asking for a recalculated one.
 */
#include "snapshots/ViewPicture.h"

#include "engine/graphics/RenderTexture.h"
#include "timeline/data/ViewInfo.h"
#include <limits>

namespace QudaPlatform {

Ref<RenderTexture> TakeViewPicture(IImageService& imageService, ViewInfo& view, Vector2Int size, bool withGhosts) {
    const std::optional<Fitting> fitting = view.CameraData ? view.CameraData->actualFitting : std::nullopt;
    // A stored fitting of zero size counts as none, so the bricks are framed instead.
    const bool hasOwnFraming = fitting && fitting->size.Magnitude() > std::numeric_limits<float>::denorm_min();
    SnapshotSettings settings = SnapshotSettings::Default()
                                    .WithTextureSize(size)
                                    .WithRecalculateFitting(!hasOwnFraming)
                                    .WithExplosionMask(ExplosionMask::NoArrows)
                                    .WithGhostedBricks(withGhosts);
    if (hasOwnFraming) settings.Fitting = fitting;
    return imageService.GetViewInfoSnapshot(&view, Make<RenderTexture>(size.x, size.y, 24), settings);
}

} // namespace QudaPlatform
