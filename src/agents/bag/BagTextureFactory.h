#pragma once

#include "engine/graphics/RenderTexture.h"

namespace QudaPlatform::BagTextureFactory {

/// Photographs a bag's number on its round label, far away from the scene. Opaque, the label fills the picture.
Engine::Ref<Engine::RenderTexture> Create(int number, bool isTransparent);

} // namespace QudaPlatform::BagTextureFactory
