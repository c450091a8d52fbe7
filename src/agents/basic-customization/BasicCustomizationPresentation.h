#pragma once

#include "engine/graphics/RenderTexture.h"
#include "engine/ui/widgets/Selectable.h"
#include "framework/agents/Presentation.h"
#include "timeline/TimelineTypes.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform {

/// One look of a step, with its picture.
struct CustomizationOption {
    int Index = 0;
    Handle<QudaPlatform::ViewInfo> ViewInfo;
    Ref<Engine::RenderTexture> RenderTexture;
};

/// A picture of a look that can be tapped.
class CustomizationOptionButton final : public Component {
public:
    static Ui::Node Template(std::string name);

    Event<> Clicked;

    /// Activates the tile, whose height then follows from its width.
    void Set(Texture* texture);

private:
    void OnCreate() override;

    Handle<RawImage> _rawImage;
};

/// A small preview of the next look with a cycle button, or a row of all looks with an exit button.
class BasicCustomizationPresentation final : public Presentation {
public:
    static Ui::Node Template();

    Event<> PreviewClicked;
    Event<> CycleClicked;
    Event<const CustomizationOption&> CustomizationSelected;
    Event<> OnExitClicked;

    RectTransform* OptionsRectTransform() const { return _optionsContainer; }

    void SetPreview(Texture* texture) { _previewTile->Set(texture); }
    void ShowPreview() { _preview->SetActive(true); }
    void HidePreview() { _preview->SetActive(false); }
    void ShowOptions(const std::vector<CustomizationOption>& options);
    void HideOptions() { _options->SetActive(false); }

    void Hide(Action<> onComplete) override;
    void HideImmediate() override;

private:
    void OnCreate() override;

    Handle<SceneObject> _preview;
    Handle<CustomizationOptionButton> _previewTile;
    Handle<ConfigurableButton> _cycleButton;
    Handle<SceneObject> _options;
    Handle<RectTransform> _optionsContainer;
    Handle<ConfigurableButton> _exitButton;
};

} // namespace QudaPlatform
