/*
 * Stores values as files named after the SHA-256 digest of their content, with a table that leads
 * from keys to files. A store copies its stream into a temporary file without the lock, then takes
 * the lock to move the file into place and enter the row, applies the policy and saves the table.
 * A background thread applies the same policy at each polling interval. One lock guards the table,
 * the disposal flag and the count of worker jobs, and events are raised after it is released, so
 * that subscribers can call back into the store.
 */
#include "cache/DiskCache.h"

#include <istream>

#include "engine/async/FrameLoop.h"
#include "engine/async/Workers.h"
#include "engine/core/ScopeExit.h"
#include "engine/text/Encoding.h"
#include "engine/text/Guid.h"
#include "engine/text/Strings.h"

namespace QudaPlatform {
namespace {

constexpr std::size_t BLOCK_SIZE = 4096;
constexpr std::size_t DIGEST_DIGITS = 64;
constexpr int PATIENT_SWEEPS = 20;
// With 20 sweeps, Clear waits 200 ms at most for open values.
constexpr auto SWEEP_PAUSE = 10ms;

/// Lets a stream read bytes where they lie.
class ViewBuffer final : public std::streambuf {
public:
    explicit ViewBuffer(ByteView bytes) {
        // The stream interface wants a mutable pointer, but only a read area is set up, so the
        // bytes are not written. They must outlive the buffer.
        char* start = const_cast<char*>(AsText(bytes).data());
        setg(start, start, start + bytes.size());
    }
};

void RequireReadable(const std::istream* value) {
    if (!value) throw ArgumentNullException(NamingParameter("value"));
    if (value->fail()) throw ArgumentException(NamingParameter("value", "The given stream is not readable."));
}

/// Gives the number of bytes read, which stops growing at the first block beyond the limit.
std::uint64_t CopyAndDigest(std::istream& source, const Files::Path& target, Sha256& digest, std::uint64_t limit) {
    File file(target, File::Mode::Create);
    std::array<char, BLOCK_SIZE> buffer;
    std::uint64_t total = 0;
    // The last, partial read sets the fail bit, so the loop goes by the count: 5000 bytes come as
    // 4096, 904 and 0. With a limit of 6000, a longer stream stops at a total of 8192; that block
    // is not written, and the caller sees from the total that the value is too large.
    while (source.read(buffer.data(), buffer.size()).gcount() > 0) {
        const ByteView block = AsBytes({buffer.data(), static_cast<std::size_t>(source.gcount())});
        total += block.size();
        if (total > limit) break;
        digest.Add(block);
        file.Write(block);
    }
    if (source.bad()) throw IOException("The given stream failed while it was read.");
    return total;
}

} // namespace

DiskCache::DiskCache(std::filesystem::path directoryPath, std::shared_ptr<const ICachePolicy> cachePolicy,
                     std::uint64_t storageCapacity, std::optional<TimeSpan> pollingInterval,
                     QudaPlatform::KeyComparer keyComparer, bool persistent)
    : CachePath(std::move(directoryPath)),
      Policy(std::move(cachePolicy)),
      PollingInterval(pollingInterval.value_or(DEFAULT_POLLING_INTERVAL)),
      KeyComparer(keyComparer),
      ClearFilesOnStart(!persistent),
      ClearFilesOnDispose(!persistent),
      _capacity(storageCapacity),
      _table(keyComparer) {
    // The checks come first, so that a bad setting clears no folder. The thread comes last,
    // because it uses the other members and because an exception while it is joinable would end
    // the process.
    CheckSettings();
    Clear(ClearFilesOnStart);
    _policyThread = std::thread(&DiskCache::RunPolicyLoop, this);
}

DiskCache::~DiskCache() {
    Guarded([this] { DiskCache::Dispose(); });
    // Jobs hold a plain pointer to this object. Dispose waits for those it finds; this second wait
    // covers jobs started afterwards.
    std::unique_lock lock(_lock);
    _stateChanged.wait(lock, [this] { return _pendingJobs == 0; });
}

void DiskCache::CheckSettings() const {
    if (Strings::IsBlank(CachePath.native())) throw ArgumentNullException(NamingParameter("directoryPath"));
    if (!Files::DirectoryExists(CachePath)) {
        throw DirectoryNotFoundException(
            Format("The cache directory does not exist. The directory at '{0}' must be present.", CachePath));
    }
    if (_capacity == 0) {
        throw ArgumentOutOfRangeException(
            NamingParameter("storageCapacity", "The storage capacity must be at least 1 byte. Given: 0"));
    }
    if (PollingInterval <= TimeSpan::zero()) {
        throw ArgumentOutOfRangeException(NamingParameter(
            "pollingInterval", "The polling time interval must be a non-negative and non-zero timespan. Given: " +
                                   ToText(PollingInterval)));
    }
    if (!Policy) throw ArgumentNullException(NamingParameter("cachePolicy"));
}

void DiskCache::Dispose() {
    {
        std::unique_lock lock(_lock);
        if (std::exchange(_disposed, true)) return;
        _stateChanged.notify_all();
        // A store that ran on after the clearing would save an almost empty table over the full one.
        _stateChanged.wait(lock, [this] { return _pendingJobs == 0; });
    }
    // The lock must be free by now, since the policy thread needs it to see the flag and finish.
    // Joining also works when that thread has ended early after a failure.
    _policyThread.join();
    Clear(ClearFilesOnDispose);
}

bool DiskCache::ContainsKey(const std::string& key) const {
    const std::lock_guard lock(_lock);
    return _table.Find(key) != nullptr;
}

DiskCache::ReadStream DiskCache::GetValue(const std::string& key) {
    const std::lock_guard lock(_lock);
    return Open(RowOf(key));
}

// Null means an unknown key. A known key whose file has gone throws, as in GetValue. The file is
// opened under the lock, so no eviction can come between finding the row and opening it.
DiskCache::ReadStream DiskCache::TryGetValue(const std::string& key) {
    const std::lock_guard lock(_lock);
    const CacheTable::Row* row = _table.Find(key);
    return row ? Open(*row) : nullptr;
}

const CacheTable::Row& DiskCache::RowOf(const std::string& key) const {
    if (const CacheTable::Row* row = _table.Find(key)) return *row;
    throw KeyNotFoundException(Format("Could not find a value for the key '{0}'", key));
}

DiskCache::ReadStream DiskCache::Open(const CacheTable::Row& row) const {
    const Files::Path path = CachePath / row.FileName;
    if (!Files::Exists(path)) {
        throw FileNotFoundException(Format("Expected to find a path at the path '{0}', but it does not exist.", path));
    }
    row.Entry->Refresh();
    auto stream = std::make_shared<File>(path, File::Mode::Read);
    // Marks the value as in use for as long as the caller keeps the stream, which is what eviction
    // checks before it deletes.
    stream->TryLockShared();
    return stream;
}

void DiskCache::SetValue(const std::string& key, std::istream& value) {
    if (TrySetValue(key, value)) return;
    throw ArgumentException(NamingParameter(
        "value", "The given stream received data that was larger than the allotted storage capacity of " +
                     ToText(_capacity.load())));
}

bool DiskCache::TrySetValue(const std::string& key, std::istream& value) {
    return SetValueCore(key, value) == SetStatus::Success;
}

bool DiskCache::TrySetValue(const std::string& key, ByteView value) {
    ViewBuffer buffer(value);
    std::istream stream(&buffer);
    return TrySetValue(key, stream);
}

DiskCache::SetStatus DiskCache::SetValueCore(const std::string& key, std::istream& value) {
    RequireReadable(&value);
    Files::CreateDirectory(CachePath);
    // Lies in the cache folder itself, so that the later move stays within one file system, and
    // has a name of its own, so that stores at the same time do not collide. The guard removes it
    // after a failure or an oversized value; after a successful move nothing is left under this
    // name.
    const Files::Path temporary = CachePath / Guid::NewGuid().ToString();
    const ScopeExit leaveNoTrace([&] { Files::Delete(temporary); });

    Sha256 digest;
    // Read once, so that the copy and the comparison use the same limit even if another thread
    // changes it meanwhile.
    const std::uint64_t capacity = _capacity;
    const std::uint64_t size = CopyAndDigest(value, temporary, digest, capacity);
    if (size > capacity) return SetStatus::DataTooLarge;

    Adopt(temporary, ToHex(digest.Finish()), std::make_shared<CacheEntry>(key, size));
    // Evicting before saving keeps the evicted rows out of the saved table. The policy may evict
    // the new entry too, and the result is still Success.
    ApplyCachePolicy();
    Save();
    return SetStatus::Success;
}

void DiskCache::Adopt(const std::filesystem::path& temporary, const std::string& digest,
                      std::shared_ptr<CacheEntry> entry) {
    std::unique_lock lock(_lock);
    // The count is only a first guess. If indexes 000 and 001 were used and 000 has been removed,
    // the count is 1, but 001 is taken, so the loop goes on to 002. The lock is held until the row
    // is set, so no other store can pick the same name.
    int index = _table.CountOfDigest(digest);
    while (_table.NamesFile(GetPath(digest, index).filename())) ++index;
    const Files::Path target = GetPath(digest, index);
    // The old file goes only after the new one is in place, so a failed move leaves the old value
    // whole. Storing the same content again under its key also gets a new index and does not touch
    // the old file first.
    Files::Move(temporary, target);

    const CacheTable::Row* previous = _table.Find(entry->Key);
    const bool existed = previous != nullptr;
    if (existed) Files::Delete(CachePath / previous->FileName);
    _table.Set({entry->Key, entry, target.filename()});
    lock.unlock();
    Raise(existed ? &DiskCache::EntryUpdated : &DiskCache::EntryAdded, entry);
}

void DiskCache::Remove(const std::string& key) {
    std::unique_lock lock(_lock);
    const CacheTable::Row* row = _table.Find(key);
    if (!row) return;
    const CacheEntryList entries{row->Entry};
    lock.unlock();
    RemoveEntries(entries, ValueFile::DeleteUnlessOpen);
}

// Takes the lock anew for each entry, so that other threads get their turn between files. Entries
// are compared by pointer: a key stored again has a new entry object and is left alone. Gives
// false when at least one entry was spared because its file was open; a missing file does not stop
// its row from being removed.
bool DiskCache::RemoveEntries(const CacheEntryList& entries, ValueFile files) {
    bool haveAllGone = true;
    for (const auto& entry : entries) {
        std::unique_lock lock(_lock);
        const CacheTable::Row* row = _table.Find(entry->Key);
        // The key may have been removed, or stored anew, since the list was made.
        if (!row || row->Entry != entry) continue;
        const Files::Path path = CachePath / row->FileName;
        if (files != ValueFile::Keep && Files::Exists(path)) {
            if (files == ValueFile::DeleteUnlessOpen && IsFileLocked(path)) {
                haveAllGone = false;
                continue;
            }
            Files::Delete(path);
        }
        _table.Remove(entry->Key);
        lock.unlock();
        Raise(&DiskCache::EntryRemoved, entry);
    }
    return haveAllGone;
}

void DiskCache::Clear(bool clearFiles) {
    if (!clearFiles) {
        RemoveEntries(EntryLookup(), ValueFile::Keep);
        return;
    }
    for (int sweep = 0; sweep < PATIENT_SWEEPS && !RemoveEntries(EntryLookup(), ValueFile::DeleteUnlessOpen); ++sweep) {
        std::this_thread::sleep_for(SWEEP_PAUSE);
    }
    // Whoever still holds a value can go on reading it after its file has been deleted.
    RemoveEntries(EntryLookup(), ValueFile::Delete);
    // Takes everything else in the folder as well, lookup files and subfolders included, so the
    // folder must belong to the cache alone.
    for (const Files::Path& folder : Files::ListDirectories(CachePath)) Files::DeleteDirectory(folder);
    for (const Files::Path& file : Files::ListFiles(CachePath)) Files::Delete(file);
}

// Off the main thread the event is only posted, so a worker never blocks on the main thread while
// Dispose waits there for it. The weak pointer drops events whose store has gone. A posted event
// can arrive after its key has changed again.
void DiskCache::Raise(EntryEvent DiskCache::* event, std::shared_ptr<const ICacheEntry> entry) {
    if (FrameLoop::IsMainThread()) return (this->*event)(*this, *entry);
    FrameLoop::Post([store = std::weak_ptr(_self), event, entry = std::move(entry)] {
        if (const auto alive = store.lock()) (*alive)->Raise(event, entry);
    });
}

template <class Work>
auto DiskCache::InBackground(Work work) {
    {
        const std::lock_guard lock(_lock);
        // Counted before the job is handed over, so that Dispose also waits for jobs that have not
        // started.
        ++_pendingJobs;
    }
    return RunOnWorker([this, work = std::move(work)] {
        const ScopeExit finished([this] {
            const std::lock_guard lock(_lock);
            --_pendingJobs;
            // Notified under the lock, so that a waiting destructor cannot free the condition
            // variable while this call still uses it.
            _stateChanged.notify_all();
        });
        return work();
    });
}

Task<bool> DiskCache::ContainsKeyAsync(std::string key) {
    return InBackground([this, key] { return ContainsKey(key); });
}

Task<DiskCache::ReadStream> DiskCache::GetValueAsync(std::string key) {
    return InBackground([this, key] { return GetValue(key); });
}

Task<DiskCache::ReadStream> DiskCache::TryGetValueAsync(std::string key) {
    return InBackground([this, key] { return TryGetValue(key); });
}

Task<> DiskCache::SetValueAsync(std::string key, std::shared_ptr<std::istream> value) {
    // Checked here as well, so that a bad stream throws at the call and not later through the
    // task. The job shares ownership of the stream, which must not be used elsewhere until it is
    // done.
    RequireReadable(value.get());
    return InBackground([this, key, value] { SetValue(key, *value); });
}

Task<bool> DiskCache::TrySetValueAsync(std::string key, std::shared_ptr<std::istream> value) {
    RequireReadable(value.get());
    return InBackground([this, key, value] { return TrySetValue(key, *value); });
}

Task<> DiskCache::ClearAsync(bool clearFiles) {
    return InBackground([this, clearFiles] { Clear(clearFiles); });
}

void DiskCache::Save() {
    const std::lock_guard lock(_lock);
    _table.Save(CachePath);
}

// Replaces the rows without raising events and without checking that the value files exist.
void DiskCache::Load() {
    const std::lock_guard lock(_lock);
    _table.Load(CachePath);
}

void DiskCache::SetMaximumCapacity(std::uint64_t maxSize) {
    _capacity = maxSize;
    ApplyCachePolicy();
}

// The policy judges a snapshot without holding the lock. An entry spared because it is open comes
// up again in the next pass.
void DiskCache::ApplyCachePolicy() {
    RemoveEntries(Policy->GetExpiredEntries(EntryLookup(), _capacity), ValueFile::DeleteUnlessOpen);
}

void DiskCache::RunPolicyLoop() {
    std::unique_lock lock(_lock);
    // The wait gives false when the interval has passed, which starts a pass, and true on
    // disposal, which ends the loop without waiting out the interval.
    while (!_stateChanged.wait_for(lock, PollingInterval, [this] { return _disposed; })) {
        lock.unlock();
        try {
            ApplyCachePolicy();
        } catch (const std::exception&) {
            // The pass after the next store meets the same failure, and has a caller to tell.
            return;
        }
        lock.lock();
    }
}

// The path can be out of date as soon as the lock is released, and its file is not checked.
std::filesystem::path DiskCache::GetFullFilePath(const std::string& key) const {
    const std::lock_guard lock(_lock);
    return CachePath / RowOf(key).FileName;
}

std::filesystem::path DiskCache::GetPath(std::string_view hash, int index) const {
    if (Strings::IsBlank(hash)) throw ArgumentNullException(NamingParameter("hash"));
    if (hash.size() != DIGEST_DIGITS || hash.find_first_not_of("0123456789abcdefABCDEF") != hash.npos) {
        throw ArgumentException(NamingParameter(
            "hash", "The hash must be string containing only hexadecimal characters that represent a 256-bit hash"));
    }
    // Index 7 appends `007` and 1000 appends `1000`; -1 gives the bare digest. The table cuts
    // three digits off a file name to get the digest back, so this padding and that length must
    // change together.
    return CachePath / (index == -1 ? std::string(hash) : Format("{0}{1:D3}", hash, index));
}

CacheEntryList DiskCache::EntryLookup() const {
    const std::lock_guard lock(_lock);
    return _table.Entries();
}

std::string DiskCache::ToString(const std::optional<std::string>& key) const {
    const std::lock_guard lock(_lock);
    std::string entries = "_entryLookup:\n";
    std::string files = "_fileLookup:\n";
    for (const CacheTable::Row& row : _table.Rows()) {
        if (key && row.Key != *key) continue;
        entries += Format("{0} \n {1}\n", row.Key, TypeOf(*row.Entry).FullName());
        files += Format("{0} \n {1}\n", row.Key, row.FileName);
        files += Format("File Info Length: {0}\n", Files::Size(CachePath / row.FileName));
    }
    return entries + files;
}

} // namespace QudaPlatform
