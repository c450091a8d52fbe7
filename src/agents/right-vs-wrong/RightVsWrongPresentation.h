#pragma once

#include "engine/tween/Tween.h"
#include "framework/agents/Presentation.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform {

/// The frame around one of the two pictures.
struct RightVsWrongView {
    Handle<RawImage> Image;
    Handle<Engine::CanvasGroup> CanvasGroup;
    Handle<Engine::RectTransform> RectTransform;
};

/// A card that shows an eye, then the wrong picture, which slides aside, then the right one with a bounce.
class RightVsWrongPresentation final : public Presentation {
public:
    static Ui::Node Template();

    using Presentation::Show;
    void Show(Texture* right, Texture* wrong, bool immediate, Action<> onComplete);
    void Hide(Action<> onComplete) override;
    void HideImmediate() override;
    /// Lets go of the pictures.
    void DisposeDynamicContent();

private:
    static Ui::Node Frame(RightVsWrongView RightVsWrongPresentation::* view, bool isRight);

    void BuildSequence();

    RightVsWrongView _rightView;
    RightVsWrongView _wrongView;
    Handle<RectTransform> _content;
    Handle<CanvasGroup> _eye;
    Sequence _sequence;
    std::optional<HighRefreshRateHold> _fullRate;
};

} // namespace QudaPlatform
