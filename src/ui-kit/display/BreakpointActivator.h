#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "ui-kit/display/Breakpoints.h"

namespace QudaPlatform {

/// Shows its object only in the included layouts, or with an exclude list in all others. Exclusion wins.
class BreakpointActivator final : public Component {
public:
    std::vector<DeviceLayoutOptions> Include;
    std::vector<DeviceLayoutOptions> Exclude;

private:
    void OnCreate() override;
    void CopyFrom(const Component& original, const CopyMap& map) override;
    void Evaluate();
};

} // namespace QudaPlatform
