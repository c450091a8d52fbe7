#pragma once

#include "engine/ui/layout/Layout.h"

namespace QudaPlatform::CoBuilding {

using namespace Engine;

/// Caps its rectangle's size inside its parent, keeping a share of the parent free and, when asked, an aspect ratio.
class MaxSizeFitter final : public LayoutController {
public:
    float maxWidth = 1000;
    float maxHeight = 1000;
    /// Width over height; 0 keeps none.
    float aspectRatioFit = 0;
    /// The share of the parent's size that is kept free: 0.1 keeps 10 %.
    float paddingPercentage = 0;

    void ApplyLayout(Axis axis) override;

protected:
    void OnRectChanged() override {
        if (!Layout::IsRebuilding()) OnSettingChanged();
    }

private:
    void FitAxis(Axis axis, float maximum);
    void FitAspect();
};

} // namespace QudaPlatform::CoBuilding
