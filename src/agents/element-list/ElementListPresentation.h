#pragma once

#include "agents/element-list/ElementListLayout.h"
#include "agents/element-list/ElementListScroller.h"
#include "framework/agents/Presentation.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform {

class TRPCamera;

/// The parts list's buttons and scroll bar, and the stage behind them with a camera of its own.
class ElementListPresentation final : public Presentation {
public:
    static Ui::Node Template();

    Event<> BackButtonClicked;
    Event<> SupportButtonClicked;

    Transform* BricksRoot() const { return _bricksRoot; }
    Camera* RenderingCamera() const;
    ElementListScroller* Scroller() const { return _scroller; }
    ElementListLayout Layout(float cameraAngle) const;

    /// Switches the camera on. It is placed only once, and so keeps its scroll position; only a notice that holds the
    /// top of the screen lowers it, as it lowers the buttons (`DisplayUtility::HeldTopOfScreen`).
    void SetupCamera(float cameraAngle, Color overlayColor);
    /// Lets the camera travel over a list that ends at that world x.
    void SetupScrolling(float rightEnd);
    void SetElementListRenderingCameraEnabled(bool enabled);
    void SetSupportButtonVisibility(bool visible) { _supportButton->GetSceneObject()->SetActive(visible); }
    void ToggleElementListUI(bool visible) { _elementListUIRoot->SetActive(visible); }

    void Show(Action<> onComplete) override;
    void Hide(Action<> onComplete) override;
    void ShowImmediate() override { SetShown(true); }
    void HideImmediate() override { SetShown(false); }

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    /// The device's back key goes back, as the back button does, and the step's keys scroll.
    void OnUpdate() override;
    void InternalOnDestroy() override;
    void UpdateLocalizations() override;
    void SetShown(bool isShown);
    /// From the view's left margin to its middle, in world units.
    float MarginToCenter() const;
    /// Keeps the columns as far below the top of the safe area as they stand below the top of the screen, so that the
    /// buttons that a notice brings down do not lie on them; they slide back up with the buttons as it goes.
    void FollowHeldTop();

    Handle<SceneObject> _elementListUIRoot;
    Handle<ElementListScroller> _scroller;
    Handle<ConfigurableButton> _backButton;
    Handle<ConfigurableButton> _supportButton;
    /// A root of the scene, since the canvas's scale is no place for bricks.
    Handle<SceneObject> _stage;
    Handle<Transform> _bricksRoot;
    Handle<TRPCamera> _renderingCamera;
    bool _cameraConfigured = false;
    /// How far up the camera stands for the held top of the screen, in world units.
    float _heldTopShift = 0;
};

} // namespace QudaPlatform
