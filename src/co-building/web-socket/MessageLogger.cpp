/*
 * Writes each frame as indented JSON to a file of its own, in a folder made for each connect
 * attempt or in one fixed folder. `Enable` comes first and `InitializeSession` second, since each
 * sets the path that the next step builds on; until both have run, frames are dropped. Text that
 * becomes part of a path has its separators replaced and must then pass as a plain name. The write
 * lock is shared by all loggers of the process.
 */
#include "co-building/web-socket/MessageLogger.h"

#include <algorithm>
#include <mutex>

#include "co-building/protocol/WebSocketMessageBroadcast.h"
#include "engine/core/Log.h"
#include "engine/json/JsonValue.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/text/DateTime.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Engine;

/// Several connections may share the log folder.
std::mutex& WriteLock() {
    static std::mutex lock;
    return lock;
}

/// Part of a file or folder name, made from text that may come from the server: separators give way to "-", since
/// "_" parts the fields of a folder's name.
std::string FileNamePart(std::string_view text) {
    std::string name(text);
    std::ranges::replace(name, '/', '-');
    std::ranges::replace(name, '\\', '-');
    return name;
}

} // namespace

// The session path stays as it is: after a `Disable`, frames go on into the earlier folder, while
// a logger enabled for the first time writes nothing before the next `InitializeSession`.
void MessageLogger::Enable() {
    _isEnabled = true;
    _baseLogPath = Folders::Persistent() / FOLDER;
    Files::CreateDirectory(_baseLogPath);
}

void MessageLogger::InitializeSession(std::string_view sessionId, std::string_view skuId) {
    if (!_isEnabled) return;
    // A fixed folder name wins over the built one. Either is cleaned below, so a session id "a/b"
    // ends up as "a-b" in the folder's name.
    const std::string name =
        !_folderName.empty() ? _folderName
                             : Format("{0}_{1}_{2}", DateTime::Now().ToString("yyyy-MM-dd_HH-mm-ss"), skuId, sessionId);
    const std::string folder = FileNamePart(name);
    if (!Files::IsPlainName(folder)) {
        Log::Error("Failed to log message: the log folder name " + name + " leaves the log folder");
        // With an empty path `LogMessage` returns at once, so this connect's frames are not mixed
        // into the previous connect's folder.
        _currentSessionPath.clear();
        return;
    }
    _currentSessionPath = _baseLogPath / folder;
    Files::CreateDirectory(_currentSessionPath);
}

// The status is looked for in the raw text, so a response counts as a success only in this exact
// spelling, with no space and a further field behind it. Any other blacklisted type is left out
// whatever it holds.
bool MessageLogger::IsBlacklisted(std::string_view type, std::string_view content) const {
    if (std::ranges::find(_blacklist, type) == _blacklist.end()) return false;
    // Responses are left out only when they report success, so that failures are still written.
    return type != WebSocketMessageBroadcast::MessageResponseMessage ||
           content.find(R"("StatusCode":200,)") != std::string_view::npos;
}

void MessageLogger::LogMessage(std::string_view direction, std::string_view type, std::string_view content) {
    if (!_isEnabled || _currentSessionPath.empty() || IsBlacklisted(type, content)) return;
    try {
        const std::string stem =
            Format("{0}-{1}-{2}", DateTime::Now().ToString("HH-mm-ss-fff"), direction, FileNamePart(type));
        if (!Files::IsPlainName(stem)) return Log::Error("Failed to log message: its type is no part of a file name");
        const std::string text = JsonValue::Parse(content).ToIndentedString();
        // Held from the search for a free name to the write; otherwise two connections could find
        // the same name free and one would overwrite the other's frame.
        const std::lock_guard hold(WriteLock());
        std::filesystem::path file = _currentSessionPath / (stem + ".json");
        // Frames of the same millisecond, direction and type share a stem: the first gets
        // "stem.json", the next "stem_1.json", then "stem_2.json".
        for (int counter = 1; Files::Exists(file); ++counter)
            file = _currentSessionPath / Format("{0}_{1}.json", stem, counter);
        Files::WriteText(file, text);
    } catch (const std::exception& error) {
        Log::Error(std::string("Failed to log message: ") + error.what());
    }
}

} // namespace QudaPlatform::CoBuilding
