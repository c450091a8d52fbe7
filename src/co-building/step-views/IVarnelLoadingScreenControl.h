#pragma once

#include "engine/math/Color.h"
#include "framework/agents/IControl.h"

namespace Engine {
class Texture;
}

namespace QudaPlatform::CoBuilding {

using namespace Engine;

/// What covers the screen while the co-building mode loads a product.
class IVarnelLoadingScreenControl : public virtual IControl, public virtual IShowHideControl {
public:
    /// The product's box; null takes it away.
    virtual void SetBoxImage(Texture* texture) = 0;
    virtual void SetColor(Color color) = 0;
};

} // namespace QudaPlatform::CoBuilding
