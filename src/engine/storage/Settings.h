#pragma once

#include <string>
#include <vector>

#include "engine/json/JsonValue.h"

/// The values of assets/settings.json, by dotted path ("content.origin"), for any thread.
namespace Engine::Settings {

/// Null when there is no such setting.
JsonValue Get(std::string_view path);
std::string GetString(std::string_view path, std::string fallback = {});
std::vector<std::string> GetStrings(std::string_view path);

/// Lays the host's values over the present ones: objects are merged, and everything else is replaced.
void Override(const JsonValue& values);
void Set(std::string_view path, JsonValue value);

} // namespace Engine::Settings
