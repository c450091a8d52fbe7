#pragma once

#include <condition_variable>
#include <iosfwd>
#include <mutex>
#include <optional>
#include <thread>

#include "cache/CachePolicies.h"
#include "cache/CacheTable.h"
#include "engine/async/Task.h"
#include "engine/storage/Files.h"

namespace QudaPlatform {

/// A size-limited store of byte values under text keys: one folder of files that are named for their content.
///
/// It is made, disposed and awaited on the main thread; any thread may use the blocking operations. Events are raised
/// on the main thread: inside the call when that is the caller's thread, otherwise at the start of the next frame.
class DiskCache : public IDisposable {
public:
    /// An open value. While it lives, its file is neither removed nor evicted.
    using ReadStream = std::shared_ptr<File>;
    using EntryEvent = Event<DiskCache&, const ICacheEntry&>;

    static constexpr TimeSpan DEFAULT_POLLING_INTERVAL = std::chrono::minutes(1);

    /// The folder must exist. A store that is not persistent empties it, now and when it is disposed; a persistent one
    /// starts empty too, until `Load`.
    DiskCache(std::filesystem::path directoryPath, std::shared_ptr<const ICachePolicy> cachePolicy,
              std::uint64_t storageCapacity, std::optional<TimeSpan> pollingInterval = std::nullopt,
              QudaPlatform::KeyComparer keyComparer = {}, bool persistent = false);
    ~DiskCache() override;

    /// Looks at the table only, not at the file.
    bool ContainsKey(const std::string& key) const;
    /// Counts a read. Throws `KeyNotFoundException`, or `FileNotFoundException` when the file has gone.
    ReadStream GetValue(const std::string& key);
    /// Null for a key that the store does not hold.
    ReadStream TryGetValue(const std::string& key);
    /// Throws `ArgumentException` for a value that is empty or larger than the capacity.
    void SetValue(const std::string& key, std::istream& value);
    /// False for a value that is larger than the capacity.
    bool TrySetValue(const std::string& key, std::istream& value);
    bool TrySetValue(const std::string& key, ByteView value);
    /// Does nothing while the value is open.
    void Remove(const std::string& key);
    /// With files, it empties the whole folder, after waiting a moment for open values to be closed.
    void Clear(bool clearFiles);

    Task<bool> ContainsKeyAsync(std::string key);
    Task<ReadStream> GetValueAsync(std::string key);
    Task<ReadStream> TryGetValueAsync(std::string key);
    Task<> SetValueAsync(std::string key, std::shared_ptr<std::istream> value);
    Task<bool> TrySetValueAsync(std::string key, std::shared_ptr<std::istream> value);
    Task<> ClearAsync(bool clearFiles);

    /// Writes the lookup files, as every store does. Reads, removals and evictions do not.
    virtual void Save();
    void Load();
    void Dispose() override;

    std::uint64_t MaximumStorageCapacity() const { return _capacity; }
    /// Runs the policy at once.
    void SetMaximumCapacity(std::uint64_t maxSize);

    std::filesystem::path GetFullFilePath(const std::string& key) const;
    /// The value file of a digest; the index -1 stands for none.
    virtual std::filesystem::path GetPath(std::string_view hash, int index) const;
    /// The entries of this moment.
    CacheEntryList EntryLookup() const;
    /// A dump of the rows of one key, or of all.
    std::string ToString(const std::optional<std::string>& key = std::nullopt) const;

    const std::filesystem::path CachePath;
    const std::shared_ptr<const ICachePolicy> Policy;
    const TimeSpan PollingInterval;
    const QudaPlatform::KeyComparer KeyComparer;
    const bool ClearFilesOnStart;
    bool ClearFilesOnDispose;

    EntryEvent EntryAdded;
    EntryEvent EntryUpdated;
    EntryEvent EntryRemoved;

protected:
    enum class SetStatus { Success, DataTooLarge };

    SetStatus SetValueCore(const std::string& key, std::istream& value);
    /// Evicts what the policy chooses. The background thread calls it too, so whoever overrides it disposes the store
    /// in their own destructor.
    virtual void ApplyCachePolicy();

private:
    enum class ValueFile { Keep, DeleteUnlessOpen, Delete };

    void CheckSettings() const;
    const CacheTable::Row& RowOf(const std::string& key) const;
    ReadStream Open(const CacheTable::Row& row) const;
    void Adopt(const std::filesystem::path& temporary, const std::string& digest, std::shared_ptr<CacheEntry> entry);
    /// Says whether they have all gone.
    bool RemoveEntries(const CacheEntryList& entries, ValueFile files);
    void Raise(EntryEvent DiskCache::* event, std::shared_ptr<const ICacheEntry> entry);
    void RunPolicyLoop();
    template <class Work>
    auto InBackground(Work work);

    std::atomic<std::uint64_t> _capacity;
    mutable std::mutex _lock;
    std::condition_variable _stateChanged;
    CacheTable _table;
    bool _disposed = false;
    int _pendingJobs = 0;
    /// Expires with the store, for events that are still on their way to the main thread.
    const std::shared_ptr<DiskCache*> _self = std::make_shared<DiskCache*>(this);
    std::thread _policyThread;
};

using IDiskCache = DiskCache;
using IDiskCacheAsync = DiskCache;

} // namespace QudaPlatform
