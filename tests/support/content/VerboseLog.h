#pragma once

#include "framework/logging/TavoLogger.h"
#include "support/engine/Frames.h"

namespace Testing {

/// Captures the log with every line that the logger writes, whatever level an earlier user set.
struct VerboseLog : LogCapture {
    VerboseLog() { QudaPlatform::TavoLogger::Instance().SetLogLevel(QudaPlatform::TavoLogger::LogCategory::None); }
};

} // namespace Testing
