#pragma once

#include "engine/scene/Component.h"

namespace QudaPlatform {

/// Marks an object of a developer scene whose path a tool may want; it does nothing itself.
class PathDumper final : public Engine::Component {};

} // namespace QudaPlatform
