#pragma once

#include "samples/products/Catalogue.h"

#include <functional>
#include <mutex>

namespace QudaPlatform::Samples {

/// Sample content in memory. A product is worked out when one of its files is first read, and each file when it is.
class GeneratedContent final : public ContentSource {
public:
    explicit GeneratedContent(std::vector<CatalogueEntry> catalogue = Catalogue());

    std::optional<Bytes> Read(const std::string& path) override;

    /// Adds a product, or a new revision of one; the files of earlier revisions stay.
    void Publish(Product product, HomeScreen screen = HomeScreen::CardStack);
    /// Adds or replaces one file. The manifests follow a changed bundle.
    void Put(const std::string& path, Bytes file);

    /// Writes every file of every product.
    void WriteTo(const std::filesystem::path& folder);
    /// Writes the pictures and films of every product, which take the longest to make.
    void WriteMediaTo(const std::filesystem::path& folder);
    /// Reads the pictures and films of its own products from a folder that `WriteMediaTo` filled, where they are
    /// there, rather than making them again; those that a test publishes or puts are still made. Call before the
    /// first read.
    void TakeMediaFrom(const std::filesystem::path& folder);
    /// Makes the product's instructions at once, in parallel: a content service has its files before anybody asks,
    /// and the instructions of a large model take a busy machine longer to write than a client waits for them. Gives
    /// how many files it made.
    int MakeInstructionsOf(const std::string& number);

private:
    struct File {
        FileMaker Make;
        /// Of the catalogue or the global files, as `WriteMediaTo` writes them.
        bool IsStock = false;
        std::mutex Mutex;
        std::optional<Bytes> Made;
    };

    std::shared_ptr<File> FindFile(const std::string& path);
    std::vector<std::string> Numbers();
    /// Prepares the products, then hands `use` the path of every file known by then, in parallel.
    void MakeEach(const std::vector<std::string>& numbers, const std::function<void(const std::string&)>& use);
    void Prepare(const std::string& number);
    void Add(FileMakers files, bool replaces, bool isStock = false);

    std::mutex _mutex;
    /// An entry loses its `Make` once its files are known.
    std::vector<CatalogueEntry> _catalogue;
    std::map<std::string, std::shared_ptr<File>> _files;
    std::unique_ptr<FolderContent> _media;
};

} // namespace QudaPlatform::Samples
