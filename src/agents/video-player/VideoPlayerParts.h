/*
 * Declares two pieces of the video player's view: a handle that passes pointer drags on as events,
 * and a spinner whose Show and Hide run through one shared transition.
 */
#pragma once

#include "directing/contracts/IVideoPlayerControl.h"
#include "engine/input/PointerEvents.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ViewBuilder.h"

namespace QudaPlatform {

/// Reports where on the screen it is dragged.
class DragHandle final : public UiComponent,
                         public virtual IBeginDragHandler,
                         public virtual IDragHandler,
                         public virtual IEndDragHandler {
public:
    // These carry screen points; a listener converts them to its own space, as the scrubber does
    // with its bar.
    Event<Vector2> OnBeginDragEvent;
    Event<Vector2> OnDragEvent;
    Event<Vector2> OnEndDragEvent;

    void OnBeginDrag(PointerEventData& event) override { OnBeginDragEvent(event.Position); }
    void OnDrag(PointerEventData& event) override { OnDragEvent(event.Position); }
    void OnEndDrag(PointerEventData& event) override { OnEndDragEvent(event.Position); }
};

/// Three bricks that hop in turn.
class VideoPlayerLoadingSpinner final : public UiComponent {
public:
    static Ui::Node Template();

    /// Optional; it fades along with the spinner.
    Handle<CanvasGroup> BackgroundDarkener;

    // With immediate set, the transition is started and completed in the same call.
    void Show(bool immediate) { Transition(true, immediate); }
    void Hide(bool immediate) { Transition(false, immediate); }
    void SetColors(const VideoPlayerLoadingSpinnerColors& colors);

private:
    void OnUpdate() override;
    void Transition(bool show, bool immediate);
    void Blend(bool show, float value);

    Handle<CanvasGroup> _group;
    // Filled by the template; SetColors indexes the first three without a check.
    std::vector<Handle<Graphic>> _bricks;
    // Killed before each new transition, so a Hide during a Show does not leave two tweens setting
    // the same alpha.
    Tween _transition;
};

} // namespace QudaPlatform
