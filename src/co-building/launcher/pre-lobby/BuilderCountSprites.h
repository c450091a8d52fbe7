#pragma once

#include <vector>

#include "engine/graphics/Sprite.h"

namespace QudaPlatform::CoBuilding::BuilderCountSprites {

/// The most builders that a picture shows one by one: a party's size.
inline constexpr int MaxCount = 8;

/// Picture i stands for i + 1 builders, up to as many as a session can bring: up to `MaxCount` it shows that many
/// little builders side by side, each in a colour of its own, and beyond it one picture of a crowd stands for them all.
std::vector<Engine::Ref<Engine::Sprite>> All();

} // namespace QudaPlatform::CoBuilding::BuilderCountSprites
