#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/text/Bytes.h"

namespace QudaPlatform {

using namespace Engine;

/// A plain file cache of request results in the working folder, for tools.
namespace SpikeCache {

std::filesystem::path EnsureCacheDirectory();
/// Makes that folder the bundle cache too.
void InitializeBundleAssetCache();
std::string GetCachedName(std::string_view url);
bool HasCachedEntry(std::string_view url);
void SaveRequestResult(std::string_view url, ByteView bytes);
std::optional<Bytes> LoadRequestResult(std::string_view url);
inline std::optional<Bytes> GetRawData(std::string_view url) { return LoadRequestResult(url); }

} // namespace SpikeCache

} // namespace QudaPlatform
