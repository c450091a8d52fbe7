#pragma once

#include <vector>

#include "engine/graphics/Sprite.h"

namespace QudaPlatform::CoBuilding::BuilderCountSprites {

/// The most builders that a picture shows.
inline constexpr int MaxCount = 8;

/// Picture i shows i + 1 little builders side by side, each in a colour of its own.
std::vector<Engine::Ref<Engine::Sprite>> All();

} // namespace QudaPlatform::CoBuilding::BuilderCountSprites
