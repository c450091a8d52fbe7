#pragma once

#include "experience/BaseQudaExperience.h"

namespace QudaPlatform {

struct SkuProgressSettings;

/// Runs the single-user mode for one product. Its app settings are a `VanillaExperienceAppSettings`.
class VanillaExperience : public BaseQudaExperience {
public:
    explicit VanillaExperience(ExperienceSetup setup) : BaseQudaExperience(std::move(setup)) {}

    Event<const std::string&> SkuLoaded;
    Event<const SkuProgressSettings&> SkuProgressUpdated;

    void Notify(EventArgument& event) override;

protected:
    void Construct() override;
    Task<> DoStartExperience() override;
};

} // namespace QudaPlatform
