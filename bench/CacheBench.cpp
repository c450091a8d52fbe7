/*
 * Compares the cost of storing and reading one cache entry in a large table with that in a small
 * one. StoreAndReadMs fills a cache in a new temporary folder, then times 200 rounds on one
 * further key; the figure divides the time at 5,000 entries by that at 50.
 */
#include "Bench.h"
#include "cache/DiskCache.h"
#include "engine/core/ScopeExit.h"
#include "engine/text/Guid.h"

namespace QudaPlatform {
namespace {

/// Leaves out the save and the policy pass, whose cost is meant to grow with the table.
class BareCache final : public DiskCache {
public:
    using DiskCache::DiskCache;
    // Disposes while the empty overrides still apply; from the base's destructor, virtual calls
    // would no longer reach them.
    ~BareCache() override { Dispose(); }

    void Save() override {}

private:
    void ApplyCachePolicy() override {}
};

double StoreAndReadMs(int entryCount) {
    constexpr int REPEATS = 200;
    const auto folder = std::filesystem::temp_directory_path() / ("quda-bench-" + Guid::NewGuid().ToString());
    Files::CreateDirectory(folder);
    // Declared before the cache, so the folder is deleted after the cache is destroyed.
    const ScopeExit tidy([&] { Files::DeleteDirectory(folder); });

    BareCache cache(folder, std::make_shared<LruCachePolicy>(), std::uint64_t{1} << 30);
    const auto keyOf = [](int index) { return Format("https://content.test/bricks/{0}", index); };
    const auto store = [&](int index) { cache.TrySetValue(keyOf(index), AsBytes(Format("{0,1000}", index))); };
    for (int index = 0; index < entryCount; ++index) store(index);
    return Bench::MedianMs([&] {
        for (int repeat = 0; repeat < REPEATS; ++repeat) {
            store(entryCount);
            cache.GetValue(keyOf(entryCount))->ReadToEnd();
        }
    });
}

const Bench::Figure STORE_AND_READ{"cache store and read, 5,000 entries against 50", Bench::Goal::AtMost, 2,
                                   [] { return StoreAndReadMs(5000) / StoreAndReadMs(50); }};

} // namespace
} // namespace QudaPlatform
