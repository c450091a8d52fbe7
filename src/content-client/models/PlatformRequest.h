#pragma once

#include "engine/core/Describe.h"

namespace QudaApiClient::Models {

/// The platform that a brick, decoration, sticker sheet, recipe or asset bundle is asked for; a query names it.
enum class PlatformRequest { Unknown = 0, IOS = 1, Android = 2, Standalone = 3, Generic = 4, WebGL = 5 };

DESCRIBE_ENUM(PlatformRequest, Unknown, IOS, Android, Standalone, Generic, WebGL)

} // namespace QudaApiClient::Models
