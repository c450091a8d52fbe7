#pragma once

#include "content/launch/LoadArgs.h"

namespace QudaPlatform::CoBuilding {

class BaseIdentityHandler;

/// The load arguments of a co-building start.
struct VarnelExperienceLoadArgs : LoadArgs {
    /// The session to join again.
    std::string SessionId;
    /// Where the co-building server is; the launch does not choose it.
    ServiceBackend VarnelServiceBackend = ServiceBackend::PRODUCTION;
    /// Null gives a builder without an account.
    Engine::Ref<BaseIdentityHandler> IdentityHandler;
    /// Goes before the id of a hosted session.
    std::string SessionIdPrefix;
    /// Where the co-building configuration comes from: "RESOURCES", "STREAMING_ASSETS", "QA", or the web otherwise.
    std::string VarnelConfigSource = "PRODUCTION";
    bool LoadEnrichmentFromResources = false;
    bool ShowFullOnboardingFlow = false;
    /// Forget the product's stored session before starting.
    bool ResetSession = false;
};

} // namespace QudaPlatform::CoBuilding
