/*
 * Declares the view of one picture. Its owner sets the picture and the name and then shows or
 * hides it; gestures arrive at the private handlers, which share the picture's rect, the running
 * zoom and the pinch flag. Disabling the view returns the picture to its unzoomed state.
 */
#pragma once

#include "engine/tween/Tween.h"
#include "framework/agents/Presentation.h"
#include "ui-kit/Kit.h"
#include "visualizer/gestures/GestureStateMachine.h"

namespace QudaPlatform {

/// One picture that pinches and double taps zoom, and that pans without uncovering its frame.
class ImagePlayerPresentation final : public Presentation {
public:
    // The largest scale, reached by pinching or by one double tap.
    static constexpr float ZOOM_IN_LIMIT = 4;

    static Ui::Node Template();

    /// Null changes nothing.
    void Set(Texture* texture);
    void SetName(const std::string& contentName) { _imageName->SetText(contentName); }
    void ShowName(bool show) { _namePanel->SetActive(show); }

    void Show(Action<> onComplete) override;
    void Hide(Action<> onComplete) override;

private:
    void OnCreate() override;
    void OnDisable() override;
    void InternalOnDestroy() override { _gestureRecognizer->Dispose(); }

    void OnDoubleTap(Vector2 position);
    void OnPinch(Vector2 position, float delta);
    void OnPinchStarted(Vector2) { _pinching = true; }
    void OnPinchEnded(Vector2) { _pinching = false; }
    void OnPan(Vector2 position, Vector2 delta);
    void OnPanEnded(Vector2 position);

    bool IsAtRest() const;
    void ZoomTo(float zoomLevel);
    Sequence GenerateZoomSequence(float zoomLevel);
    void SetPivotToPosition(Vector2 screenPoint);
    void MoveWithinFrame(Vector3 localPosition);
    Vector3 GetClampedPosition(Vector3 localPosition) const;
    void ResetImageParameters();

    Handle<RawImage> _image;
    // Belongs to the same node as _image; zooming and panning write to this rect, not to the frame
    // around it.
    Handle<RectTransform> _imageRect;
    Handle<AspectRatioFitter> _aspectRatioFitter;
    Handle<SceneObject> _namePanel;
    Handle<Text> _imageName;
    Handle<GestureInputField> _gestureInputField;

    Ref<GestureStateMachine> _gestureRecognizer;
    // Killed before a new zoom, by a pinch and on disabling, so that an old animation does not
    // compete for the rect.
    Sequence _zoom;
    bool _pinching = false;
};

} // namespace QudaPlatform
