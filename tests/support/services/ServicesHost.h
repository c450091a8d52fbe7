#pragma once

#include "services/ab-tests/AbTestFramework.h"
#include "services/localization/LocalizationService.h"
#include "services/settings/DebugSettingsController.h"
#include "services/settings/PlatformAppSettingsController.h"
#include "services/theming/FranchiseManager.h"
#include "services/tracking/TrackingService.h"
#include "support/framework/AgentHost.h"

namespace Testing {

/// An agent host with the real services, bound as an experience binds them.
class ServicesHost : public AgentHost {
public:
    Ref<TrackingService> Tracking = Make<TrackingService>();
    Ref<IPersistence> Persistence = PersistenceFactory::CreatePlayerPrefsPersistence();
    Ref<FranchiseManager> Themes = Make<FranchiseManager>();

    /// Every analytics event so far, as the host app would have read it.
    std::vector<TrackingContext::Reading> Tracked;
    /// The data maps of those whose identifier contains the text.
    std::vector<JsonValue> TrackedData(std::string_view identifier) const;

protected:
    void Construct() override;
};

} // namespace Testing
