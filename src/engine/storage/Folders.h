#pragma once

#include <filesystem>

namespace Engine {

/// Where a file that ships with the library lies, given its path under assets/.
std::filesystem::path AssetPath(const std::filesystem::path& relative = {});

/// The folders that the app may use. Any thread may ask; the writable ones exist when they are handed out.
namespace Folders {

/// The app's own working files.
std::filesystem::path Data();
/// What must outlive a run: preferences, caches, photos.
std::filesystem::path Persistent();
/// What the system may delete at any time.
std::filesystem::path TemporaryCache();
/// Content that the host ships. Tools write into it too, so it is created when missing, where the system lets it be.
std::filesystem::path Streaming();
/// The user's desktop, where tools leave what a person is to pick up.
std::filesystem::path Desktop();

/// The host's choices, made before anything is stored. Without them the user's standard folders serve.
void SetData(const std::filesystem::path& folder);
void SetPersistent(const std::filesystem::path& folder);
void SetTemporaryCache(const std::filesystem::path& folder);
void SetStreaming(const std::filesystem::path& folder);
void SetDesktop(const std::filesystem::path& folder);
/// Puts the three writable folders side by side under one root.
void SetRoot(const std::filesystem::path& root);

} // namespace Folders
} // namespace Engine
