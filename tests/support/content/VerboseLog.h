#pragma once

#include "framework/logging/TavoLogger.h"
#include "support/engine/Frames.h"

namespace Testing {

/// Captures the log with the warnings and debug lines that the logger's default level drops.
struct VerboseLog : LogCapture {
    VerboseLog() { QudaPlatform::TavoLogger::Instance().SetLogLevel(QudaPlatform::TavoLogger::LogCategory::None); }
};

} // namespace Testing
