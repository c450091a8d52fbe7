/*
 * Finds texts by key in an ordered list of string tables, for one selected locale. Choosing a
 * locale settles on one that the tables really have, and each lookup then starts from it. A lookup
 * can widen to the configured fallback locales, then to English, and at last to a message that
 * names the key.
 */
#include "services/localization/LocalizationService.h"

#include "engine/core/Collections.h"
#include "engine/text/Strings.h"

namespace QudaPlatform {
namespace {
constexpr auto DEFAULT_LOCALE = "en";
}

void VexelLocalizationService::AddSource(const std::string& source) {
    // A source added twice keeps its first place in the search order.
    if (!Contains(_tableReferences, source)) _tableReferences.push_back(source);
}

void VexelLocalizationService::SetCurrentLocale(const std::string& locale) {
    for (std::optional<std::string> wanted = locale; wanted; wanted = StringTables::ParentOf(*wanted)) {
        for (const std::string& available : _tables.Locales()) {
            if (!Strings::EqualsIgnoreCase(available, *wanted)) continue;
            // Stores the tables' own spelling, not the caller's, because the match ignores letter
            // case.
            _tables.SelectedLocale = available;
            return;
        }
    }
    // The test ends the recursion: if English is not available either, the selection stays as it
    // was.
    if (locale != DEFAULT_LOCALE) SetCurrentLocale(DEFAULT_LOCALE);
}

std::string VexelLocalizationService::GetString(const std::string& key, bool withFallback) const {
    std::vector<std::string> visited;
    std::string text = withFallback ? GetStringWithFallbacks(key, _tables.SelectedLocale, visited)
                                    : GetStringInternal(key, _tables.SelectedLocale);
    // English is tried even when the caller asked for no fallbacks.
    if (text.empty()) text = GetStringInternal(key, DEFAULT_LOCALE);
    return text.empty() ? "No translation found for " + key : text;
}

std::string VexelLocalizationService::GetStringInternal(const std::string& key, const std::string& locale) const {
    // The table added first wins. An entry that is present but empty also ends the search, and
    // callers then treat the text as missing.
    for (const std::string& table : _tableReferences)
        if (const std::optional<std::string> entry = _tables.Find(table, locale, key)) return *entry;
    return {};
}

std::string VexelLocalizationService::GetStringWithFallbacks(const std::string& key, const std::string& locale,
                                                             std::vector<std::string>& visited) const {
    // Fallbacks are configured, and may form a cycle.
    if (Contains(visited, locale)) return {};
    visited.push_back(locale);
    if (std::string text = GetStringInternal(key, locale); !text.empty()) return text;

    const std::vector<std::string> fallbacks = _tables.FallbacksOf(locale);
    // All direct fallbacks are tried before the fallbacks of any of them: with B and C configured
    // for A, C comes before whatever B falls back to.
    for (const std::string& fallback : fallbacks)
        if (std::string text = GetStringInternal(key, fallback); !text.empty()) return text;
    for (const std::string& fallback : fallbacks)
        if (std::string text = GetStringWithFallbacks(key, fallback, visited); !text.empty()) return text;
    return {};
}

} // namespace QudaPlatform
