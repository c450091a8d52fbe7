#include "support/co-building/CoBuildingScreens.h"

#include "co-building/experience/VarnelAgentFactory.h"
#include "co-building/ui/AvatarDataManager.h"
#include "co-building/ui/VarnelFranchiseFactory.h"

namespace Testing {

void UseCoBuildingScreens(ServicesHost& host, IAudioManager* sounds) {
    const auto localization = Make<VexelLocalizationService>();
    localization->AddSource("Varnel");
    host.UseLocalization(localization);
    if (sounds) host.Factory->AudioManager = sounds;
    host.Factory = Make<CoBuilding::VarnelAgentFactory>(*host.Factory);
}

// With the shipped avatar sets, so that the screens show their builders' avatars.
Ref<FranchiseManager> CoBuildingThemes() {
    return Make<FranchiseManager>(
        Make<CoBuilding::VarnelFranchiseFactory>(CoBuilding::AvatarDataManager::LoadFromResources()));
}

} // namespace Testing
