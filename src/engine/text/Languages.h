#pragma once

#include <string>

namespace Engine::Languages {

/// Whether a code such as "de", "deu" or "de-AT" names the locale or its language, in any letter case.
bool Names(const std::string& code, const std::string& locale);

} // namespace Engine::Languages
