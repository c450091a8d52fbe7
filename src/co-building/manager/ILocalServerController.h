#pragma once

#include <functional>

#include "co-building/manager/ApiClient.h"

namespace QudaPlatform::CoBuilding {

/// The simulated co-building server as the rest of the app sees it: it answers the REST API in place of the real
/// server, and offers its test controls.
/// The host disposes it when the experience has ended.
class ILocalServerController : public virtual IApiClient, public virtual IDisposable {};

/// Makes the simulated server for a launch that asks for it. Its own code registers the maker, as
/// `VarnelExperienceFactory` describes.
namespace LocalServerFactory {

using Maker = std::function<Ref<ILocalServerController>()>;

struct Registration {
    explicit Registration(Maker maker);
};

/// Null while nothing has registered.
Ref<ILocalServerController> Create();

} // namespace LocalServerFactory

} // namespace QudaPlatform::CoBuilding
