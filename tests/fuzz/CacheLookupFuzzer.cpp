// The two lookup files of a persistent cache, as a start finds them after a crash or a full disk. The input is the
// entry lookup, then a zero byte and the file lookup, which may be left out.
//
// Beyond the sanitizers, three things must hold: no file outside the cache's folder goes, every value that the loaded
// table names opens or is reported missing, and what the store saves, it loads again whole.

#include "cache/DiskCache.h"
#include "engine/core/Collections.h"
#include "engine/storage/Files.h"
#include "fuzz/FuzzSupport.h"

namespace {

using namespace QudaPlatform;

/// Two value files that seeds may name.
constexpr std::string_view VALUES[] = {
    "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa000",
    "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb001",
};
constexpr std::string_view OUTSIDE = "outside.json";

std::filesystem::path PrepareFolder(std::string_view input) {
    const std::filesystem::path folder = Fuzzing::Scratch() / "cache";
    Files::DeleteDirectory(folder);
    Files::CreateDirectory(folder);
    Files::WriteText(Fuzzing::Scratch() / OUTSIDE, "{}");
    for (const std::string_view name : VALUES) Files::WriteText(folder / name, "value");

    const std::size_t split = input.find('\0');
    Files::WriteText(folder / "entrylookups.json", input.substr(0, split));
    if (split != std::string_view::npos) Files::WriteText(folder / "filelookups.json", input.substr(split + 1));
    return folder;
}

std::shared_ptr<DiskCache> Open(const std::filesystem::path& folder) {
    auto store = std::make_shared<DiskCache>(folder, std::make_shared<LruCachePolicy>(), 1 << 20, std::nullopt,
                                             KeyComparer{}, true);
    store->Load();
    return store;
}

std::vector<std::string> Keys(const DiskCache& store) {
    return Map(store.EntryLookup(), [](const auto& entry) { return entry->Key; });
}

void Check(bool condition, const char* what) {
    if (!condition) throw std::logic_error(what);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path folder = PrepareFolder(Fuzzing::AsText(data, size));
    const auto store = Open(folder);
    for (const std::string& key : Keys(*store)) {
        try {
            store->TryGetValue(key);
        } catch (const Engine::FileNotFoundException&) {
        }
    }
    // A new value takes a file name beside those that the table already names, and then evicts the oldest.
    store->SetMaximumCapacity(64);
    store->TrySetValue("fuzz://new", Engine::AsBytes("a value of the store's own"));
    const std::vector<std::string> saved = Keys(*store);
    store->Dispose();

    Check(Files::Exists(Fuzzing::Scratch() / OUTSIDE), "A file outside the cache was deleted.");
    const auto reopened = Open(folder);
    Check(Keys(*reopened) == saved, "The saved table did not load again whole.");
    reopened->Dispose();
    return 0;
}
