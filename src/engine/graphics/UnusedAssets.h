#pragma once

#include "engine/async/Task.h"

namespace Engine {

/// Lets go of the loaded resources that nobody else holds and of the pooled render textures, and ends once their
/// memory, GL storage included, is gone: in the next frame, since objects are freed only at the end of one.
Task<> UnloadUnusedAssets();

} // namespace Engine
