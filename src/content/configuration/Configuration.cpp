/*
 * Writes the whole configuration tree as JSON text, for logging-style callers.
 */
#include "content/configuration/Configuration.h"

#include "framework/json/JsonParser.h"

namespace QudaPlatform {

std::string ConfigurationContainer::ToString() const { return JsonParser::Parser().SerializeToJson(*this); }

} // namespace QudaPlatform
