#pragma once

#include "agents/parts-panel/BricksWidgetPresentation.h"
#include "framework/agents/Presentation.h"
#include "ui-kit/display/DisplayMargins.h"
#include "visualizer/gestures/GestureInputField.h"

namespace QudaPlatform {

/// The parts panel's edges and handles for one kind of device.
struct ElementOverviewPresentationObjects {
    Handle<Image> panelBorderTop;
    Handle<Image> panelBorderBottom;
    Handle<Image> handleOpen;
    Handle<Image> handleCollapsed;
    Handle<CanvasGroup> handleOpenCanvasGroup;
    Handle<CanvasGroup> handleCollapsedCanvasGroup;
    /// The strip along the right of the full-screen panel.
    Handle<RectTransform> fullscreenBorder;
    Handle<Image> handleFullscreen;
    Handle<Image> handleIconFullscreen;
    Handle<Image> fullscreenBorderTop;
    Handle<Image> fullscreenBorderBottom;
    Handle<GestureInputField> fullscreenHandleInputField;
};

/// The parts panel at the left of the screen. Its whole look follows from its visible width, in points.
class ElementOverviewPresentation final : public Presentation {
public:
    static Ui::Node Template();

    static float GetScreenWidth(float percentage);
    /// The room that the open panel takes, in points and in pixels.
    static float ComputePaddingOffset();
    static float GetCameraPadding();
    /// From 0 to 1 between the shares of the screen at which the panel counts as collapsed and as open.
    static float ContentFadeFunction(float percentage) { return percentage * 33.333332f - 5; }

    Event<const GestureInputData&> PanelTouchEvent;
    Event<const GestureInputData&> FullscreenHandleTouchEvent;
    /// With the share of the screen that the panel covers.
    Event<float> OnContentResize;
    /// The device's back key went down.
    Event<> BackKeyPressed;

    void SetFranchiseColor(Color stepViewForeground, Color overviewForeground);
    void ApplyMargins(DisplayMargins margins, DisplayMargins safeArea);
    void ToggleHandle(bool enableHandle);
    /// Touches in that many points at the bottom pass through the panel.
    void SetNavigationButtonsBottomSafeZone(float value);

    /// Each of these three stops the one before, which then never calls back.
    void TransitionTo(ElementOverviewState state, bool instant, Action<> onComplete);
    void SlidePanelTo(float percentage);
    void SlideFullscreenHandle();
    bool IsInStateTransition() const { return _currentSequence.IsActive(); }
    float GetTransitionProgress() const;
    bool IsWiderThanHalf() const { return WidthFraction() > WIDE_FROM; }
    /// How far the panel's column reaches past its left margin beside the step navigation.
    float ColumnWidth() const;

    /// An empty list leaves the grid as it is.
    void SetElementsData(const ElementOverviewGroupEntries& entries, bool showBricks);
    void ClearElementsData() { _bricksWidget->ClearBrickGroups(); }
    void PrepareElementsData(std::function<ElementOverviewGroupEntries()> upcoming) {
        _bricksWidget->PrepareBrickGroups(std::move(upcoming));
    }
    void SetBrickWidgetOptions(IImageService* imageService, bool canShowBrickCount) {
        _bricksWidget->SetOptions(imageService, canShowBrickCount);
    }
    void SetAutoRotate(bool autoRotate) { _bricksWidget->SetAutoRotate(autoRotate); }
    void RenderHeldBricks() { _bricksWidget->RenderHeldBricks(); }
    void AddEopIconSubscriber(IEopItemIconSubscriber* subscriber) { _bricksWidget->AddEopIconSubscriber(subscriber); }
    void RemoveEopIconSubscriber(IEopItemIconSubscriber* subscriber) {
        _bricksWidget->RemoveEopIconSubscriber(subscriber);
    }

    /// What shows of the panel, however far it has grown.
    RectTransform* GetPanelTransform() const { return _panel; }
    RectTransform* GetBadgesRootTransform() const { return _badgesArea; }
    RectTransform* GetBricksRootTransform() const { return _bricksWidget->GetRectTransform(); }
    RectTransform* GetContentAnchor() const { return _contentAnchor; }

private:
    using Objects = ElementOverviewPresentationObjects;
    using ObjectsField = Objects ElementOverviewPresentation::*;

    static constexpr float OPEN_WIDTH = 0.18f;
    static constexpr float WIDE_FROM = 0.5f;

    static Ui::Node PanelBorder(std::string name, ObjectsField objects, float handleHeight);
    static Ui::Node FullscreenBorder(std::string name, ObjectsField objects, float handleHeight);

    void OnCreate() override;
    void OnUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void UpdateLayout() override;
    /// A new size of the screen lays the panel out again at the width of the state it shows or is on its way to.
    void FollowScreen();
    void InternalOnDestroy() override { _currentSequence.Kill(); }

    float WidthFraction() const { return _visiblePanelWidth / GetScreenWidth(1); }
    float WidthOf(ElementOverviewState state) const;
    void SetPanelWidth(float panelWidth);
    void LayOut(float panelWidth);
    void FadeBricks();
    void PlaceBricksArea(bool isWide);
    void RefreshBricks();
    DisplayMargins CalculatePadding(float panelWidth, float breakPoint, DisplayMargins margins) const;
    void StartSequence();
    Tween ResizeFullscreenHandle(float width, const Curve& easing) const;

    Objects _phoneObjects;
    Objects _tabletObjects;
    Objects _currentObjects;
    Handle<SceneObject> _phonePanelBorder;
    Handle<SceneObject> _tabletPanelBorder;
    Handle<SceneObject> _phoneFullscreenBorder;
    Handle<SceneObject> _tabletFullscreenBorder;
    Handle<RectTransform> _panel;
    Handle<Image> _panelImage;
    Handle<GestureInputField> _panelInputField;
    Handle<RectTransform> _panelContent;
    Handle<RectTransform> _badgesArea;
    Handle<CanvasGroup> _badgesCanvasGroup;
    Handle<BricksWidgetPresentation> _bricksWidget;
    Handle<CanvasGroup> _bricksCanvasGroup;
    Handle<RectTransform> _contentAnchor;
    Curve _panelTransitionCurve;
    Curve _fullscreenHandleTransitionCurve;
    Curve _brickWidgetAlphaPerWidth;
    float _transitionDuration = 0.33f;

    DisplayMargins _margins;
    Sequence _currentSequence;
    bool _showBricks = false;
    float _fullscreenHandleWidth = 0;
    float _fullscreenHandleMaxWidth = 0;
    float _visiblePanelWidth = 0;
    /// The state of the last transition; none while a finger drags the panel.
    std::optional<ElementOverviewState> _state;
    float _navigationButtonsBottomSafeZone = 0;
};

using IElementOverviewPresentation = ElementOverviewPresentation;

} // namespace QudaPlatform
