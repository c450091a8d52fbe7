#pragma once

#include <string>
#include <vector>

#include "engine/async/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ViewBuilder.h"
#include "framework/agents/Presentation.h"

namespace QudaPlatform::CoBuilding {

/// The bar itself: it slides in from above the screen's top edge, waits, and slides back out. Its icons are told
/// apart by their objects' names.
class SnackbarPresentation final : public Presentation {
public:
    static constexpr const char* IconSuccess = "icon_success";
    static constexpr const char* IconError = "icon_error";

    static Ui::Node Template();

    /// How long a message stays once it has arrived; 0 or less keeps it until it is replaced or hidden.
    float autoHideTimer = 3;
    float animationDuration = 1;
    /// The bar's vertical anchored position when hidden and when shown.
    float startY = 100;
    float endY = -24;

    void ShowNotification(const std::string& message, const std::string& iconId, bool instant);
    void HideNotification(bool instant);

    void ShowImmediate() override { GetSceneObject()->SetActive(true); }
    void HideImmediate() override { GetSceneObject()->SetActive(false); }
    void Show(Action<> onComplete) override;
    void Hide(Action<> onComplete) override;

    bool IsMessageShowing() const { return _isShowing; }
    RectTransform* Bar() const { return _bar; }
    /// The icon that the last message chose, or null.
    SceneObject* ShownIcon() const;

protected:
    void OnCreate() override;
    void InternalOnDestroy() override { StopRunning(); }

private:
    /// Where the bar comes down: over the middle of the top edge, but beside the stickers of a photo being edited.
    void PlaceBar();
    void StopRunning();
    void ChooseIcon(const std::string& iconId);
    void StartAutoHide();
    Routine AutoHide();

    Handle<SceneObject> _parentContainer;
    Handle<RectTransform> _bar;
    Handle<Text> _text;
    std::vector<Handle<RectTransform>> _icons;
    /// As the template has it, where nothing stands in its way.
    float _barWidth = 0;
    Routine _autoHide;
    Tween _currentTween;
    bool _isShowing = false;
};

using ISnackbarPresentation = SnackbarPresentation;

} // namespace QudaPlatform::CoBuilding
