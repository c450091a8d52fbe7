#pragma once

#include <functional>

namespace Testing {

/// Has `letGo` run before each test after the first of a process, once the earlier test's waits and tweens have
/// ended and before its scene, resources and folders go: for what a layer keeps from one start to the next, which a
/// process of its own would not have. As a constant at file scope in the layer's fixtures:
///
///     const bool REGISTERED = (Testing::OnFreshStart([] { AssetCache::Initialize(); }), true);
void OnFreshStart(std::function<void()> letGo);

} // namespace Testing
