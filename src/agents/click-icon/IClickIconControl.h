#pragma once

#include "framework/agents/IControl.h"
#include <vector>

namespace Engine {
class Camera;
}

namespace QudaPlatform {

struct ClickConnection;

struct ClickIconOptions {
    /// The step view's.
    Handle<Engine::Camera> Camera;
};

/// The icon that stands beside elements which must be pressed until they click.
class IClickIconControl : public virtual IControl {
public:
    virtual void ShowClickIcon(const std::vector<ClickConnection>& clickConnections) = 0;
    virtual void Hide() = 0;
};

} // namespace QudaPlatform
