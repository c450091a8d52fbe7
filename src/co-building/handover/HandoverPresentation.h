#pragma once

#include <vector>

#include "co-building/handover/HandoverElements.h"
#include "engine/math/Color.h"
#include "framework/agents/Presentation.h"

namespace QudaPlatform {
class ConfigurableButton;
class OutlinePanel;
class SafeZoneSettings;
class SafeZonesFromSettingsComponent;
class StylizedPanel;
} // namespace QudaPlatform

namespace QudaPlatform::CoBuilding {

using namespace Engine;

/// The hand-over screen's view: the local builder on the left, the other on the right, an arrow from giver to
/// taker, the handed sub-build flying along it, a row of waiting hand-overs and a confirm button. A pass hand-over
/// is a modal panel over a dark overlay; a receive hand-over fills the screen with the theme's light colour.
class HandoverPresentation final : public Presentation {
public:
    static Ui::Node Template();

    /// Raised on a tap of the confirm button, once the picture's flight has stopped.
    Event<> FinishedButtonClicked;

    RectTransform* LeftUserParent() const { return _leftSide; }
    RectTransform* RightUserParent() const { return _rightSide; }
    static float AvatarSize();
    /// Three times the avatar size, square.
    static Vector2Int GetSubBuildImageSize();

    /// Takes the bubbles now in the slots, the side, the count and the picture, which the view then owns.
    void InitializeWithHandoverInfo(RectTransform* left, RectTransform* right, bool isPassHandover, int subbuildCount,
                                    Ref<Texture> image);
    /// The next hand-over: the dequeued avatar moves from the waiting row into the right slot.
    void ShowNext(RectTransform* dequeuedAvatar, bool isPassHandover, int subbuildCount, Ref<Texture> image,
                  Action<> onComplete);
    void SetIsModal(bool isModal);
    void SetStandsBetweenCornerButtons(bool stands);
    /// A new slot in the waiting row, which slides in now or once the show sequence has played.
    RectTransform* GetNewQueuedAvatarParent();
    void RemoveQueuedAvatarParent(RectTransform* avatar, Action<> onComplete);
    void SetBackgroundColor(Color color);
    bool IsHiding() const;
    /// While a popup stands, the screen gives it the whole screen: it is not drawn and takes no touch or key, and
    /// comes back as it was, its animations having run on.
    void StandAside(bool aside);
    bool IsAside() const { return _isAside; }

    void Show(Action<> onComplete) override;
    void Hide(Action<> onComplete) override;
    void HideImmediate() override;
    bool IsShowing() const override { return _isShowing; }

    // What tests and the developer tools look at.
    bool IsModal() const { return _isModal; }
    bool IsPassHandover() const { return _isPassHandover; }
    int CurrentSubBuildCount() const { return _currentSubBuildCount; }
    const std::string& CountText() const;
    const std::string& ConfirmButtonText() const;
    bool IsConfirmButtonLocked() const;
    bool IsPictureFlying() const { return _handoverAnimation.IsActive(); }
    /// The picture is on the screen: it stands over the arrow or flies.
    bool IsPictureShown() const;
    Texture* Picture() const;
    RectTransform* RightUser() const { return _rightUser; }
    RectTransform* LeftUser() const { return _leftUser; }
    RectTransform* PictureRect() const;
    float ArrowIconAngle() const;
    /// The slots of the waiting row, less one that is leaving.
    int QueuedSlotCount(const Transform* leaving = nullptr) const;

protected:
    void OnCreate() override;
    /// The device's back key confirms, as the screen's only button does, and as a step's back key does over it.
    void OnUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void InternalOnDestroy() override;
    void UpdateLayout() override { RefreshLayout(); }
    void UpdateLocalizations() override;

private:
    void RefreshLayout();
    void ApplyColors();
    void ClearAllAnimations();
    void GenerateHandoverSequence();
    void KillHandoverSequence();
    void PlayConfirmButtonSequence();
    void UpdateConfirmButton();
    void SetPicture(Ref<Texture> image);
    /// Shows the picture over the arrow, at no size yet.
    void StandPictureOverArrow();
    void DestroyPicture();
    void SetSubBuildCount(int count);
    void PlaceCountBadgeAtArrow();
    Sequence CountSequence();
    /// Below the arrow, where the count badge rests.
    Vector3 BadgeRestPosition() const;
    void OnConfirmClicked();
    void SetInput(bool enabled);
    Vector3 WorldOffset(float points) const;
    /// The height that the column may take.
    float ColumnRoom() const;
    float PanelWidth(float room) const;
    bool KeepsRowRoom(const Transform* leaving) const;
    void FitColumn(const Transform* leaving = nullptr);
    void FollowWaitingRow(const Transform* leaving);
    /// Whether the right builder came from the waiting row, and so stands beside the column rather than in its slot.
    bool IsRightUserBesideColumn() const;
    /// Such a builder, once it has arrived, stands on the right circle wherever the column has gone.
    void PlaceNextRightUser();

    Handle<CanvasGroup> _canvasGroup;
    /// Around everything that the screen draws, apart from its own fades.
    Handle<CanvasGroup> _stage;
    Handle<RawImage> _subBuildImage;
    Handle<CanvasGroup> _subBuildImageGroup;
    Handle<Text> _subBuildCount;
    Handle<RectTransform> _subBuildCountRect;
    Handle<RectTransform> _leftSide;
    Handle<RectTransform> _rightSide;
    Handle<AvatarQueue> _avatarQueue;
    Handle<Image> _fullBackground;
    Handle<StylizedPanel> _modalBackground;
    Handle<CanvasGroup> _modalBackgroundGroup;
    Handle<ConfigurableButton> _confirmButton;
    Handle<CanvasGroup> _confirmButtonGroup;
    Handle<DashedLine> _dashedLineLeft;
    Handle<DashedLine> _dashedLineRight;
    Handle<OutlinePanel> _leftCircle;
    Handle<OutlinePanel> _rightCircle;
    Handle<LayoutElement> _leftCircleElement;
    Handle<LayoutElement> _rightCircleElement;
    Handle<HandoverMiddleArrow> _middleArrow;
    Handle<CanvasGroup> _middleArrowGroup;
    Handle<RectTransform> _column;
    Handle<RectTransform> _columnLayout;
    /// How much smaller than drawn for the column is shown, to fit the height that the screen leaves it.
    float _fit = 1;
    /// The room kept above the builders.
    float _balance = 0;
    /// What a pass hand-over's panel keeps above its builders and their row.
    float _panelBalance = 0;
    /// Whether the column keeps the room of the row of waiting builders below the builders.
    bool _keepsRowRoom = true;
    Handle<SafeZonesFromSettingsComponent> _safeZonesFromSettingsComponent;
    Handle<LayoutElement> _content;
    Handle<VerticalLayoutGroup> _innerLayout;
    Handle<LayoutElement> _buttonGap;
    Handle<LayoutElement> _bottomGap;
    Handle<CanvasGroup> _mainPanel;
    Handle<Mask> _modalMask;

    Handle<RectTransform> _leftUser;
    Handle<RectTransform> _rightUser;
    Ref<SafeZoneSettings> _phoneSafeZoneSettings;
    Ref<SafeZoneSettings> _tabletSafeZoneSettings;
    bool _isModal = false;
    bool _standsBetweenCornerButtons = true;
    bool _isPassHandover = false;
    bool _isShowing = false;
    bool _isAside = false;
    bool _isClearingAnimations = false;
    Sequence _handoverAnimation;
    Sequence _showSequence;
    Sequence _hideSequence;
    Sequence _showNextSequence;
    Sequence _confirmButtonSequence;
    std::vector<Sequence> _suspendedQueueElements;
    Vector3 _rightUserTargetPosition;
    Color _backgroundColor = Color::White;
    int _currentSubBuildCount = 0;
    Ref<Texture> _picture;
};

using IHandoverPresentation = HandoverPresentation;

} // namespace QudaPlatform::CoBuilding
