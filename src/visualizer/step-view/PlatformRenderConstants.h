#pragma once

#include "scene/RenderConstants.h"

/// The layers that views put their objects on. They are the pipeline's own, so they always have their numbers.
namespace QudaPlatform::PlatformRenderConstants {

using RenderConstants::DEBUG_LAYER;
using RenderConstants::EOP_BACKGROUND_LAYER;
using RenderConstants::EOP_LAYER;
using RenderConstants::EOP_OPAQUE_LAYER;
using RenderConstants::EOP_TRANSPARENT_LAYER;
using RenderConstants::EOP_UI_LAYER;
using RenderConstants::GHOST_TRANSPARENT_LAYER;
using RenderConstants::INVISIBLE_LAYER;
using RenderConstants::ONBOARDING_LAYER;
using RenderConstants::ONBOARDING_UI_LAYER;
using RenderConstants::OPAQUE_SELECTION_LAYER;
using RenderConstants::SHADOW_BASE_LAYER;
using RenderConstants::SNAPSHOT_LAYER;
using RenderConstants::SNAPSHOT_TRANSPARENT_LAYER;
using RenderConstants::SPECIAL_LAYER;
using RenderConstants::STICKER_OPAQUE_LAYER;
using RenderConstants::STICKER_OPAQUE_SELECTION_LAYER;
using RenderConstants::TOP_BILLBOARD_LAYER;
using RenderConstants::TOP_LINE_LAYER;
using RenderConstants::TRANSPARENT_SELECTION_LAYER;
using RenderConstants::UI_PARTICLE_LAYER;

} // namespace QudaPlatform::PlatformRenderConstants
