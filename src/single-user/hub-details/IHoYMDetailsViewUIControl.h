#pragma once

#include "framework/agents/IControl.h"
#include "single-user/progress/SkuProgressSettings.h"

namespace QudaPlatform {

struct CreateHoYMDetailsViewUIOptions {
    /// Empty for an overlay that is only measured.
    QudaPlatform::CompoundPathProgressSettings CompoundPathProgressSettings{};
    /// The number of slider positions.
    int StepCount = 0;
    /// For each bag, the index of the first step that needs it, and its number.
    std::vector<std::pair<int, int>> StepBagData;
};

struct HoYMBuildButtonClickedArgument : EventArgument {};
struct HoYMOnBackButtonClickedArgument : EventArgument {};
struct HoYMDetailViewUISliderChangedArgument : EventArgument {
    explicit HoYMDetailViewUISliderChangedArgument(int sliderValue) : SliderValue(sliderValue) {}
    int SliderValue;
};

/// The bar under a focused path: its bags or its step slider, and the button that starts building.
class IHoYMDetailsViewUIControl : public virtual IControl, public virtual IShowHideControl {
public:
    /// A locked path gets a disabled button and neither slider nor bags.
    virtual void ShowPath(int stepIndex, bool locked) = 0;
    virtual void HideBuildButton() = 0;
    virtual void HideBags() = 0;
    virtual void HideSlider() = 0;
    virtual void SetBackButtonVisibility(bool visible) = 0;
    /// The height that it covers, in pixels.
    virtual float GetBottomOffset() const = 0;
};

/// The runs of consecutive numbers, as (first, last), in ascending order. It sorts the numbers; a repeated number
/// starts a new run.
std::vector<std::pair<int, int>> GetContinuousSubSequences(std::vector<int> numbers);

} // namespace QudaPlatform
