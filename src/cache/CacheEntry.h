#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/text/DateTime.h"

namespace QudaPlatform {

using namespace Engine;

/// The bookkeeping of one cached value. Any thread may read or refresh it.
class CacheEntry {
public:
    CacheEntry(std::string key, std::uint64_t size);
    /// An entry that was saved: its time since the last read goes on from `lastAccessedOffsetTicks`.
    CacheEntry(std::string key, std::uint64_t size, std::int64_t lastAccessedOffsetTicks, int accessCount,
               std::uint64_t creationTime);

    /// Reads a line of `SaveToString`; throws an argument, format or overflow failure.
    static std::shared_ptr<CacheEntry> GenerateFromString(std::string_view data);
    /// "key|size|ticks since the last read|reads|creation time".
    std::string SaveToString() const;

    /// Counts one read.
    void Refresh();
    std::uint64_t AccessCount() const { return _accessCount; }
    DateTime LastAccessed() const { return DateTime::Now() - IdleTime(); }
    TimeSpan IdleTime() const;
    /// The last read on the steady clock: what entries are ordered by, since it stands still while they are compared.
    std::int64_t LastAccessedTicks() const { return _lastAccessedTicks; }

    const std::string Key;
    /// In bytes; never 0.
    const std::uint64_t Size;
    /// In Unix seconds.
    const std::uint64_t CreationTime;

private:
    std::atomic<std::int64_t> _accessCount;
    std::atomic<std::int64_t> _lastAccessedTicks;
};

using ICacheEntry = CacheEntry;
using CacheEntryList = std::vector<std::shared_ptr<const ICacheEntry>>;

/// Says which keys are the same, by giving the form in which they are compared. By default, the key itself.
struct KeyComparer {
    std::string (*Normalize)(std::string_view key) = nullptr;

    std::string Identity(const std::string& key) const { return Normalize ? Normalize(key) : key; }
};

/// Whether the file cannot be had exclusively: a stream from the cache holds it, or it is not there.
bool IsFileLocked(const std::filesystem::path& file);

/// The message of an argument failure that names its parameter.
std::string NamingParameter(std::string_view parameter, std::string_view message = "Value cannot be null.");

} // namespace QudaPlatform
