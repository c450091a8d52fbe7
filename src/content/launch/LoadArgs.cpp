/*
 * Turns the launch arguments into text through the engine's JSON helper.
 */
#include "content/launch/LoadArgs.h"

#include "engine/json/Json.h"

namespace QudaPlatform {

std::string LoadArgs::ToString() const { return Engine::Json::PublicFieldValuesToString(*this); }

} // namespace QudaPlatform
