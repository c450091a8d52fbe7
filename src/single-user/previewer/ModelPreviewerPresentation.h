#pragma once

#include "engine/async/Routine.h"
#include "framework/agents/Presentation.h"
#include "single-user/previewer/IOverrideableModelPreviewerPresentation.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform {

class SliderControl;

/// The previewer's back button, slider and start button; or, when the host draws those, the way to the host's.
class ModelPreviewerPresentation final : public Presentation, public virtual IOverrideableModelPreviewerPresentation {
public:
    static Ui::Node Template();

    Event<> PresentationRectChanged;

    /// Null changes nothing.
    void SetOverride(IOverrideableModelPreviewerPresentation* hostControls);

    std::shared_ptr<AnimationMonitor> StartCameraAnimation() override;
    void SetSliderMaxValue(int maxValue) override;
    void SetSliderIndex(int index) override;
    Padding GetPadding() override;

private:
    void OnCreate() override;
    void UpdateLocalizations() override;

    Handle<SceneObject> _controls;
    Handle<ConfigurableButton> _backButton;
    Handle<ConfigurableButton> _startBuildingButton;
    Handle<SliderControl> _sliderControl;
    Handle<IOverrideableModelPreviewerPresentation> _override;
};

} // namespace QudaPlatform
