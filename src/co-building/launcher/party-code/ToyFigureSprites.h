#pragma once

#include "engine/graphics/Sprite.h"

namespace QudaPlatform::CoBuilding::ToyFigureSprites {

/// The figure beside the party code, one pose for each digit typed: from 0, arms down, to 6, both arms up and
/// cheering.
Engine::Ref<Engine::Sprite> Pose(int digitsEntered);
/// The figure after a refused code: shoulders down, a puzzled face.
Engine::Ref<Engine::Sprite> FailedAttempt();

} // namespace QudaPlatform::CoBuilding::ToyFigureSprites
