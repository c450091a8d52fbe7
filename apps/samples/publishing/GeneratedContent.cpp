/*
 * Keeps a table from path to file and does work as late as it can: a product's files are listed
 * when a path first seems to need them, and the bytes are made when they are read. `_mutex` guards
 * the catalogue and the table, while each file has a mutex for its own bytes, so slow files can be
 * made side by side. `Prepare` and `Add` take no lock themselves; callers hold `_mutex`, except in
 * the constructor.
 */
#include "samples/publishing/GeneratedContent.h"

#include <atomic>

#include "engine/async/Workers.h"
#include "engine/core/Collections.h"
#include "engine/storage/Files.h"
#include "engine/text/Strings.h"
#include "samples/publishing/GlobalFiles.h"

namespace QudaPlatform::Samples {
namespace {

bool IsMedia(const std::string& path) { return path.ends_with(".png") || path.ends_with(".mp4"); }

} // namespace

GeneratedContent::GeneratedContent(std::vector<CatalogueEntry> catalogue) : _catalogue(std::move(catalogue)) {
    Add(GlobalFiles(), true, true);
    Add(ProductLists(_catalogue), true);
}

std::optional<Bytes> GeneratedContent::Read(const std::string& path) {
    const std::shared_ptr<File> file = FindFile(path);
    if (!file) return std::nullopt;
    // JSON is cheap to make, and a manifest must follow its bundles.
    if (path.ends_with(".json")) return file->Make(*this);

    // A second reader of the same file waits here and then finds the bytes kept. A maker runs
    // under this lock, so it must not read its own path.
    const std::scoped_lock lock(file->Mutex);
    if (!file->Made && file->IsStock && _media && IsMedia(path)) file->Made = _media->Read(path);
    if (!file->Made) file->Made = file->Make(*this);
    return file->Made;
}

void GeneratedContent::Publish(Product product, HomeScreen screen) {
    const std::scoped_lock lock(_mutex);
    // Lists the old product's files before its entry goes, as nothing could make them afterwards.
    Prepare(product.Number);
    std::erase_if(_catalogue, [&](const CatalogueEntry& entry) { return entry.Number == product.Number; });
    _catalogue.push_back({product.Number, nullptr, screen});
    Add(ProductLists(_catalogue), true);
    Add(FilesOf(std::move(product)), true);
}

void GeneratedContent::Put(const std::string& path, Bytes file) {
    const std::scoped_lock lock(_mutex);
    Add({{path, [file = std::move(file)](ContentSource&) { return file; }}}, true);
}

void GeneratedContent::WriteTo(const std::filesystem::path& folder) {
    MakeEach(Numbers(), [&](const std::string& path) { Files::WriteBytes(folder / path, Require(Read(path))); });
}

void GeneratedContent::WriteMediaTo(const std::filesystem::path& folder) {
    MakeEach(Numbers(), [&](const std::string& path) {
        if (IsMedia(path)) Files::WriteBytes(folder / path, Require(Read(path)));
    });
}

void GeneratedContent::TakeMediaFrom(const std::filesystem::path& folder) {
    _media = std::make_unique<FolderContent>(folder);
}

int GeneratedContent::MakeInstructionsOf(const std::string& number) {
    std::atomic<int> made = 0;
    MakeEach({number}, [&](const std::string& path) {
        // The closing slash keeps product 12 from counting the files of 123.
        if (path.starts_with("Skus/" + number + "/") && path.ends_with(".xml") && Read(path)) ++made;
    });
    return made;
}

std::vector<std::string> GeneratedContent::Numbers() {
    const std::scoped_lock lock(_mutex);
    return Map(_catalogue, &CatalogueEntry::Number);
}

void GeneratedContent::MakeEach(const std::vector<std::string>& numbers,
                                const std::function<void(const std::string&)>& use) {
    std::vector<std::string> paths;
    {
        const std::scoped_lock lock(_mutex);
        for (const std::string& number : numbers) Prepare(number);
        paths = Map(_files, [](const auto& file) { return file.first; });
    }
    // Runs after the lock is released, since `use` calls `Read`, which takes `_mutex` again.
    ParallelFor(Count(paths), [&](int index) { use(paths[index]); });
}

std::shared_ptr<GeneratedContent::File> GeneratedContent::FindFile(const std::string& path) {
    const std::scoped_lock lock(_mutex);
    for (const CatalogueEntry& entry : _catalogue) {
        // A loose match: a path with /123 prepares product 12 as well, if there is one.
        if (Strings::Contains(path, "/" + entry.Number)) Prepare(entry.Number);
    }
    // Parts and prints belong to no one product, and may be asked for before any.
    for (const CatalogueEntry& entry : _catalogue) {
        // Stops at the first product that brings the path, so the rest stay unprepared.
        if (_files.contains(path) || !path.starts_with("AssetBundles/")) break;
        if (entry.Use == Purpose::Showing) Prepare(entry.Number);
    }
    return ValueOr(_files, path);
}

void GeneratedContent::Prepare(const std::string& number) {
    const auto entry = std::ranges::find(_catalogue, number, &CatalogueEntry::Number);
    if (entry == _catalogue.end() || !entry->Make) return;
    // Nothing is replaced, so a file put or published earlier wins over the catalogue's.
    Add(FilesOf(entry->Make()), false, true);
    // Cleared last: if making the product throws, the next call tries again.
    entry->Make = nullptr;
}

void GeneratedContent::Add(FileMakers files, bool replaces, bool isStock) {
    for (auto& [path, make] : files) {
        std::shared_ptr<File>& file = _files[path];
        if (file && !replaces) continue;
        // A new object instead of a changed one, so a reader that still holds the old file
        // finishes with it undisturbed.
        file = std::make_shared<File>();
        file->Make = std::move(make);
        file->IsStock = isStock;
    }
}

} // namespace QudaPlatform::Samples
