#pragma once

#include <memory>

#include "engine/core/Handle.h"
#include "framework/agents/IControl.h"

namespace QudaPlatform::CoBuilding {

using namespace Engine;

class Builder;
class IConnectionManager;
class VarnelFranchiseData;
class VarnelSkuDataLoader;
using IVarnelSkuDataLoader = VarnelSkuDataLoader;

struct AvatarLayoutControlCreateOptions {
    /// The device's own builder; the layout does not read it.
    std::shared_ptr<CoBuilding::Builder> Builder;
    Handle<IConnectionManager> ConnectionManager;
    Handle<IVarnelSkuDataLoader> SkuDataLoader;
    /// The theme when the layout is made; the product's, once that has loaded.
    Handle<CoBuilding::VarnelFranchiseData> VarnelFranchiseData;
};

/// Every builder of the session as an avatar bubble on a ring around the product's box picture. It follows joins,
/// leaves and the server's builder lists; each bubble follows its own builder's avatar.
class IAvatarLayoutControl : public virtual IControl, public virtual IShowHideControl {
public:
    /// For the device's own bubble.
    virtual void SetEnableChangeAvatar(bool enable) = 0;
    virtual void SetShouldShowHostBadge(bool shouldShowHostBadge) = 0;
    /// How far the outer circle reaches beyond the view's width, as a share of it.
    virtual void SetExternalCirclesRatioFit(float phone, float tablet) = 0;
};

} // namespace QudaPlatform::CoBuilding
