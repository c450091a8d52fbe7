#pragma once

/// The platform's sampling profiler. This build has none, so switching it on fails and it stays off.
namespace Engine::Profiler {

bool IsEnabled();
/// Throws `NotSupportedException` when asked to switch it on.
void SetEnabled(bool enabled);

} // namespace Engine::Profiler
