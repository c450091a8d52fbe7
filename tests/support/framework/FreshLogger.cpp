#include "support/engine/FreshStart.h"

#include "framework/logging/TavoLogger.h"

namespace Testing {
namespace {

using namespace QudaPlatform;

// The logger is the process's, and tests set its level, popup and console for themselves. A second logger would go on
// hearing the engine beside the first, so the one there is put back as a process's first use finds it.
[[maybe_unused]] const bool REGISTERED = (OnFreshStart([] {
                                              TavoLogger& logger = TavoLogger::Instance();
                                              logger.SetLogLevel(TavoLogger::LogCategory::Warning);
                                              logger.ShowDebugPopupAction = {};
                                              TavoLogger::SetIGameConsoleController(nullptr);
                                          }),
                                          true);

} // namespace
} // namespace Testing
