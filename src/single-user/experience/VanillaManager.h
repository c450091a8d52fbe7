#pragma once

#include "experience/BaseQudaManager.h"

namespace QudaPlatform {

class VanillaExperience;
struct SkuProgressSettings;
struct VanillaExperienceAppSettings;

/// The manager of the single-user mode.
class VanillaManager : public BaseQudaManager {
public:
    VanillaManager(LoadArgs args, std::shared_ptr<VanillaExperienceAppSettings> appSettings);

    Event<const std::string&> SkuLoaded;
    /// Only those who subscribed before the start hear it.
    Event<const SkuProgressSettings&> SkuProgressUpdated;

    /// Deletes all that the mode has stored in the current environment, for every user.
    static void ClearPlayerPrefs();

protected:
    void Construct() override;
    Task<Ref<BaseQudaExperience>> GenerateExperienceAsync() override;
    virtual Ref<VanillaExperience> CreateExperience();
};

} // namespace QudaPlatform
