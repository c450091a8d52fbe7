#include "framework/logging/TavoLogger.h"

#include <mutex>

#include "engine/async/FrameLoop.h"
#include "engine/core/Log.h"
#include "framework/logging/MekLibLog.h"

namespace QudaPlatform {
namespace {

using Category = TavoLogger::LogCategory;
using LibrarySeverity = Tavo::MekLib::Log::Severity;

std::mutex instanceLock;
TavoLogger* instance = nullptr;

bool IsFailure(Category category) { return category >= Category::Assert && category <= Category::Error; }

LogType EngineTypeOf(Category category) {
    if (IsFailure(category)) return LogType::Error;
    return category == Category::Warning ? LogType::Warning : LogType::Log;
}

void OnMainThread(std::function<void()> work) {
    if (FrameLoop::IsMainThread())
        work();
    else
        FrameLoop::Post(std::move(work));
}

void ForwardEngineFailure(TavoLogger& logger, const LogEntry& entry) {
    const Category category = entry.Type == LogType::Assert ? Category::Assert : Category::Error;
    logger.LogGeneric("TavoExceptions", false, category, entry.Message + "\r\n" + entry.StackTrace);
}

void ForwardLibraryReport(TavoLogger& logger, LibrarySeverity severity, const std::string& message) {
    constexpr std::string_view NAME = "TavoLogger";
    switch (severity) {
    case LibrarySeverity::Info: return TavoLogger::LogInfo(NAME, message);
    case LibrarySeverity::Debug: return TavoLogger::LogDebug(NAME, message);
    case LibrarySeverity::Warning: return TavoLogger::LogWarning(NAME, message);
    case LibrarySeverity::Fatal: return logger.LogFatal(NAME, message);
    }
}

} // namespace

// A logger is never freed, so its hooks may hold it plainly.
TavoLogger::TavoLogger() {
    OnMainThread(
        [this] { Log::FailureReceived() += [this](const LogEntry& entry) { ForwardEngineFailure(*this, entry); }; });
    Tavo::MekLib::Log::AddDelegate(std::bind_front(ForwardLibraryReport, std::ref(*this)));
}

TavoLogger& TavoLogger::Instance() {
    const std::lock_guard lock(instanceLock);
    if (!instance) instance = new TavoLogger;
    return *instance;
}

void TavoLogger::ReleaseInstance() {
    const std::lock_guard lock(instanceLock);
    instance = nullptr;
}

void TavoLogger::SetIGameConsoleController(Handle<IGameConsoleController> console) {
    Instance()._console = std::move(console);
}

void TavoLogger::LogGeneric(std::string_view loggerName, bool forcePopup, LogCategory category, LogFormat format,
                            FormatArguments arguments) {
    if (category < _level && !IsFailure(category)) return;
    const std::string message = arguments.size() == 0 ? std::string(format.Text) : FormatList(format.Text, arguments);
    const std::string line = Format("[{0}] {1}", loggerName, message);
    // A kind of line is its place, its logger and its format, whatever the values.
    std::string form = Format("[{0}] ", loggerName);
    form += format.Text;
    Log::Write(EngineTypeOf(category), line, form, format.Where);
    OnMainThread([=, this] {
        if (_console)
            _console->AddMessage(EnumFromName<ConsoleLogLevel>(EnumName(category)).value_or(ConsoleLogLevel::None),
                                 line);
        if (forcePopup) ShowDebugPopupAction(message);
    });
}

} // namespace QudaPlatform
