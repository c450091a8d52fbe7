#pragma once

#include "co-building/manager/VarnelExperienceLoadArgs.h"
#include "host/bridge/Payloads.h"

namespace QudaPlatform {

/// The load arguments of a co-building launch. With the simulated server the builder is "offline" and hosted
/// sessions carry the test prefix. The backend that the launch names only chooses where the configuration comes
/// from: the co-building backend itself stays the production one. Throws for a backend that has no such name.
CoBuilding::VarnelExperienceLoadArgs VarnelLoadArgsFrom(const LaunchArgsVarnel& launch, bool useLocalServer);

} // namespace QudaPlatform
