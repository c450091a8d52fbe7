#pragma once

#include <string>

namespace Engine::Languages {

/// Whether a code such as "de", "deu" or "de-AT" names the locale or its language, in any letter case.
bool Names(const std::string& code, const std::string& locale);

/// How people call a locale such as "de-AT", in the language of another: "German (Austria)" in "en". A code that
/// names nothing known comes back as it is.
std::string DisplayName(const std::string& locale, const std::string& inLocale = "en");

} // namespace Engine::Languages
