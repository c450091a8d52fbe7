/*
 * Keeps the size, age and read statistics of a cached value and converts them to and from a line
 * of text. Reads are timed on a steady clock, whose readings are not saved; SaveToString writes
 * the idle time instead, and the restoring constructor counts back from the current reading. Time
 * that passes between saving and loading is therefore not counted as idle.
 */
#include "cache/CacheEntry.h"

#include <algorithm>

#include "engine/async/Time.h"
#include "engine/core/Exception.h"
#include "engine/storage/Files.h"
#include "engine/text/Strings.h"

namespace QudaPlatform {
namespace {

/// Keeps the arithmetic on a damaged saved value from overflowing.
constexpr std::int64_t LONGEST_OFFSET = TimeSpan(std::chrono::years(1000)).count();

std::int64_t SteadyTicks() { return TimeSpanFromSeconds(Time::Real()).count(); }

} // namespace

// A new entry has no reads, but its idle time already runs from now.
CacheEntry::CacheEntry(std::string key, std::uint64_t size)
    : CacheEntry(std::move(key), size, 0, 0, DateTime::UtcNow().ToUnixSeconds()) {}

// With the clock at 500 ticks and an offset of 200, the last read is set to 300, so IdleTime
// starts at 200 and grows from there.
CacheEntry::CacheEntry(std::string key, std::uint64_t size, std::int64_t lastAccessedOffsetTicks, int accessCount,
                       std::uint64_t creationTime)
    : Key(std::move(key)),
      Size(size),
      CreationTime(creationTime),
      _accessCount(accessCount),
      _lastAccessedTicks(SteadyTicks() - std::clamp(lastAccessedOffsetTicks, -LONGEST_OFFSET, LONGEST_OFFSET)) {
    if (size == 0) throw ArgumentException(NamingParameter("size", "The file size must be non-zero."));
}

std::shared_ptr<CacheEntry> CacheEntry::GenerateFromString(std::string_view data) {
    constexpr std::size_t NUMBER_COUNT = 4;
    if (Strings::IsBlank(data)) throw ArgumentNullException(NamingParameter("data"));
    std::vector<std::string> pieces = Strings::Split(data, '|');
    // Four numbers and at least one piece of key are needed. For "a|b|10|0|3|100" the last four
    // pieces are the numbers, and "a" and "b" are joined again to the key "a|b".
    if (pieces.size() <= NUMBER_COUNT) {
        throw ArgumentException(NamingParameter("data", "The data string is not in the correct format."));
    }
    // The numbers are taken from the right, because the key may hold separators itself.
    const std::vector<std::string> numbers(pieces.end() - NUMBER_COUNT, pieces.end());
    pieces.resize(pieces.size() - NUMBER_COUNT);
    return std::make_shared<CacheEntry>(Strings::Join(pieces, "|"), Numbers::Parse<std::uint64_t>(numbers[0]),
                                        Numbers::Parse<std::int64_t>(numbers[1]), Numbers::Parse<int>(numbers[2]),
                                        Numbers::Parse<std::uint64_t>(numbers[3]));
}

// The field order must match the order in which GenerateFromString reads the numbers.
std::string CacheEntry::SaveToString() const {
    return Format("{0}|{1}|{2}|{3}|{4}", Key, Size, IdleTime().count(), _accessCount.load(), CreationTime);
}

// These are two separate atomic updates, so another thread may briefly see the new count with the
// old time.
void CacheEntry::Refresh() {
    ++_accessCount;
    _lastAccessedTicks = SteadyTicks();
}

TimeSpan CacheEntry::IdleTime() const { return TimeSpan(SteadyTicks() - _lastAccessedTicks); }

// The file is opened only for this test, so the answer may be outdated as soon as it is returned.
// Failures other than a missing file pass to the caller.
bool IsFileLocked(const std::filesystem::path& file) {
    try {
        return !File(file, File::Mode::Read).TryLockExclusive();
    } catch (const FileNotFoundException&) {
        return true;
    }
}

// The message comes first in the text: "data" alone gives "Value cannot be null. (Parameter
// 'data')".
std::string NamingParameter(std::string_view parameter, std::string_view message) {
    return Format("{0} (Parameter '{1}')", message, parameter);
}

} // namespace QudaPlatform
