#pragma once

#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Selectable.h"

namespace QudaPlatform {

using namespace Engine;

/// Grows the customer-service panel from a small square into a card with a header, a text and a link, and shrinks it
/// again. Its three operations do nothing while it is inactive.
class CustomerServiceAnimation final : public Component {
public:
    Handle<RectTransform> Container;
    /// Fades the text and the link.
    Handle<CanvasGroup> Content;
    /// The round button.
    Handle<RectTransform> Button;
    Handle<Selectable> LinkButton;
    Handle<Text> Header;
    Handle<Text> CopyText;

    /// A bar with only the header.
    void SetInitial();
    void Enlarge();
    void Collapse(float delay);

private:
    void OnCreate() override { _initialButtonPosition = Button->AnchoredPosition(); }
    void OnEnable() override;
    void Pose(float panelWidth, float headerWidth, float headerAlpha);
    Sequence Restart();

    Vector2 _initialButtonPosition;
    Sequence _sequence;
};

} // namespace QudaPlatform
