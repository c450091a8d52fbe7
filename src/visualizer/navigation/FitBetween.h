#pragma once

#include "engine/ui/UiComponent.h"
#include "ui-kit/tokens/Scales.h"

namespace QudaPlatform {

using namespace Engine;

/// Fills the room between two elements at the ends of its parent, level with the middle of the left one.
class FitBetween final : public UiComponent {
public:
    /// Either may be absent.
    Handle<RectTransform> LeftSidedElement;
    Handle<RectTransform> RightSidedElement;
    SpaceSize Spacing = SpaceSize::None;

    void Fit();

private:
    void OnFirstFrame() override;
    /// By then its neighbours have sized themselves.
    Routine FitNextFrame();
};

} // namespace QudaPlatform
