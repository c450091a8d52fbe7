/*
 * Looks up texts in JSON files that lie in a folder per table and locale. The constructor only
 * scans folder names to learn the locales; the files of a table and locale are read and flattened
 * at the first `Find` for that pair, then kept in memory. `Find` does not follow fallbacks itself:
 * a caller gets the locales to try from `FallbacksOf`. No lock guards the cache that `Find` fills.
 */
#include "engine/storage/StringTables.h"

#include <set>

#include "engine/core/Collections.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/storage/Settings.h"

namespace Engine {

StringTables::StringTables(std::filesystem::path root) : _root(std::move(root)) {
    // The set drops locales repeated across tables and sorts the rest.
    std::set<std::string> locales;
    for (const Files::Path& table : Files::ListDirectories(_root)) {
        for (const Files::Path& locale : Files::ListDirectories(table)) locales.insert(locale.filename());
    }
    _locales = ToVector(locales);
}

StringTables& StringTables::Shipped() {
    static StringTables tables(AssetPath("strings"));
    return tables;
}

std::optional<std::string> StringTables::ParentOf(std::string_view locale) {
    // Cuts at the last separator, so "zh-Hant-TW" gives "zh-Hant" and not "zh".
    const std::size_t separator = locale.find_last_of("-_");
    if (separator == std::string_view::npos) return std::nullopt;
    return std::string(locale.substr(0, separator));
}

std::vector<std::string> StringTables::FallbacksOf(const std::string& locale) const {
    std::vector<std::string> fallbacks = Settings::GetStrings("localeFallbacks." + locale);
    const auto parent = ParentOf(locale);
    // A configured list replaces the parent instead of adding to it.
    if (fallbacks.empty() && Contains(_locales, parent)) fallbacks.push_back(*parent);
    return fallbacks;
}

std::optional<std::string> StringTables::Find(const std::string& table, const std::string& locale,
                                              const std::string& key) {
    const std::pair name(table, locale);
    // An unknown locale is kept as an empty set of entries, so it is not looked for again. When
    // reading throws, nothing is kept and the next call tries anew.
    if (!_loaded.contains(name)) _loaded.emplace(name, Read(table, locale));
    const std::string* text = Engine::Find(_loaded.at(name), key);
    return text ? std::optional(*text) : std::nullopt;
}

StringTables::Entries StringTables::Read(const std::string& table, const std::string& locale) const {
    Entries entries;
    if (!Contains(_locales, locale)) return entries;
    for (const Files::Path& file : Files::ListFiles(_root / table / locale)) {
        if (file.extension() != ".json") continue;
        try {
            AddEntries(entries, "", JsonValue::Parse(Files::ReadText(file)));
        } catch (const JsonException& error) {
            // Adds the file's name, since the parser is given only the text.
            throw JsonException(file.string() + ": " + error.Message());
        }
    }
    return entries;
}

// {"menu": {"start": "Go"}} becomes "menu/start". A key that is already present is overwritten, so
// among files the one listed later wins.
void StringTables::AddEntries(Entries& entries, const std::string& prefix, const JsonValue& json) {
    for (const auto& [key, value] : json.Members()) {
        if (value.IsObject())
            AddEntries(entries, prefix + key + '/', value);
        else
            entries[prefix + key] = value.AsString();
    }
}

} // namespace Engine
