#pragma once

#include "engine/core/Describe.h"

namespace QudaPlatform {

/// Whether the picture of a model or path is downloaded, or rendered from its instructions.
enum class ImageMode { Static, Dynamic };
DESCRIBE_ENUM(ImageMode, Static, Dynamic)

} // namespace QudaPlatform
