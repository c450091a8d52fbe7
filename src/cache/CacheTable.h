#pragma once

#include <list>
#include <unordered_map>
#include <unordered_set>

#include "cache/CacheEntry.h"

namespace QudaPlatform {

/// Which entry and which value file each key of a cache has, in the order in which the keys came. The entry table and
/// the file table of the two lookup files are one here, so that an entry cannot be without its file's name.
class CacheTable {
public:
    struct Row {
        std::string Key;
        std::shared_ptr<CacheEntry> Entry;
        std::string FileName;
    };

    explicit CacheTable(KeyComparer keyComparer) : _keyComparer(keyComparer) {}
    CacheTable(CacheTable&&) = default;
    CacheTable& operator=(CacheTable&&) = default;

    const std::list<Row>& Rows() const { return _rows; }
    CacheEntryList Entries() const;
    const Row* Find(const std::string& key) const;
    void Set(Row row);
    void Remove(const std::string& key);

    /// How many rows name a file of that digest with a three-digit index.
    int CountOfDigest(const std::string& digest) const;
    bool NamesFile(const std::string& fileName) const { return _fileNames.contains(fileName); }

    /// Replaces the two lookup files, each in one step.
    void Save(const std::filesystem::path& folder) const;
    /// Takes the rows of the lookup files, if there are any, leaving out those that are damaged or incomplete.
    void Load(const std::filesystem::path& folder);

private:
    void ForgetFile(const std::string& fileName);

    KeyComparer _keyComparer;
    std::list<Row> _rows;
    // These spare a store the scans of all rows.
    std::unordered_map<std::string, std::list<Row>::iterator> _byKey;
    std::unordered_multiset<std::string> _fileNames;
    std::unordered_multiset<std::string> _digests;
};

} // namespace QudaPlatform
