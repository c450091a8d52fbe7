#include "engine/text/Languages.h"

#include <unicode/uloc.h>

#include "engine/text/Strings.h"

namespace Engine::Languages {

bool Names(const std::string& code, const std::string& locale) {
    using Strings::EqualsIgnoreCase;
    if (Strings::IsBlank(code) || Strings::IsBlank(locale)) return false;
    const std::string language = locale.substr(0, locale.find_first_of("-_"));
    return EqualsIgnoreCase(code, locale) || EqualsIgnoreCase(code, language) ||
           EqualsIgnoreCase(code, uloc_getISO3Language(language.c_str()));
}

} // namespace Engine::Languages
