#pragma once

#include "engine/core/Describe.h"
#include "services/settings/ServiceBackend.h"

namespace QudaPlatform {

/// Where a provider takes content from.
enum class LoadMethod { NONE, FILESYSTEM, RESOURCES, WEB, STREAMING_ASSETS };
DESCRIBE_ENUM(LoadMethod, NONE, FILESYSTEM, RESOURCES, WEB, STREAMING_ASSETS)

/// The backend of the web configuration; its names are part of file names.
enum class WebBackend { NONE, DEV, WEBQA, LIVE };
DESCRIBE_ENUM(WebBackend, NONE, DEV, WEBQA, LIVE)

} // namespace QudaPlatform
