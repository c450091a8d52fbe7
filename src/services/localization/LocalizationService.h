#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/storage/StringTables.h"

namespace QudaPlatform {

using namespace Engine;

/// Gives every screen its texts, by key, in the locale that the host asked for.
class ILocalizationService : public Object {
public:
    /// Appends a string table to the search order, which starts with "Platform".
    virtual void AddSource(const std::string& source) = 0;
    /// Takes that locale in any letter case, else its language alone, else English.
    virtual void SetCurrentLocale(const std::string& locale) = 0;
    virtual std::string GetCurrentLocaleCode() const = 0;
    virtual std::vector<std::string> GetAllLocales() const = 0;
    /// Never empty: a text that is missing even in English says so.
    virtual std::string GetString(const std::string& key, bool withFallback = true) const = 0;
};

class VexelLocalizationService final : public ILocalizationService {
public:
    explicit VexelLocalizationService(StringTables& tables = StringTables::Shipped()) : _tables(tables) {}

    void AddSource(const std::string& source) override;
    void SetCurrentLocale(const std::string& locale) override;
    std::string GetCurrentLocaleCode() const override { return _tables.SelectedLocale; }
    std::vector<std::string> GetAllLocales() const override { return _tables.Locales(); }
    std::string GetString(const std::string& key, bool withFallback = true) const override;

private:
    /// These two give the empty text when they find nothing.
    std::string GetStringInternal(const std::string& key, const std::string& locale) const;
    std::string GetStringWithFallbacks(const std::string& key, const std::string& locale,
                                       std::vector<std::string>& visited) const;

    StringTables& _tables;
    std::vector<std::string> _tableReferences{"Platform"};
};

} // namespace QudaPlatform
