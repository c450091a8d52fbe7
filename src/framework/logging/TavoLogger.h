#pragma once

#include <atomic>
#include <concepts>
#include <source_location>
#include <string>
#include <string_view>

#include "engine/core/Callback.h"
#include "engine/text/Format.h"
#include "framework/logging/DivavEVELogCategories.h"

namespace QudaPlatform {

using namespace Engine;

/// The levels of the on-screen console, as flags so that it can filter by several.
enum class ConsoleLogLevel { None = 0, Assert = 1, Fatal = 2, Error = 4, Warning = 8, Info = 16, Debug = 32 };
DESCRIBE_FLAGS(ConsoleLogLevel, None, Assert, Fatal, Error, Warning, Info, Debug)

/// A developer console that shows the logger's lines on screen.
class IGameConsoleController {
public:
    virtual ~IGameConsoleController() = default;

    /// The line already holds the logger name.
    virtual void AddMessage(ConsoleLogLevel level, const std::string& line) = 0;
};

/// A logger line's format and the place that writes it, which together make the kind of line that the log counts when a
/// flood writes it over and over with other values.
struct LogFormat {
    template <class Text>
        requires std::convertible_to<const Text&, std::string_view>
    LogFormat(const Text& text, std::source_location where = std::source_location::current())
        : Text(text), Where(where) {}

    std::string_view Text;
    std::source_location Where;
};

/// The logger that all code writes to, from any thread: `TavoLogger::LogWarning(name, "Retry {0}", attempt)`.
/// A format without arguments is written as it stands, braces included.
class TavoLogger {
public:
    enum class LogCategory { None, Assert, Fatal, Error, Warning, Debug, Info };

    static TavoLogger& Instance();
    /// The next use makes a new logger; the released one goes on hearing the engine and the instructions library.
    static void ReleaseInstance();
    static void SetIGameConsoleController(Handle<IGameConsoleController> console);

    static void LogDebug(std::string_view loggerName, LogFormat format, const auto&... arguments) {
        Instance().LogGeneric(loggerName, false, LogCategory::Debug, format, {arguments...});
    }
    static void LogInfo(std::string_view loggerName, LogFormat format, const auto&... arguments) {
        Instance().LogGeneric(loggerName, false, LogCategory::Info, format, {arguments...});
    }
    static void LogWarning(std::string_view loggerName, LogFormat format, const auto&... arguments) {
        Instance().LogGeneric(loggerName, false, LogCategory::Warning, format, {arguments...});
    }
    /// `Kind` may name the exception that the line stands for; it changes nothing.
    template <class Kind = void>
    static void LogError(std::string_view loggerName, LogFormat format, const auto&... arguments) {
        Instance().LogGeneric(loggerName, false, LogCategory::Error, format, {arguments...});
    }
    static void LogPopupAndWarningMessage(std::string_view loggerName, LogFormat format, const auto&... arguments) {
        Instance().LogGeneric(loggerName, true, LogCategory::Warning, format, {arguments...});
    }
    static void LogAssert(bool condition, std::string_view loggerName, LogFormat format, const auto&... arguments) {
        if (!condition) Instance().LogGeneric(loggerName, false, LogCategory::Assert, format, {arguments...});
    }
    void LogFatal(std::string_view loggerName, LogFormat format, const auto&... arguments) {
        LogGeneric(loggerName, false, LogCategory::Fatal, format, {arguments...});
    }

    void LogGeneric(std::string_view loggerName, bool forcePopup, LogCategory category, LogFormat format,
                    FormatArguments arguments = {});

    /// Assertions, fatal lines and errors are always written; of the others, the level and those listed after it.
    void SetLogLevel(LogCategory level) { _level = level; }
    LogCategory LogLevel() const { return _level; }

    /// Is given the bare message of lines that ask for a popup.
    Action<const std::string&> ShowDebugPopupAction;

private:
    TavoLogger();

    /// Warnings must reach the host and the developers' console before an experience sets the level of its settings.
    std::atomic<LogCategory> _level = LogCategory::Warning;
    Handle<IGameConsoleController> _console;
};

DESCRIBE_ENUM(TavoLogger::LogCategory, None, Assert, Fatal, Error, Warning, Debug, Info)

} // namespace QudaPlatform
