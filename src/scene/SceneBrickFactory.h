#pragma once

#include "scene/SceneBrick.h"

namespace QudaPlatform::SceneBrickFactory {

/// Null when the brick cannot be built; its empty object then stays under `parent`.
SceneBrick* CreateBrick(BrickDraft* draft, MekLib::Brick* brick, Transform* parent, std::string name,
                        const MekLib::Bag* bag = nullptr, bool useFirstPart = true, bool useDefaultGeometry = false,
                        bool buildCollisionVolumes = false);

} // namespace QudaPlatform::SceneBrickFactory
