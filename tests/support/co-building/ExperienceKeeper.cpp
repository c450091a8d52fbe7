/*
 * Makes each experience from its parts and points the caller's handle at the newest one; the
 * handle is captured by reference, so it must be alive whenever one is made.
 */
#include "support/co-building/ExperienceKeeper.h"

#include "co-building/experience/VarnelExperience.h"

namespace Testing {

using namespace QudaPlatform;
using namespace QudaPlatform::CoBuilding;

VarnelExperienceFactory::Registration KeepExperienceIn(Engine::Handle<VarnelExperience>& kept) {
    return VarnelExperienceFactory::Registration([&kept](const VarnelExperienceParts& parts) {
        const Engine::Ref<VarnelExperience> experience = Engine::Make<VarnelExperience>(parts);
        kept = experience;
        return Engine::Ref<BaseQudaExperience>(experience);
    });
}

} // namespace Testing
