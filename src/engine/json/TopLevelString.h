#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Engine::Json {

/// The string that the member `key` of the object at the top of `text` holds, read as `JsonValue::Parse` reads and up
/// to it alone: text cut short or gone wrong after it still gives it. Nothing when no such member comes at the top
/// level before the text ends or goes wrong, when it holds no string, or when its string runs past `longest` bytes,
/// where the reading stops. The keys that come before it are compared as they are read, and none of them is kept, so
/// that what a text of any size costs is bounded by `longest`.
std::optional<std::string> TopLevelString(std::string_view text, std::string_view key, std::size_t longest);

} // namespace Engine::Json
