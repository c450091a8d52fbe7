#include "single-user/experience/VanillaExperience.h"

#include "content/loading/BiLoadManager.h"
#include "content/loading/SkuAssetAccessor.h"
#include "content/loading/SkuLoader.h"
#include "services/localization/LocalizationService.h"
#include "services/theming/FranchiseManager.h"

namespace QudaPlatform {

void VanillaExperience::Construct() {
    BaseQudaExperience::Construct();
    LocalizationService->AddSource("Vanilla");
    GenerateAgents();
}

Task<> VanillaExperience::DoStartExperience() {
    try {
        const Ref<SkuLoader> loader = co_await BiLoadManager->GetSkuLoader(
            LoadingToken(), LoadArgs.SkuId, FranchiseManager->Factory, LoadArgs.SubmodelVXID, LoadArgs.Revision);
        SkuAssetAccessor = co_await loader->Load(LoadingToken(), Bind(this, &VanillaExperience::UpdateLoadingProgress));
        SkuLoaded(LoadArgs.SkuId);
        RaiseOnExperienceStartEvent();
    } catch (...) {
        HandleLoadFailException(std::current_exception(), Bind(this, &VanillaExperience::RequestExperienceExit))
            .Forget();
    }
}

void VanillaExperience::Notify(EventArgument& event) {
    if (event.Is<ExitExperienceEventArgument>() || event.Is<LoadingScreenBackButtonClickedEventArgument>()) {
        if (CancellationTokenSource) CancellationTokenSource->Cancel();
        return RequestExperienceExit();
    }
    BaseQudaExperience::Notify(event);
}

} // namespace QudaPlatform
