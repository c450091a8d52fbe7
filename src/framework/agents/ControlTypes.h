#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Type.h"

namespace QudaPlatform {

/// The control classes that this process has made, so that a tool can name one by text.
namespace ControlTypes {

void Note(Engine::Type type);
/// A class made here, or a base of one, by its full dotted or definition name.
std::optional<Engine::Type> Find(std::string_view fullName);

} // namespace ControlTypes

} // namespace QudaPlatform
