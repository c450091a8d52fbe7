#pragma once

#include <vector>

#include "co-building/avatars/IAvatarBubbleControl.h"
#include "co-building/launcher/BaseLauncherScreen.h"
#include "engine/async/Routine.h"

namespace Engine {
class ScrollView;
}

namespace QudaPlatform {
class ConfigurableButton;
class SpeechBubble;
} // namespace QudaPlatform

namespace QudaPlatform::CoBuilding {

class AvatarBubblePresentation;
class FlourishController;

/// The chooser's screen: the sixteen avatars in a scrolling selector, the own avatar large with its name beside it and
/// the theme's flourish around it, a title and a start button. Portrait and landscape hold the same parts under the
/// same names; the selector is shared by both.
class AvatarEditorPresentation final : public BaseLauncherScreenPresentation {
public:
    static constexpr float ScaleDownDuration = 0.5f;
    static constexpr float ScaleUpDuration = 0.5f;
    static constexpr float HidingTimeout = 5;
    static constexpr const char* ReadyButtonName = "AvatarEditorReadyButton";

    static Ui::Node Template();

    Event<int> AvatarSelected;
    Event<> ReadyToStart;

    /// `myBuilderChanged` lets a change of the own avatar into the large picture.
    void SetAvatarsStates(const std::vector<AvatarState>& states, bool myBuilderChanged);
    /// Takes the large picture away until the server's answer brings the new one.
    void NewAvatarSelected(int avatarIndex);
    void StartHidingAvatarImage(float timeout);
    /// The previous avatar is back at once.
    void CancelAvatarHiding();
    void SpawnAvatars();

    void ToggleLoading(bool loading) override;
    void InitShowSequence(bool showFromRight) override;

    // Read back by the tests.
    const std::vector<Handle<AvatarBubblePresentation>>& Bubbles() const { return _avatarBubbles; }
    Image* AvatarImage() const { return _avatarImage; }
    SpeechBubble* NameBubble() const { return _nameBubble; }
    bool IsAvatarHiding() const { return _isAvatarHiding; }
    bool IsSpinnerShown() const;
    int PendingAvatarIndex() const { return _pendingAvatarIndex; }
    bool IsPortrait() const { return _isPortrait; }
    FlourishController* Flourish() const { return _flourishController; }
    ConfigurableButton* StartButton() const { return _startButton; }

protected:
    void UpdateLayout() override;
    void UpdateLocalizations() override;
    void OnUpdate() override;
    void OnCreate() override;
    LauncherBackgroundOptions GetPhoneBackgroundOptions() override;
    bool ShouldShowFallingBricksEffect() const override { return false; }
    void OnUpdateFranchiseData() override;
    void InternalOnDestroy() override;

private:
    static Ui::Node Layout(std::string name, bool portrait);

    const IAvatarsData* Avatars() const;
    void SetSelectedAvatarIndex(int index, bool instant);
    void StartShowingAvatarSequence();
    void ShowAvatarInstantly(int index);
    void ShowAvatar(int index, bool withBackground);
    void PositionNameBubble();
    void ApplyNameBubbleBackground();
    void RequestAvatarFocus(int frames);
    void FocusSelectedAvatar();
    void FindComponents(RectTransform* layoutParent);
    void AssignStartButton();
    void PlaceSelector();
    /// What the selector stands in, whose height it is placed by; null before it has one.
    RectTransform* SelectorScreen() const;
    void FitColumns();
    void UpdateFlourish();
    Routine HidingTimeoutAfter(float seconds);
    Routine PositionNameBubbleNextFrame();

    Handle<Image> _avatarImage;
    Handle<RectTransform> _loadingImageSpinner;
    Handle<ConfigurableButton> _startButton;
    Handle<Text> _title;
    Handle<RectTransform> _avatarFlourishParent;
    Handle<RectTransform> _avatarContentParent;
    Handle<RectTransform> _avatarSelectorParent;
    Handle<ScrollView> _avatarScrollRect;
    const ObjectTemplate* _bubbleTemplate = nullptr;
    Handle<RectTransform> _portraitLayoutParent;
    Handle<RectTransform> _landscapeLayoutParent;
    Handle<SpeechBubble> _nameBubble;

    Handle<RectTransform> _avatarFlourishInstance;
    Handle<FlourishController> _flourishController;
    bool _isPortrait = true;
    std::vector<Handle<AvatarBubblePresentation>> _avatarBubbles;
    std::vector<AvatarState> _avatarBubblesStates;
    Sequence _hideOrShowSequence;
    Routine _timeoutRoutine;
    bool _isAvatarHiding = false;
    int _pendingAvatarIndex = -1;
    int _shownAvatarIndex = -1;
    int _dirtyFocusSelectedAvatarFrames = -1;
    Handle<RectTransform> _nameBubbleRect;
    Handle<RectTransform> _avatarImageRect;
    Tween _focusTween;
};

using IAvatarEditorPresentation = AvatarEditorPresentation;

} // namespace QudaPlatform::CoBuilding
