#include "cache/CachePolicies.h"

#include <unordered_set>

#include "engine/core/Collections.h"
#include "engine/core/Exception.h"

namespace QudaPlatform {
namespace {

using Keeps = SizeBoundedCachePolicy::Keeps;

struct RankedEntry {
    /// Wide enough for the signed and the unsigned ordering keys, and for their negations.
    __int128 Rank;
    const ICacheEntry* Entry;
};

/// The entry of the lowest rank is kept first.
__int128 RankOf(const ICacheEntry& entry, Keeps order) {
    switch (order) {
    case Keeps::Newest: return -__int128{entry.CreationTime};
    case Keeps::Oldest: return entry.CreationTime;
    case Keeps::MostRead: return -__int128{entry.AccessCount()};
    case Keeps::LeastRead: return entry.AccessCount();
    case Keeps::LatestRead: return -entry.LastAccessedTicks();
    case Keeps::EarliestRead: return entry.LastAccessedTicks();
    }
    return 0;
}

TimeSpan Positive(TimeSpan timeSpan) {
    if (timeSpan > TimeSpan::zero()) return timeSpan;
    throw ArgumentOutOfRangeException(NamingParameter(
        "timeSpan",
        "Expiration time spans must be non-negative and non-zero. The given timespan was instead " + ToText(timeSpan)));
}

} // namespace

CacheEntryList SizeBoundedCachePolicy::GetExpiredEntries(const CacheEntryList& entries,
                                                         std::uint64_t maximumStorageCapacity) const {
    if (maximumStorageCapacity == 0) {
        throw ArgumentOutOfRangeException(
            NamingParameter("maximumStorageCapacity", "The maximum storage capacity must be non-zero."));
    }
    // Ranks are read once, since other threads may refresh entries during the sort.
    auto ranked = Map(entries, [&](const auto& entry) { return RankedEntry{RankOf(*entry, _order), entry.get()}; });
    std::ranges::stable_sort(ranked, {}, &RankedEntry::Rank);

    const DateTime now = DateTime::UtcNow();
    std::uint64_t room = maximumStorageCapacity;
    std::unordered_set<std::string> kept;
    for (const auto& [rank, entry] : ranked) {
        if (IsTooOld(*entry, now) || entry->Size > room) break;
        room -= entry->Size;
        kept.insert(KeyComparer.Identity(entry->Key));
    }
    return Filter(entries, [&](const auto& entry) { return !kept.contains(KeyComparer.Identity(entry->Key)); });
}

FixedTimespanCachePolicy::FixedTimespanCachePolicy(TimeSpan timeSpan, QudaPlatform::KeyComparer keyComparer)
    : SizeBoundedCachePolicy(Keeps::Newest, keyComparer), ExpirationTimespan(Positive(timeSpan)) {}

bool FixedTimespanCachePolicy::IsTooOld(const ICacheEntry& entry, DateTime now) const {
    // An entry from the future wraps round to a great age: after the clock was turned back, nobody knows its true one.
    const std::uint64_t age = static_cast<std::uint64_t>(now.ToUnixSeconds()) - entry.CreationTime;
    return static_cast<double>(age) > TotalSeconds(ExpirationTimespan);
}

SlidingTimespanCachePolicy::SlidingTimespanCachePolicy(TimeSpan timeSpan, QudaPlatform::KeyComparer keyComparer)
    : SizeBoundedCachePolicy(Keeps::LatestRead, keyComparer), ExpirationTimespan(Positive(timeSpan)) {}

bool SlidingTimespanCachePolicy::IsTooOld(const ICacheEntry& entry, DateTime) const {
    return entry.IdleTime() > ExpirationTimespan;
}

} // namespace QudaPlatform
