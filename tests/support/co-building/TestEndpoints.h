#pragma once

#include <string>

#include "co-building/configuration/VarnelEndpoints.h"

namespace Testing {

/// The endpoints of a device whose production server answers at these two addresses, as a configuration that names
/// only them would give.
Engine::Ref<QudaPlatform::CoBuilding::VarnelEndpoints> EndpointsAt(const std::string& restUrl,
                                                                   const std::string& socketUrl);

} // namespace Testing
