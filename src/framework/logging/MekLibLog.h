#pragma once

#include <functional>
#include <string>

/// The instructions library's log sink. A read may run on any thread, and so may these.
namespace Tavo::MekLib::Log {

enum class Severity { Info, Debug, Warning, Fatal };

using LoggingDelegate = std::function<void(Severity severity, const std::string& message)>;

/// Every message goes to every delegate, in the order in which they were added.
void AddDelegate(LoggingDelegate delegate);

void Info(const std::string& message);
void Debug(const std::string& message);
void Warning(const std::string& message);
void Fatal(const std::string& message);

} // namespace Tavo::MekLib::Log
