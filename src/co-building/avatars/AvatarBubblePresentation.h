/*
 * Shows one avatar and turns taps on it into events. Callers push state in through setters,
 * several of which only store a value, while the overrides tie the view into the show, hide,
 * create and destroy cycle of its base. The timer and fade of the name bubble and the tween of the
 * size are members, so they outlast the call that starts them. The accessors after OnPointerClick
 * report what is currently on show.
 */
#pragma once

#include "co-building/avatars/IAvatarBubbleControl.h"
#include "engine/async/Routine.h"
#include "engine/input/PointerEvents.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ViewBuilder.h"
#include "framework/agents/Presentation.h"
#include "ui-kit/tokens/Types.h"

namespace QudaPlatform {
// The handles below need no more than these declarations. A source that calls into one of these
// types has to include the type's own header.
class HSBEffect;
class SpeechBubble;
class StylizedPanel;
class ShowHideAnimator;
struct SpeechBubbleOptions;
} // namespace QudaPlatform

namespace QudaPlatform::CoBuilding {

struct AvatarIconData;

/// The view of one builder's avatar: the icon clipped to a coloured circle, a selection ring, badges, a spinner and a
/// name bubble beside it. Several screens place it without its agent and drive it directly.
class AvatarBubblePresentation final : public Presentation, public virtual IPointerClickHandler {
public:
    static constexpr float REVEAL_PLAYER_NAME_BUBBLE_DURATION = 2.0f;
    /// The circle that the avatar icons are drawn for.
    static constexpr float ICON_CIRCLE = 216;
    /// What the screens that place the view without its agent instantiate.
    static constexpr const char* TEMPLATE_PATH = "Presentations/CoBuilding/AvatarBubble";

    static Ui::Node Template();

    Event<> ChangeAvatarClicked;
    Event<int> IconClicked;

    void SetAvatarIndex(int i, bool immediate);
    // Gives -1 as long as no index has been set, so a caller must not use the result as a position
    // in a list without checking it.
    int GetAvatarIndex() const { return _iconIndex; }
    void ShowHostBadge(bool show);
    // Stores the flag and redraws nothing, so a call by itself changes nothing on screen.
    void SetIsPlayer(bool isPlayer) { _isPlayer = isPlayer; }
    bool IsPlayer() const { return _isPlayer; }
    void ShowLoading(bool show);
    void SetAvatarLoadedState(bool loaded);
    void SetEnableChangeAvatar(bool enable);
    /// The avatar chooser forbids names, so that taps reveal none.
    void SetCanShowNameBubble(bool canShow) { _showNameBubble = canShow; }
    /// An empty text lets the view choose: the avatar's name, or the player's own label.
    void ShowNameBubble(bool show, bool mirror, const std::string& avatarBubbleText, float duration,
                        bool revealPlayerName);
    void MirrorNameBubble(bool mirror);
    void ShowDisconnected(bool disconnected);
    void ShowIdle(bool isIdle);
    void SetMaskEnabled(bool isEnabled);
    void SetInteractionState(AvatarState state);
    void SetSize(AvatarBubbleSize size, float duration, float scale);
    /// At once, scaled so that the circle is `actualSize` wide.
    void SetOverrideSize(AvatarBubbleSize size, float actualSize);
    AvatarState GetInteractionState() const { return _selectionState; }
    // Keeps a plain pointer and takes no ownership: the data has to live as long as the view may
    // look avatars up in it. Nothing is redrawn here, since UpdateAvatar is a separate call.
    void SetAvatarsData(const IAvatarsData* avatarsData) { _avatarsData = avatarsData; }
    void ShowRepair(bool repair);
    void UpdateAvatar(bool immediate);

    void Show(Action<> onComplete) override;
    void Hide(Action<> onComplete) override;
    void ShowImmediate() override;
    void HideImmediate() override;
    void Destroy() override;

    void OnPointerClick(PointerEventData& event) override;

    // What tests and the screens that place the view read back.
    RectTransform* Circle() const { return _mainTransform; }
    RectTransform* BadgeCorner() const { return _statusContainer; }
    RectTransform* NameBubbleRect() const { return _nameBubbleRect; }
    bool IsNameBubbleVisible() const;
    // The text comes back by reference. Copy it if it has to survive the next change of the name
    // or the view itself.
    const std::string& NameBubbleText() const;
    bool IsBadgeShown(const char* name) const;
    bool IsSpinnerShown() const;
    bool IsFaded() const { return _showFadedIcon; }
    bool IsMaskEnabled() const;
    bool IsSelectionRingShown() const;
    Sprite* IconSprite() const;
    Color BackgroundColor() const;
    Types::Size NameBubbleSize() const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void InternalOnDestroy() override;

private:
    // The lengths that belong to one size class, gathered in a value so that they can be worked
    // out first and applied afterwards.
    struct Measures {
        float Diameter, RingWidth, BadgeCorner, BadgeOffset;
        Vector2 NameBubble;
        Types::Size NameBubbleSize;
    };

    // Static, so the result cannot depend on the state of a particular view: what differs between
    // views has to come in through the two arguments.
    static Measures MeasuresFor(AvatarBubbleSize size, float scale);
    void CacheParts();
    void ApplyMeasures(const Measures& measures, float factor);
    void BuildHideAnimation();
    void DrawAvatar();
    void DrawIcon(const AvatarIconData& avatar);
    const AvatarIconData* LookUpAvatar() const;
    void OnChangeAvatarRequested();
    void RunNameBubble(bool show, const std::string& avatarBubbleText, float duration, bool revealPlayerName);
    void Reveal(float duration, bool revealPlayerName);
    void PlayOut(Action<> onEnd);
    void ApplyNameBubbleOptions();
    void ApplyBackgroundStyle();
    void SetNameBubbleActive(bool active);
    Routine HideNameAfter(float seconds);
    Routine RestorePlayerNameAfter(float seconds);
    void SetFaded(bool faded);

    Color _avatarNormalColor = Color::White;
    Handle<RectTransform> _mainTransform;
    Handle<RectTransform> _selectedBackground;
    Handle<StylizedPanel> _selectedBackgroundPanel;
    Handle<RectTransform> _unselectedBackground;
    Handle<RectTransform> _statusContainer;
    Handle<Image> _avatar;
    Handle<HSBEffect> _avatarHsbEffect;
    Handle<Image> _background;
    Handle<RectMask> _mask;
    Handle<SceneObject> _hostBadge, _checkedBadge, _buildersBadge, _offlineBadge, _idleBadge, _repairBadge;
    Handle<SceneObject> _loadingSpinner;
    Handle<SpeechBubble> _nameBubble;
    Handle<RectTransform> _nameBubbleRect;
    Handle<ShowHideAnimator> _avatarAnimator;
    // No avatar chosen yet; 0 would already be a usable index.
    int _iconIndex = -1;
    bool _isPlayer = false;
    bool _showFadedIcon = false;
    bool _showNameBubble = false;
    bool _mirrorNameBubble = false;
    bool _enableChangeAvatar = false;
    bool _canChangeAvatar = false;
    AvatarState _selectionState = AvatarState::None;
    Handle<RectTransform> _presentationRect;
    // Null until SetAvatarsData is called, so a lookup has to cope with having no data.
    const IAvatarsData* _avatarsData = nullptr;
    // One slot for both HideNameAfter and RestorePlayerNameAfter, so the view holds at most one
    // pending change of the name at a time.
    Routine _hideOrRestoreNameRoutine;
    Handle<CanvasGroup> _nameBubbleAlphaGroup;
    Sequence _nameBubbleSequence;
    float _nameBubbleFadeInOutDuration = 0.3f;

    AvatarBubbleSize _sizeClass = AvatarBubbleSize::large;
    Types::Size _nameBubbleSize = Types::Size::Medium;
    std::string _nameBubbleText;
    // Held apart from _nameBubbleSequence, so that stopping a resize does not stop a fade of the
    // name, nor the other way round.
    Tween _resizeTween;
};

using IAvatarBubblePresentation = AvatarBubblePresentation;

} // namespace QudaPlatform::CoBuilding
