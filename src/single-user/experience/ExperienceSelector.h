#pragma once

#include <string>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

namespace QudaPlatform {

using namespace Engine;

class GlobalDataAccessor;
class IQudaWexaService;

/// The hub (home of your model), the card stack (choose your path), or one path that plays by itself.
enum class ExperienceType { HoYM, CYP, Explore };

namespace ExperienceSelector {

/// The products on the list cannot be shown in the hub. It never fails: without a list, every product gets the cards.
Task<ExperienceType> GetExperienceTypeBasedOnCompatibilityList(Ref<GlobalDataAccessor> globalData, std::string skuId,
                                                               Ref<IQudaWexaService> wexaService,
                                                               CancellationToken token);

} // namespace ExperienceSelector

} // namespace QudaPlatform
