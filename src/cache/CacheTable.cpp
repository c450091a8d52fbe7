/*
 * Keeps a cache's rows in memory in order of arrival, and carries them to and from two JSON files.
 * A list owns the rows; the map from key identity to list position and the two multisets of file
 * names and digests are indexes over it, so Set and Remove change all four together. Save writes
 * each key's entry to one file and its file name to the other, and Load joins the two by key.
 * Nothing here takes a lock, so callers must serialise access.
 */
#include "cache/CacheTable.h"

#include "engine/core/Collections.h"
#include "engine/json/JsonValue.h"
#include "engine/storage/Files.h"

namespace QudaPlatform {
namespace {

constexpr std::size_t INDEX_DIGITS = 3;

/// One of the two lookup files: a list of keys with a text each.
struct LookupFile {
    std::string_view Name;
    std::string_view RecordType;

    std::string Text(const std::list<CacheTable::Row>& rows, std::string (*valueOf)(const CacheTable::Row&)) const {
        const std::string type = Format("QudaPlatform.{0}, Quda", RecordType);
        JsonValue records = JsonValue::Array();
        for (const CacheTable::Row& row : rows) {
            records.Add(JsonValue::Object({{"$type", type}, {"Key", row.Key}, {"Value", valueOf(row)}}));
        }
        return JsonValue::Object()
            .Add("$type", Format("List[[{0}]]", type))
            .Add("$values", std::move(records))
            .ToString();
    }

    /// Nothing when the file is missing, and no records when it is damaged.
    std::optional<std::vector<std::pair<std::string, std::string>>> Read(const Files::Path& folder) const {
        const auto text = Files::TryReadText(folder / Name);
        if (!text) return std::nullopt;
        // Text that does not parse becomes a null document, so damage gives an empty list, which
        // Load can tell from a missing file.
        const JsonValue document = JsonValue::TryParse(*text).value_or(nullptr);
        std::vector<std::pair<std::string, std::string>> records;
        for (const JsonValue& record : document["$values"].Items()) {
            if (!record["Key"].IsString() || !record["Value"].IsString()) continue;
            records.emplace_back(record["Key"].AsString(), record["Value"].AsString());
        }
        return records;
    }
};

constexpr LookupFile ENTRY_LOOKUPS{"entrylookups.json", "EntryDictValue"};
constexpr LookupFile FILE_LOOKUPS{"filelookups.json", "FileDictValue"};

// A name of digest plus `007` gives the digest. A name shorter than the index gives an empty text
// instead of letting the subtraction wrap around. With an index of 1000 the first digit stays in
// the result, so that file is not counted under its digest.
std::string DigestOf(const std::string& fileName) {
    return fileName.substr(0, fileName.size() - std::min(fileName.size(), INDEX_DIGITS));
}

std::shared_ptr<CacheEntry> TryReadEntry(const std::string& line) {
    try {
        return CacheEntry::GenerateFromString(line);
    } catch (const Exception&) {
        return nullptr;
    }
}

} // namespace

CacheEntryList CacheTable::Entries() const {
    return Map(_rows, [](const Row& row) { return std::shared_ptr<const ICacheEntry>(row.Entry); });
}

const CacheTable::Row* CacheTable::Find(const std::string& key) const {
    const auto* position = Engine::Find(_byKey, _keyComparer.Identity(key));
    return position ? &**position : nullptr;
}

// A known key keeps its place in the list, and its row is overwritten there. The new name is
// indexed before the old one is forgotten, so equal names are counted twice for a moment and once
// afterwards.
void CacheTable::Set(Row row) {
    _fileNames.insert(row.FileName);
    _digests.insert(DigestOf(row.FileName));
    const auto [slot, isNew] = _byKey.try_emplace(_keyComparer.Identity(row.Key));
    if (isNew)
        slot->second = _rows.emplace(_rows.end());
    else
        ForgetFile(slot->second->FileName);
    *slot->second = std::move(row);
}

void CacheTable::Remove(const std::string& key) {
    const auto slot = _byKey.extract(_keyComparer.Identity(key));
    if (!slot) return;
    ForgetFile(slot.mapped()->FileName);
    _rows.erase(slot.mapped());
}

void CacheTable::ForgetFile(const std::string& fileName) {
    // Erases by position, since erasing by value would also take out the equal names or digests of
    // other rows. The name must be present.
    _fileNames.erase(_fileNames.find(fileName));
    _digests.erase(_digests.find(DigestOf(fileName)));
}

int CacheTable::CountOfDigest(const std::string& digest) const { return static_cast<int>(_digests.count(digest)); }

void CacheTable::Save(const std::filesystem::path& folder) const {
    // Both texts are complete before either file is touched, so an entry that fails to turn into
    // text leaves both files as they were.
    const std::string entries = ENTRY_LOOKUPS.Text(_rows, [](const Row& row) { return row.Entry->SaveToString(); });
    const std::string files = FILE_LOOKUPS.Text(_rows, [](const Row& row) { return row.FileName; });
    Files::WriteText(folder / ENTRY_LOOKUPS.Name, entries);
    Files::WriteText(folder / FILE_LOOKUPS.Name, files);
}

void CacheTable::Load(const std::filesystem::path& folder) {
    const auto entries = ENTRY_LOOKUPS.Read(folder);
    if (!entries) return;

    // Used when only the file lookup is missing: rows in memory lend their names to the entries
    // read. It has to be taken before the table is emptied below.
    const auto present = Map(_rows, [](const Row& row) { return std::pair(row.Key, row.FileName); });
    std::unordered_map<std::string, std::string> fileNames;
    for (const auto& [key, path] : FILE_LOOKUPS.Read(folder).value_or(present)) {
        // Keeps the last part: `old/place/ab000` becomes `ab000`. Without a separator, `npos + 1`
        // is 0 and the name stays whole.
        fileNames[_keyComparer.Identity(key)] = path.substr(path.find_last_of("/\\") + 1);
    }

    *this = CacheTable(_keyComparer);
    for (const auto& [key, line] : *entries) {
        const std::string fileName = ValueOr(fileNames, _keyComparer.Identity(key));
        const auto entry = TryReadEntry(line);
        // Evictions find a row by its entry's key, so a row whose two keys differ could never be evicted.
        if (!entry || _keyComparer.Identity(entry->Key) != _keyComparer.Identity(key)) continue;
        // Turns away an empty name and names of dots alone, such as `..`, which lead to a folder.
        if (fileName.find_first_not_of('.') != std::string::npos) Set({key, entry, fileName});
    }
}

} // namespace QudaPlatform
