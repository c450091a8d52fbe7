#pragma once

#include "engine/ui/CanvasScaler.h"

namespace QudaPlatform {
using namespace Engine;

/// Makes one canvas unit one point.
class NativeDeviceConstantPixelScaler final : public CanvasScaler {
private:
    void OnEnable() override;
    void OnDisable() override;
    void UpdateScale();
};

} // namespace QudaPlatform
