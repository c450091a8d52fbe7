#pragma once

#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "ui-kit/button/ButtonOptions.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace QudaPlatform {

class ImageShadowFitter;
class StylizedPanel;

/// The children of one button, found or made when it is constructed, and the tweens that run on them.
class ComponentManager {
public:
    /// One of each kind runs at a time, whichever state started it.
    struct Animations {
        Tween Color;
        Tween ShadowSize;
        Tween Bezel;
        Tween ContentOffset;
        Tween Padding;
        Tween Scale;
    };

    explicit ComponentManager(RectTransform* buttonRoot);

    void SetProgress(float progress);
    /// Fits the progress fill to the background.
    void RefreshProgress();
    void TurnSpinner();
    void KillAnimations();

    Ref<MorvikResources> Resources;
    Handle<RectTransform> StateRoot;
    Handle<RectTransform> ContentRoot;
    Handle<RectTransform> ProgressMaskRectTransform;
    Handle<StylizedPanel> BackgroundStylizedPanel;
    Handle<StylizedPanel> BackgroundProgressStylizedPanel;
    Handle<Engine::Text> Text;
    Handle<ImageShadowFitter> Icon;
    Handle<Image> Spinner;
    Animations Running;
    /// The appearance that the children were last dressed in.
    std::optional<Types::Appearance> Appearance;

private:
    float _progress = 0;
};

/// The look that a button's options give it in one state.
struct ButtonProperties {
    ButtonProperties(Types::ButtonState state, const ButtonOptions& options);

    Types::ButtonState ButtonState;
    Morvik::Button::State Colors;
    StylizedPanelOptions BackgroundStylizedPanelOptions;
    /// How far the face stands above the button's rectangle.
    float BezelOffset;
};

/// Dresses a button's children for one state. It is made for the occasion, and is not to be kept.
class ButtonStateController {
public:
    ButtonStateController(Types::ButtonState state, const ButtonOptions& options, ComponentManager& parts)
        : _properties(state, options), _options(options), _parts(parts) {}

    const ButtonProperties& Properties() const { return _properties; }
    ComponentManager& Parts() const { return _parts; }

    /// Animates the change unless it comes from this same state.
    void Activate(Types::ButtonState previous);
    /// Shows the spinner in place of icon and text.
    void SetSpinner(bool show);
    /// Sizes icon and text, and gives the width that they need. Above 0, `givenWidth` narrows the text to fit it.
    float SizeContent(float givenWidth);

private:
    void RefreshBackground();
    void RefreshContent();
    void RefreshSpinner();
    void SettlePose();
    void AnimateElevated(const StylizedPanelOptions& from, float fromBezel);
    void AnimateFlat(const StylizedPanelOptions& from);
    float TargetScale() const;

    ButtonProperties _properties;
    const ButtonOptions& _options;
    ComponentManager& _parts;
};

} // namespace QudaPlatform
