#pragma once

#include "cache/CacheEntry.h"

namespace QudaPlatform {

/// Decides which entries of a cache must go. It changes nothing, and any thread may ask it.
class ICachePolicy {
public:
    virtual ~ICachePolicy() = default;

    /// The entries to evict, in the order in which they were given.
    virtual CacheEntryList GetExpiredEntries(const CacheEntryList& entries,
                                             std::uint64_t maximumStorageCapacity) const = 0;
};

class NeverExpireCachePolicy final : public ICachePolicy {
public:
    CacheEntryList GetExpiredEntries(const CacheEntryList&, std::uint64_t) const override { return {}; }
};

/// Keeps entries in its order until one is too old or does not fit, and evicts that one and all after it.
class SizeBoundedCachePolicy : public ICachePolicy {
public:
    enum class Keeps { Newest, Oldest, MostRead, LeastRead, LatestRead, EarliestRead };

    CacheEntryList GetExpiredEntries(const CacheEntryList& entries, std::uint64_t maximumStorageCapacity) const final;

    const QudaPlatform::KeyComparer KeyComparer;

protected:
    SizeBoundedCachePolicy(Keeps order, QudaPlatform::KeyComparer keyComparer)
        : KeyComparer(keyComparer), _order(order) {}

    virtual bool IsTooOld(const ICacheEntry&, DateTime /*now*/) const { return false; }

private:
    Keeps _order;
};

/// A policy that is no more than its order.
template <SizeBoundedCachePolicy::Keeps Order>
class OrderedCachePolicy final : public SizeBoundedCachePolicy {
public:
    explicit OrderedCachePolicy(QudaPlatform::KeyComparer keyComparer = {})
        : SizeBoundedCachePolicy(Order, keyComparer) {}
};

using FifoCachePolicy = OrderedCachePolicy<SizeBoundedCachePolicy::Keeps::Newest>;
using LifoCachePolicy = OrderedCachePolicy<SizeBoundedCachePolicy::Keeps::Oldest>;
using LfuCachePolicy = OrderedCachePolicy<SizeBoundedCachePolicy::Keeps::MostRead>;
using MfuCachePolicy = OrderedCachePolicy<SizeBoundedCachePolicy::Keeps::LeastRead>;
using LruCachePolicy = OrderedCachePolicy<SizeBoundedCachePolicy::Keeps::LatestRead>;
using MruCachePolicy = OrderedCachePolicy<SizeBoundedCachePolicy::Keeps::EarliestRead>;

/// Keeps the newest entries, and none that was created longer ago than the span.
class FixedTimespanCachePolicy final : public SizeBoundedCachePolicy {
public:
    explicit FixedTimespanCachePolicy(TimeSpan timeSpan, QudaPlatform::KeyComparer keyComparer = {});

    const TimeSpan ExpirationTimespan;

private:
    bool IsTooOld(const ICacheEntry& entry, DateTime now) const override;
};

/// Keeps the entries that were read last, and none that has been idle for longer than the span.
class SlidingTimespanCachePolicy final : public SizeBoundedCachePolicy {
public:
    explicit SlidingTimespanCachePolicy(TimeSpan timeSpan, QudaPlatform::KeyComparer keyComparer = {});

    const TimeSpan ExpirationTimespan;

private:
    bool IsTooOld(const ICacheEntry& entry, DateTime now) const override;
};

} // namespace QudaPlatform
