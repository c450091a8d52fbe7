#pragma once

#include <optional>
#include <string>
#include <vector>

/// Texts by key that outlive the run, for the main thread. What has been flushed survives a kill at any moment, and
/// the changes of one flush survive together or not at all. Unflushed changes are flushed at the end of the frame.
namespace Engine::Preferences {

bool HasKey(const std::string& key);
std::optional<std::string> Find(const std::string& key);
std::string GetString(const std::string& key, std::string fallback = {});
int GetInt(const std::string& key, int fallback = 0);
std::vector<std::string> Keys();

void SetString(const std::string& key, std::string value);
void SetInt(const std::string& key, int value);
void DeleteKey(const std::string& key);
void DeleteAll();

/// Costs one short write. Throws `IOException`, and then keeps the changes for the next flush.
void Flush();
/// Forgets what is in memory, unflushed changes included, as a restart would.
void Reload();

} // namespace Engine::Preferences
