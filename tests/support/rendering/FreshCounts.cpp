#include "support/engine/FreshStart.h"

#include "rendering/VisibilityManager.h"

namespace Testing {
namespace {

using namespace QudaPlatform;

// The bricks' visibility counts outlive the bricks until an exit.
[[maybe_unused]] const bool REGISTERED = (OnFreshStart([] {
                                              VisibilityManager::Clear();
                                              VisibilityManager::MarkAsCleared();
                                          }),
                                          true);

} // namespace
} // namespace Testing
