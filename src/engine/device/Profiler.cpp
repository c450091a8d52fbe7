/*
 * Stands in for a profiler that is always off: enabling throws, disabling does nothing.
 */
#include "engine/device/Profiler.h"

#include "engine/core/Exception.h"

namespace Engine {

bool Profiler::IsEnabled() { return false; }

void Profiler::SetEnabled(bool enabled) {
    if (enabled) throw NotSupportedException("This build has no profiler.");
}

} // namespace Engine
