#pragma once

#include <string>

#include "framework/agents/IControl.h"
#include "timeline/playback/InputLocker.h"
#include "visualizer/navigation/StepNavigationEvents.h"

namespace Engine {
class RectTransform;
}

namespace QudaPlatform {

/// A bar flashes up beside the button that was pressed; a slider stays, and can be dragged.
enum class ProgressVisuals { None, ProgressBar, ProgressSlider };
DESCRIBE_ENUM(ProgressVisuals, None, ProgressBar, ProgressSlider)

enum class NextButtonLook { Classic, Complete };

struct CreateStepNavigationOptions {
    /// Whether the slider may be dragged beyond the furthest step reached.
    bool CanSlideForward = false;
    QudaPlatform::ProgressVisuals ProgressVisuals = QudaPlatform::ProgressVisuals::None;
};

/// Which of the two buttons another view covers.
struct StepNavigationOcclusionSettings {
    bool PreviousOccluded = false;
    bool NextOccluded = false;
};

/// The Next and Back buttons of a step screen, and the progress between them. It reports nothing until `Setup`.
class IStepNavigationControl : public virtual IControl, public virtual IShowHideControl, public virtual IInputLockable {
public:
    /// For every timeline that is opened. It also shows the navigation.
    virtual void Setup(int currentSliderIndex, int maxSliderIndex, int currentBookmarkIndex,
                       bool shouldBackButtonBeInteractableInFirstStep) = 0;
    /// After every step change. An index outside the timeline is ignored.
    virtual void SetSliderIndex(int index) = 0;
    virtual int GetCurrentSliderIndex() const = 0;
    virtual int GetMaxSliderIndex() const = 0;
    /// Nothing hides the slider while it is dragged.
    virtual void SetSliderVisibility(bool isVisible) = 0;
    virtual void ToggleCompleteCheckmarkAtEnd(bool enabled) = 0;
    virtual void SetProgressVisuals(ProgressVisuals progressVisuals) = 0;
    virtual ProgressVisuals GetProgressVisuals() const = 0;
    /// How far a panel at the screen's left reaches past the margin beside the Back button, in points. The slider
    /// starts right of it, or of the Back button where that is wider.
    virtual void SetPanelColumnWidth(float width) = 0;

    /// The completion look also enables the button.
    virtual void SetNextButtonLook(NextButtonLook look) = 0;
    virtual void SetNextButtonText(const std::string& text) = 0;
    virtual void SetNextButtonVisibility(bool isVisible) = 0;
    virtual void SetNextButtonEnabled(bool enabled) = 0;
    virtual void SetNextButtonLocked(bool locked) = 0;
    virtual void SetWaitOnNextButton(bool enableWait) = 0;
    virtual void SetPreviousButtonVisibility(bool isVisible) = 0;
    virtual void SetPreviousButtonEnabled(bool enabled) = 0;
    virtual void SetPreviousButtonLocked(bool locked) = 0;

    /// A tap runs the callback in place of raising its event, until an empty one is set.
    virtual void SetNextButtonOverride(Action<> callback) = 0;
    virtual void SetBackButtonOverride(Action<> callback) = 0;

    virtual RectTransform* GetNextButtonRectTransform() const = 0;
    virtual RectTransform* GetPreviousButtonRectTransform() const = 0;
    /// The pixels at the bottom of the screen that the camera should keep clear.
    virtual float ComputeBottomOffset() const = 0;
    virtual void SetOccluded(StepNavigationOcclusionSettings settings) = 0;
    /// While it is on, nothing is drawn and `Show` only calls back.
    virtual void SetSuppressShow(bool suppress) = 0;
};

} // namespace QudaPlatform
