#pragma once

#include "engine/tween/Tween.h"
#include "engine/ui/widgets/ScrollView.h"
#include "framework/agents/Presentation.h"
#include "ui-kit/Kit.h"

namespace Engine {
class Camera;
}

namespace QudaPlatform {

/// A row of cards that scrolls sideways, and stands in the middle while it is shorter than the screen.
class ChooseYourPathCardStackPresentation final : public Presentation {
public:
    static Ui::Node Template();

    Event<> CardSlideInBegin;

    RectTransform* GetContentHolder() const { return _scroll->Content; }
    /// For covers; its object is inactive unless the caller activates it.
    Camera* GetCamera() const { return _camera; }
    /// Lays the row out again in the next frame.
    void UpdateContent() { _isContentStale = true; }

    /// The user cannot scroll while either of these runs.
    void AnimateInVisibleCards(Action<> onComplete);
    Tween GoToCard(RectTransform* card, Action<> onComplete = {});
    void ResetScrollPosition();
    bool CardIsFullyVisible(const RectTransform* card, bool forceCanvasUpdate = false) const;

    /// From 0. An inactive view does not start it.
    void StartTrackingTimer();
    float GetTrackingTime() const { return _timeTracked; }
    void StopTrackingTimer();

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnEndOfFrame() override;
    void InternalOnDestroy() override;
    /// At each change of its rectangle.
    void FollowHolder();
    void FitToHolder();
    /// At least as wide as the view, so that a shorter row stands in its middle.
    void FitRowToScreen();
    void SetContentX(float x);
    float GetTargetPosition(const RectTransform& card) const;
    bool IsInView(float x) const;
    void AskForFullRate() { TriggerHighRefreshRate(HighRefreshRateType::TwoDimensional); }

    Handle<ScrollView> _scroll;
    Handle<HorizontalLayoutGroup> _horizontalLayoutGroup;
    Handle<LayoutElement> _rowSize;
    Handle<Camera> _camera;
    bool _isContentStale = false;
    bool _isTracking = false;
    float _timeTracked = 0;
};

} // namespace QudaPlatform
