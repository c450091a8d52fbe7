#pragma once

#include "co-building/manager/VarnelExperienceLoadArgs.h"
#include "engine/core/Event.h"
#include "experience/ExperienceSetup.h"

namespace QudaPlatform {
class BaseQudaExperience;
class ConfigurationAccessor;
class GlobalDataAccessor;
} // namespace QudaPlatform

namespace QudaPlatform::CoBuilding {

class ILocalServerController;
class IApiClient;
class VarnelConfiguration;
class VarnelEndpoints;
class VarnelSettingsController;

/// What the co-building experience tells its manager, and what the manager asks of it.
class IVarnelExperience {
public:
    virtual ~IVarnelExperience() = default;

    /// Product id and session id.
    Event<const std::string&, const std::string&> ExperienceSessionJoinedEvent;
    Event<> ExperienceFirstLoadingDoneEvent;
    /// The builder tapped the survey card; the callback hears whether the survey was opened.
    Event<Action<bool>> NpsCardClicked;

    virtual std::string GetSku() const = 0;
};

/// All that the start-up chain has made, for the experience.
struct VarnelExperienceParts {
    ExperienceSetup Setup;
    VarnelExperienceLoadArgs LoadArgs;
    Ref<QudaPlatform::GlobalDataAccessor> GlobalDataAccessor;
    Ref<QudaPlatform::ConfigurationAccessor> ConfigurationAccessor;
    /// Null without the simulated server.
    Ref<ILocalServerController> LocalServerController;
    Ref<VarnelEndpoints> Endpoints;
    Ref<IApiClient> ApiClient;
    Ref<BaseIdentityHandler> IdentityHandler;
    Ref<VarnelSettingsController> SettingsController;
    Ref<VarnelConfiguration> Configuration;
};

/// Where the co-building experience comes from. Its own code registers the maker, which must give an experience that
/// is also an `IVarnelExperience`:
///
///     const VarnelExperienceFactory::Registration EXPERIENCE([](const VarnelExperienceParts& parts) { ... });
namespace VarnelExperienceFactory {

using Maker = std::function<Ref<BaseQudaExperience>(const VarnelExperienceParts&)>;

/// Its maker stands in for the one before it while it lives, and that one comes back when it ends, so that a maker
/// which keeps what it makes somewhere is not called once that place is gone.
class Registration {
public:
    explicit Registration(Maker maker);
    ~Registration();
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

private:
    Maker _before;
};

/// Throws `NotSupportedException` while nothing has registered.
Ref<BaseQudaExperience> Create(const VarnelExperienceParts& parts);

} // namespace VarnelExperienceFactory

} // namespace QudaPlatform::CoBuilding
