/*
 * Holds the makers that connect the manager to the experience and to the simulated server, one
 * process-wide slot for each. Asking for an experience without a maker throws, while asking for a
 * server without one gives null.
 */
#include "co-building/manager/VarnelExperienceFactory.h"

#include "co-building/manager/ILocalServerController.h"
#include "engine/core/Exception.h"
#include "experience/BaseQudaExperience.h"

#include <utility>

namespace QudaPlatform::CoBuilding {
namespace {

VarnelExperienceFactory::Maker& ExperienceMaker() {
    // A local static is built on first use, so registrations made during static initialization in
    // other source files find it ready.
    static VarnelExperienceFactory::Maker maker;
    return maker;
}

LocalServerFactory::Maker& ServerMaker() {
    static LocalServerFactory::Maker maker;
    return maker;
}

} // namespace

VarnelExperienceFactory::Registration::Registration(Maker maker)
    : _before(std::exchange(ExperienceMaker(), std::move(maker))) {}

// Nested registrations must end in reverse order, or an older maker is put back over one still
// alive.
VarnelExperienceFactory::Registration::~Registration() { ExperienceMaker() = std::move(_before); }

Ref<BaseQudaExperience> VarnelExperienceFactory::Create(const VarnelExperienceParts& parts) {
    if (!ExperienceMaker()) throw NotSupportedException("This library does not do co-building.");
    return ExperienceMaker()(parts);
}

LocalServerFactory::Registration::Registration(Maker maker) { ServerMaker() = std::move(maker); }

Ref<ILocalServerController> LocalServerFactory::Create() { return ServerMaker() ? ServerMaker()() : nullptr; }

} // namespace QudaPlatform::CoBuilding
