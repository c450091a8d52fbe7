#pragma once

#include "snapshots/IImageService.h"

namespace QudaPlatform {

/// A new picture of a view without arrows, framed as its camera frames it or else around its bricks.
Ref<RenderTexture> TakeViewPicture(IImageService& imageService, ViewInfo& view, Vector2Int size,
                                   bool withGhosts = false);

} // namespace QudaPlatform
