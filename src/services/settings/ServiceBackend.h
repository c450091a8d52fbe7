#pragma once

#include "engine/core/Describe.h"

namespace QudaPlatform {

/// The environment of the content service.
enum class ServiceBackend { NONE, PRODUCTION, PROTECTED, QA, DEV };
DESCRIBE_ENUM(ServiceBackend, NONE, PRODUCTION, PROTECTED, QA, DEV)

} // namespace QudaPlatform
