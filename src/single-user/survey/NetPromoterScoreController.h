#pragma once

#include "content/loading/GlobalDataLoader.h"
#include "services/events/PlatformEvents.h"
#include "services/tracking/TrackingContexts.h"
#include "single-user/progress/SkuProgressController.h"

namespace QudaPlatform {

class ITrackingService;

/// The parental gate in front of the survey has closed.
struct CloseNpsEventArgument : CloseParentalGateEventArgument {
    CloseNpsEventArgument(bool gateCompleted, int npsCompletionPercent)
        : CloseParentalGateEventArgument(gateCompleted), NpsCompletionPercent(npsCompletionPercent) {}

    int NpsCompletionPercent;
};

/// Decides when the satisfaction survey is offered, and makes its address from the setting "surveyEndpoint".
class NetPromoterScoreController final : public Object {
public:
    NetPromoterScoreController(Ref<SkuProgressController> skuProgressController, std::string appName,
                               std::string appVersion, std::string language,
                               std::optional<QudaPlatform::NpsConfiguration> configuration);

    const std::optional<QudaPlatform::NpsConfiguration> NpsConfiguration;

    /// Of the sub-model that has come furthest, in whole percent.
    int Completion() const;
    bool CanAddNpsElement() const;

    std::string BuildUrl(std::string_view skuId, std::string_view subModel, std::string_view revision,
                         std::string_view experienceName, const std::vector<AbGroupTrackingContext>& abGroups) const;
    /// With the product, the experience and the groups that are being tracked now.
    std::string BuildUrl(const ITrackingService& tracking) const;
    static std::string BuildAbTestArray(const std::vector<AbGroupTrackingContext>& abGroups);

private:
    Ref<SkuProgressController> _skuProgressController;
    std::string _appName;
    std::string _appVersion;
    std::string _language;
};

} // namespace QudaPlatform
