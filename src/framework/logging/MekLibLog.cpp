#include "framework/logging/MekLibLog.h"

#include <mutex>
#include <vector>

namespace Tavo::MekLib::Log {
namespace {

std::mutex delegatesLock;
std::vector<LoggingDelegate> delegates;

std::vector<LoggingDelegate> Snapshot() {
    const std::lock_guard lock(delegatesLock);
    return delegates;
}

void Report(Severity severity, const std::string& message) {
    for (const LoggingDelegate& delegate : Snapshot()) delegate(severity, message);
}

} // namespace

void AddDelegate(LoggingDelegate delegate) {
    const std::lock_guard lock(delegatesLock);
    delegates.push_back(std::move(delegate));
}

void Info(const std::string& message) { Report(Severity::Info, message); }
void Debug(const std::string& message) { Report(Severity::Debug, message); }
void Warning(const std::string& message) { Report(Severity::Warning, message); }
void Fatal(const std::string& message) { Report(Severity::Fatal, message); }

} // namespace Tavo::MekLib::Log
