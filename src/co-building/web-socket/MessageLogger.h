#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace QudaPlatform::CoBuilding {

/// Writes the frames of a connection to files, one a frame, for inspection. Off unless enabled. Names from outside
/// (session, product, message type) are cleaned, so that every file stays under the log folder.
class MessageLogger {
public:
    /// Where the log folder lies under the app's persistent data.
    static constexpr std::string_view FOLDER = "MessageLogs";

    void Enable();
    void Disable() { _isEnabled = false; }
    bool IsEnabled() const { return _isEnabled; }
    /// Frames of these types, or actions of these names, are not written; failed responses are all the same.
    void AddBlacklist(std::string type) { _blacklist.push_back(std::move(type)); }
    /// Every connect writes into this folder instead of one of its own.
    void SetFolderName(std::string name) { _folderName = std::move(name); }

    /// Starts the folder of one connect attempt.
    void InitializeSession(std::string_view sessionId, std::string_view skuId);
    void LogSentMessage(std::string_view type, std::string_view content) { LogMessage("Sent", type, content); }
    void LogReceivedMessage(std::string_view type, std::string_view content) { LogMessage("Received", type, content); }

private:
    /// Failures are logged as errors and go no further.
    void LogMessage(std::string_view direction, std::string_view type, std::string_view content);
    bool IsBlacklisted(std::string_view type, std::string_view content) const;

    bool _isEnabled = false;
    std::vector<std::string> _blacklist;
    std::string _folderName;
    std::filesystem::path _baseLogPath;
    std::filesystem::path _currentSessionPath;
};

} // namespace QudaPlatform::CoBuilding
