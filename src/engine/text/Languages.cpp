/*
 * Matches language codes to locales and names locales for people, with ICU doing the lookups.
 * Blank or unknown input is no error: a match is false, and a name falls back to the code itself.
 */
#include "engine/text/Languages.h"

#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include "engine/text/Strings.h"

namespace Engine::Languages {

bool Names(const std::string& code, const std::string& locale) {
    using Strings::EqualsIgnoreCase;
    if (Strings::IsBlank(code) || Strings::IsBlank(locale)) return false;
    // Without a separator the whole locale is the language. For "de-AT" it is "de", so that "de",
    // "deu" and "de-AT" match but "de-DE" does not.
    const std::string language = locale.substr(0, locale.find_first_of("-_"));
    return EqualsIgnoreCase(code, locale) || EqualsIgnoreCase(code, language) ||
           EqualsIgnoreCase(code, uloc_getISO3Language(language.c_str()));
}

namespace {

/// ICU's own form of a tag such as "de-AT"; the tag itself when ICU cannot read it.
std::string IcuLocale(const std::string& tag) {
    char locale[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_forLanguageTag(tag.c_str(), locale, sizeof locale, nullptr, &status);
    return U_SUCCESS(status) && *locale ? locale : tag;
}

} // namespace

std::string DisplayName(const std::string& locale, const std::string& inLocale) {
    if (Strings::IsBlank(locale)) return locale;
    UChar name[256] = {};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        uloc_getDisplayName(IcuLocale(locale).c_str(), IcuLocale(inLocale).c_str(), name, 256, &status);
    // A UTF-16 unit takes at most three bytes in UTF-8, so 256 of them need 768 and fit; a display
    // name too long for `name` has already failed and gives back the code.
    char text[1024] = {};
    int32_t written = 0;
    if (U_SUCCESS(status)) u_strToUTF8(text, sizeof text, &written, name, length, &status);
    return U_SUCCESS(status) && written > 0 ? std::string(text, written) : locale;
}

} // namespace Engine::Languages
