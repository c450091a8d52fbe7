#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class JsonValue;

/// Texts by table, locale and key, from `<table>/<locale>/<feature>.json`. The files of a locale are merged, so each
/// feature brings its own. A file is an object of keys and texts; nested objects join their keys with "/".
class StringTables {
public:
    explicit StringTables(std::filesystem::path root);

    /// Those under assets/strings/.
    static StringTables& Shipped();
    /// "de" for "de-AT"; nothing for a bare language.
    static std::optional<std::string> ParentOf(std::string_view locale);

    /// The locales that any table has, sorted.
    const std::vector<std::string>& Locales() const { return _locales; }
    /// What to try when a locale lacks a text: its entry in the setting "localeFallbacks", else its parent if
    /// available.
    std::vector<std::string> FallbacksOf(const std::string& locale) const;
    /// The entry in exactly that locale; it may be empty.
    std::optional<std::string> Find(const std::string& table, const std::string& locale, const std::string& key);

    std::string SelectedLocale = "en";

private:
    using Entries = std::map<std::string, std::string>;

    static void AddEntries(Entries& entries, const std::string& prefix, const JsonValue& json);
    Entries Read(const std::string& table, const std::string& locale) const;

    std::filesystem::path _root;
    std::vector<std::string> _locales;
    std::map<std::pair<std::string, std::string>, Entries> _loaded;
};

} // namespace Engine
