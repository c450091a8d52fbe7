#pragma once

#include "engine/core/Flags.h"
#include "framework/agents/IControl.h"
#include "timeline/TimelineTypes.h"

namespace QudaPlatform {

enum class CameraActionButton { None = 0, ResetCamera = 1, Callout = 2 };
QUDA_FLAGS(CameraActionButton);

struct ResetCameraButtonClickedEventArgument : EventArgument {};

/// The builder has chosen another view of the current step.
struct ViewChangeEventArgument : EventArgument {
    explicit ViewChangeEventArgument(Ref<ViewInfo> selectedViewInfo) : SelectedViewInfo(std::move(selectedViewInfo)) {}
    Ref<ViewInfo> SelectedViewInfo;
};

/// The buttons that reset the camera and switch to a step's callout. The step screen decides when they show.
class ICameraActionsControl : public virtual IControl {
public:
    virtual void Show(CameraActionButton buttonToShow) = 0;
    /// Does nothing unless all of them are shown.
    virtual void Hide(CameraActionButton buttonToHide) = 0;
    virtual void OnResetCameraButtonClicked() = 0;
    virtual void Setup(BiStep* contextToBiStep, ViewInfo* contextToView) = 0;
    virtual void SetCalloutButtonState(bool isCalloutSelected) = 0;
    virtual void SetLocked(CameraActionButton button, bool locked) = 0;
};

} // namespace QudaPlatform
