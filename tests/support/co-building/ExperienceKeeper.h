#pragma once

#include "co-building/manager/VarnelExperienceFactory.h"

namespace QudaPlatform::CoBuilding {
class VarnelExperience;
}

namespace Testing {

/// Registers the real co-building experience, and keeps each one that is made in `kept`, where the test can see it:
///
///     const VarnelExperienceFactory::Registration Keeper = KeepExperienceIn(Experience);
///     Handle<VarnelExperience> Experience;
QudaPlatform::CoBuilding::VarnelExperienceFactory::Registration
KeepExperienceIn(Engine::Handle<QudaPlatform::CoBuilding::VarnelExperience>& kept);

} // namespace Testing
