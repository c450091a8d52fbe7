/*
 * Draws a round avatar with its ring, corner badges, loading spinner and name bubble, and reports
 * taps on it. Setters store a little state and then redraw the part concerned, so they can be
 * called in any state of the view. An avatar change shrinks the circle, draws the new icon while
 * it is gone and grows it back. The name bubble runs on its own: one method decides on text and
 * visibility, two others play it in and out, and a timer hides it or puts the player's usual text
 * back.
 */
#include "co-building/avatars/AvatarBubblePresentation.h"

#include <cctype>

#include "co-building/themes/AvatarDataManager.h"
#include "co-building/ui/LocalizationServiceExtensions.h"
#include "co-building/vocabulary/TermsCollection.h"
#include "engine/async/Time.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "framework/agents/ShowHideAnimator.h"
#include "ui-kit/Kit.h"
#include "ui-kit/components/SpeechBubble.h"
#include "ui-kit/display/DisplayUtility.h"
#include "ui-kit/effects/ImageEffects.h"
#include "ui-kit/resources/Artwork.h"

namespace QudaPlatform::CoBuilding {
namespace {

const Ui::ViewTemplate<AvatarBubblePresentation> TEMPLATE{AvatarBubblePresentation::TEMPLATE_PATH};

// Given to the hide and to the show separately, so a swap uses it twice.
constexpr float AVATAR_SWAP_DURATION = 0.5f;
// One full turn a second; a frame of 0.02 s turns the spinner by 7.2 degrees.
constexpr float SPINNER_DEGREES_PER_SECOND = -360;
constexpr float FADED_BLEND = 0.8f;

// Empty text counts as blank too, since `all_of` holds for an empty range. The `unsigned char`
// matters: `isspace` is undefined for the negative values that a plain `char` can have in
// non-ASCII text.
bool IsBlank(const std::string& text) {
    return std::ranges::all_of(text, [](unsigned char c) { return std::isspace(c); });
}

// The badges share one corner and start inactive; the state setters switch them on. The icon spans
// 0.18 to 0.82 of the badge, so a 26-unit badge leaves it 26 * 0.64 = 16.64 units. The name is
// also the key by which `IsBadgeShown` finds the badge.
Ui::Node Badge(std::string name, Types::Icon icon, Color color) {
    using namespace Kit;
    return Panel(std::move(name), color, BorderRadius::Round)
        .Stretch()
        .PassTouches()
        .Inactive()
        .Children({Node("Ring").Stretch().Children({Outline("Edge", Colors::White, 999, 2)}),
                   Icon("Icon", icon, 16, Colors::White).Anchors({0.18f, 0.18f}, {0.82f, 0.82f})});
}

} // namespace

// `Into` stores a part in a member, and one node may fill several. The name bubble is a sibling of
// "Main", like the spinner, so the shrinking circle does not take it along. The sizes here are
// those of the large class, 72 with a ring of 4 and badges of 26, until `SetSize` is called.
Ui::Node AvatarBubblePresentation::Template() {
    using namespace Kit;
    using Self = AvatarBubblePresentation;
    // The circle shrinks away while an avatar changes; the spinner beside it stays in its place meanwhile.
    // clang-format off
    return Node("AvatarBubble").Size(72).With<ShowHideAnimator>().Children({
        Node("Main").Size(72).Into(&Self::_mainTransform).Children({
            Panel("SelectedBackground", Colors::White, BorderRadius::Round).Stretch(-4).PassTouches().Inactive()
                .Into(&Self::_selectedBackground).Into(&Self::_selectedBackgroundPanel),
            Panel("UnselectedBackground", Colors::White, BorderRadius::Round).Stretch(-2).PassTouches()
                .Into(&Self::_unselectedBackground),
            Picture("Background", Sprites::Circle()).Stretch().CatchTouches().With<RectMask>()
                .Into(&Self::_background).Into(&Self::_mask).Children({
                Picture("Avatar").At(Align::Bottom).With<HSBEffect>().Into(&Self::_avatar)
                    .Into(&Self::_avatarHsbEffect),
            }),
            Node("Status").Anchors({0, 1}, {0, 1}).Size(26).Into(&Self::_statusContainer).Children({
                Badge("HostBadge", Types::Icon::Crown, Colors::Yellow600).Into(&Self::_hostBadge),
                Badge("CheckedBadge", Types::Icon::Checkmark, Colors::Action::Positive::Enabled)
                    .Into(&Self::_checkedBadge),
                Badge("BuildersBadge", Types::Icon::AddBuilder, Colors::Azure800).Into(&Self::_buildersBadge),
                Badge("OfflineBadge", Types::Icon::Away, Colors::Gray1000).Into(&Self::_offlineBadge),
                Badge("IdleBadge", Types::Icon::Hourglass, Colors::Yellow800).Into(&Self::_idleBadge),
                Badge("RepairBadge", Types::Icon::Wrench, Colors::Red900).Into(&Self::_repairBadge),
            }),
        }),
        Panel("LoadingSpinner", Colors::White, BorderRadius::Round).Size(40).PassTouches().Inactive()
            .Into(&Self::_loadingSpinner).Children({
            Picture("Spinner", Artwork::Spinner(), Colors::Purple1000).Stretch(6),
        }),
        Node("NameBubble").Anchors({0.5f, 0}, {0.5f, 0}).Pivot({0, 0}).Size(80, 32).Inactive()
            .With<SpeechBubble>().Into(&Self::_nameBubble).Into(&Self::_nameBubbleRect),
    });
    // clang-format on
}

// The screens that place the view drive it at once, also under a parent that is not active yet; so the parts that
// it caches are there from the first call.
void AvatarBubblePresentation::CacheParts() {
    // The rect doubles as the mark that the work is done, so repeated calls cost nothing.
    if (_presentationRect) return;
    _presentationRect = GetRectTransform();
    _avatarAnimator = GetSceneObject()->GetOrAddComponent<ShowHideAnimator>();
    if (_nameBubble) _nameBubbleAlphaGroup = _nameBubble->GetSceneObject()->GetOrAddComponent<CanvasGroup>();
}

void AvatarBubblePresentation::OnCreate() {
    Presentation::OnCreate();
    // Needed before the hide animation, which is not built without the animator.
    CacheParts();
    BuildHideAnimation();
    // A tap on the name bubble asks for a new avatar directly, without `IconClicked`.
    if (_nameBubble) _nameBubble->OnClick += Bind(this, &AvatarBubblePresentation::OnChangeAvatarRequested);
}

void AvatarBubblePresentation::OnEnable() {
    Presentation::OnEnable();
    BuildHideAnimation();
}

void AvatarBubblePresentation::OnUpdate() {
    Presentation::OnUpdate();
    if (_loadingSpinner && _loadingSpinner->ActiveInHierarchy())
        _loadingSpinner->GetTransform()->Rotate({0, 0, SPINNER_DEGREES_PER_SECOND * Time::Delta()});
}

void AvatarBubblePresentation::InternalOnDestroy() {
    // The animator's member is emptied in the same step, so it does not keep a sequence that has
    // been killed.
    if (_avatarAnimator) std::exchange(_avatarAnimator->HideSequence, nullptr).Kill();
    // The resize callback captures `this`, so it must not run once the view is gone.
    _resizeTween.Kill();
    Tweens::Kill(this);
    if (_avatarAnimator) _avatarAnimator->Destroy();
}

// A second call, or one after the scene object has gone, does nothing.
void AvatarBubblePresentation::Destroy() {
    if (GetSceneObject() && !GetSceneObject()->IsDestroyed()) Presentation::Destroy();
}

// Rebuilt from the circle at its full size, so that a view enabled again in the middle of a swap shows its avatar.
void AvatarBubblePresentation::BuildHideAnimation() {
    if (!_avatarAnimator || !_mainTransform) return;
    // The earlier sequence has to stop before the scale is reset, or it could go on shrinking the
    // circle.
    std::exchange(_avatarAnimator->HideSequence, nullptr).Kill();
    _mainTransform->SetLocalScale(Vector3::One);
    _avatarAnimator->HideSequence = Sequence::Create(this)
                                        .Join(Tweens::Scale(_mainTransform, 0, 1).SetEase(Ease::InOutQuad))
                                        .SetAutoKill(false)
                                        .Pause();
}

// There is no animation here: the view is switched on and the callback, if there is one, runs
// inside this call. `Hide` works the same way.
void AvatarBubblePresentation::Show(Action<> onComplete) {
    GetSceneObject()->SetActive(true);
    if (onComplete) onComplete();
}

void AvatarBubblePresentation::Hide(Action<> onComplete) {
    GetSceneObject()->SetActive(false);
    if (onComplete) onComplete();
}

void AvatarBubblePresentation::ShowImmediate() { GetSceneObject()->SetActive(true); }
void AvatarBubblePresentation::HideImmediate() { GetSceneObject()->SetActive(false); }

// ---- Sizes ----

AvatarBubblePresentation::Measures AvatarBubblePresentation::MeasuresFor(AvatarBubbleSize size, float scale) {
    const bool tablet = DisplayUtility::IsTablet();
    Measures measures;
    switch (size) {
    case AvatarBubbleSize::medium:
        measures = {56, 4, 24, 3, {tablet ? 10.0f : 5.0f, -10}, tablet ? Types::Size::Medium : Types::Size::Small};
        break;
    case AvatarBubbleSize::large: measures = {72, 4, 26, 2, {10, -12}, Types::Size::Medium}; break;
    case AvatarBubbleSize::extraLarge:
        // Only this class looks at the scale to choose its row: above 1 the name bubble moves
        // further out and takes the biggest text class.
        if (scale <= 1)
            measures = {96, 5, 32, 0, {10, -10}, Types::Size::Large};
        else
            measures = {96, 5, 32, 0, {tablet ? 30.0f : 20.0f, -10}, Types::Size::XtraLarge};
        break;
    }
    measures.Diameter *= scale;
    measures.RingWidth *= scale;
    measures.BadgeCorner *= scale;
    measures.BadgeOffset *= scale;
    return measures;
}

// The name bubble's size class changes at once, even when the circle is animated. An earlier
// resize is stopped first, as two running tweens would set different sizes in turn.
void AvatarBubblePresentation::SetSize(AvatarBubbleSize size, float duration, float scale) {
    CacheParts();
    const Measures measures = MeasuresFor(size, scale);
    _sizeClass = size;
    _nameBubbleSize = measures.NameBubbleSize;
    _resizeTween.Kill();
    // Without a duration the size is final when the call returns, which `SetOverrideSize` relies
    // on.
    if (duration <= 0 || !_presentationRect) {
        ApplyMeasures(measures, 1);
    } else {
        // From the size it has now to the new one.
        const float from = _presentationRect->Size().x / measures.Diameter;
        // Only the factor is animated, always against the new measures. From 56 to the large class
        // it starts at 56 / 72, about 0.78, which gives a diameter of 56 and a ring of 3.1, and
        // ends at 1 with 72 and 4.
        _resizeTween = Tweens::Value(this, from, 1.0f, duration, [this, measures](float factor) {
                           ApplyMeasures(measures, factor);
                       }).SetEase(Ease::OutQuad);
    }
    ApplyNameBubbleOptions();
    ApplyBackgroundStyle();
}

// Turns a wanted width into a scale of the class. Large at 108 gives 108 / 72 = 1.5, and
// `MeasuresFor` turns that back into 108, with a ring of 6. The three reference numbers must equal
// the diameters there, or the result misses the wanted width.
void AvatarBubblePresentation::SetOverrideSize(AvatarBubbleSize size, float actualSize) {
    const float reference = size == AvatarBubbleSize::extraLarge ? 96.0f
                            : size == AvatarBubbleSize::large    ? 72.0f
                                                                 : 56.0f;
    SetSize(size, 0, actualSize / reference);
}

// Each part is optional and is skipped when the template did not supply it. The factor leaves the
// name bubble's offset alone, so during an animated resize the bubble takes its final place on the
// first step.
void AvatarBubblePresentation::ApplyMeasures(const Measures& measures, float factor) {
    const float diameter = measures.Diameter * factor;
    if (_presentationRect) _presentationRect->SetSizeDelta({diameter, diameter});
    if (_mainTransform) _mainTransform->SetSizeDelta({diameter, diameter});
    if (_selectedBackground) {
        const float ring = measures.RingWidth * factor;
        // Negative on one side and positive on the other, so the ring sticks out evenly: 72 with a
        // ring of 4 covers 80.
        _selectedBackground->SetOffsetMin({-ring, -ring});
        _selectedBackground->SetOffsetMax({ring, ring});
    }
    if (_nameBubbleRect) {
        // Mirroring swaps the pivot to the other lower corner and negates the offset, so the
        // bubble grows away from the circle on the opposite side.
        _nameBubbleRect->SetPivot({_mirrorNameBubble ? 1.0f : 0.0f, 0});
        _nameBubbleRect->SetAnchoredPosition(
            {_mirrorNameBubble ? -measures.NameBubble.x : measures.NameBubble.x, measures.NameBubble.y});
    }
    if (_statusContainer) {
        const float corner = measures.BadgeCorner * factor;
        const float offset = measures.BadgeOffset * factor;
        _statusContainer->SetSizeDelta({corner, corner});
        _statusContainer->SetAnchoredPosition({offset, -offset});
    }
    // Half the diameter keeps the mask a circle at every step of a resize.
    if (_mask) _mask->SetCornerRadius(diameter / 2);
    // The same formula as in `DrawIcon`, so a resize and a redraw agree on the avatar's scale.
    if (_avatar) _avatar->GetTransform()->SetLocalScale(Vector3::One * (diameter / ICON_CIRCLE));
}

// ---- States and badges ----

void AvatarBubblePresentation::SetInteractionState(AvatarState state) {
    // Stored even for a state that the switch does not know; such a state leaves the look as it
    // was, though taps already go by it.
    _selectionState = state;
    struct Look {
        bool Ring, Plain, Checked;
        // An empty value leaves the badge or mask as it is. `None`, for example, changes neither
        // the mask nor these two badges.
        std::optional<bool> Builders, Repair, Mask;
    };
    Look look;
    switch (state) {
    case AvatarState::None: look = {false, true, false, {}, {}, {}}; break;
    case AvatarState::Selected: look = {true, false, true, {}, {}, false}; break;
    case AvatarState::Unselected:
    case AvatarState::Locked: look = {false, true, false, {}, {}, true}; break;
    case AvatarState::DuZE: look = {true, false, false, true, {}, true}; break;
    case AvatarState::Troubleshooter: look = {true, false, false, false, true, true}; break;
    default: return;
    }
    if (_selectedBackground) _selectedBackground->GetSceneObject()->SetActive(look.Ring);
    if (_selectedBackgroundPanel)
        _selectedBackgroundPanel->SetPrimaryColor(
            state == AvatarState::Troubleshooter ? Colors::Action::Primary::Enabled : Colors::White);
    if (_unselectedBackground) _unselectedBackground->GetSceneObject()->SetActive(look.Plain);
    if (_checkedBadge) _checkedBadge->SetActive(look.Checked);
    if (look.Builders && _buildersBadge) _buildersBadge->SetActive(*look.Builders);
    if (look.Repair && _repairBadge) _repairBadge->SetActive(*look.Repair);
    if (look.Mask) SetMaskEnabled(*look.Mask);
    // Comes last because it may redraw the avatar; only `Locked` fades it.
    SetFaded(state == AvatarState::Locked);
}

void AvatarBubblePresentation::SetFaded(bool faded) {
    // Spares the redraw when there is no fading to take away.
    if (!faded && !_showFadedIcon) return;
    // `ShowDisconnected` writes the same flag, so the later of the two calls decides whether the
    // avatar looks faded.
    _showFadedIcon = faded;
    UpdateAvatar(true);
}

void AvatarBubblePresentation::ShowHostBadge(bool show) {
    if (_hostBadge) _hostBadge->SetActive(show);
}

void AvatarBubblePresentation::ShowDisconnected(bool disconnected) {
    if (_offlineBadge) _offlineBadge->SetActive(disconnected);
    _showFadedIcon = disconnected;
    UpdateAvatar(true);
}

void AvatarBubblePresentation::ShowIdle(bool isIdle) {
    if (_idleBadge) _idleBadge->SetActive(isIdle);
    UpdateAvatar(true);
}

void AvatarBubblePresentation::ShowRepair(bool repair) {
    if (_repairBadge) _repairBadge->SetActive(repair);
    UpdateAvatar(true);
}

void AvatarBubblePresentation::SetMaskEnabled(bool isEnabled) {
    if (_mask) _mask->SetEnabled(isEnabled);
}

// ---- The avatar ----

void AvatarBubblePresentation::SetAvatarIndex(int i, bool immediate) {
    // Stored before any animation. Drawing reads the index at the moment it happens, so after
    // several quick changes the last one is drawn.
    _iconIndex = i;
    UpdateAvatar(immediate);
}

// Either draws within the call or plays the swap: hide, draw at the smallest point, show again.
// Without an animator it always draws at once.
void AvatarBubblePresentation::UpdateAvatar(bool immediate) {
    CacheParts();
    if (immediate || !_avatarAnimator) return DrawAvatar();
    // A later change during the swap takes it over: the callback replaces the earlier one.
    _avatarAnimator->AnimateHide(Bind(this,
                                      [this] {
                                          DrawAvatar();
                                          // `OnChangeAvatarRequested` switched the icon off; the
                                          // finished change gives it back to a player who may
                                          // change the avatar.
                                          if (_isPlayer && _canChangeAvatar && _nameBubble)
                                              _nameBubble->EnableIcon(true);
                                          // Does two jobs: it takes away the spinner of a pending
                                          // request and grows the circle back with the new icon.
                                          ShowLoading(false);
                                      }),
                                 AVATAR_SWAP_DURATION);
}

// Null only while there are no avatars; which icon belongs to the index is left to `GetIcon`.
const AvatarIconData* AvatarBubblePresentation::LookUpAvatar() const {
    return _avatarsData ? &_avatarsData->GetIcon(_iconIndex) : nullptr;
}

void AvatarBubblePresentation::DrawAvatar() {
    if (!_avatarsData) return;
    // The lookup and the drawing are both covered, so a failure halfway is painted over by the
    // placeholder. An exception while the placeholder itself is drawn goes on to the caller.
    try {
        DrawIcon(*LookUpAvatar());
    } catch (const std::exception& error) {
        Log::Warning(std::string("Avatar could not be drawn: ") + error.what());
        DrawIcon(_avatarsData->GetPlaceholderIcon());
    }
}

void AvatarBubblePresentation::DrawIcon(const AvatarIconData& avatar) {
    if (_avatar) {
        _avatar->SetSprite(avatar.NormalIcon);
        // The sprite keeps its own size and the scale below fits it to the circle: a circle half
        // as wide as `ICON_CIRCLE` gives a scale of 0.5. Setting the size first keeps that ratio
        // independent of the previous sprite.
        _avatar->SetNativeSize();
        // It stands on its bottom edge at the sprite's own horizontal pivot.
        const float pivotX = avatar.NormalIcon ? avatar.NormalIcon->Pivot.x : 0.5f;
        _avatar->GetRectTransform()->SetPivot({pivotX, 0});
        _avatar->GetRectTransform()->SetAnchoredPosition({0, 0});
        // Taken from the current size rather than the size class, so an icon drawn in the middle
        // of a resize fits the circle of that moment.
        const float circle = _mainTransform ? _mainTransform->Size().x : ICON_CIRCLE;
        _avatar->GetTransform()->SetLocalScale(Vector3::One * (circle / ICON_CIRCLE));
    }
    if (_avatarHsbEffect) {
        _avatarHsbEffect->SetHSB(1, 1, 1);
        _avatarHsbEffect->SetColorizeAmount(_showFadedIcon ? 0.0f : 1.0f);
        _avatarHsbEffect->SetBlendAmount(_showFadedIcon ? FADED_BLEND : 0.0f);
    }
    // A faded avatar is tinted with its own background colour, which is also set on the circle
    // behind it.
    if (_avatar) _avatar->SetColor(_showFadedIcon ? avatar.Color : _avatarNormalColor);
    if (_background) _background->SetColor(avatar.Color);
}

// The spinner and the circle trade places: showing one hides the other. The spinner switches at
// once, while the circle takes the swap duration.
void AvatarBubblePresentation::ShowLoading(bool show) {
    CacheParts();
    if (_loadingSpinner) _loadingSpinner->SetActive(show);
    if (!_avatarAnimator) return;
    if (show)
        _avatarAnimator->AnimateHide({}, AVATAR_SWAP_DURATION);
    else
        _avatarAnimator->AnimateShow({}, AVATAR_SWAP_DURATION);
}

// Unlike `ShowLoading`, this switches the circle off and on without scaling. On loading, another
// builder's name shows for 2 seconds; the player's bubble gets 0, which means no timer, and stays.
void AvatarBubblePresentation::SetAvatarLoadedState(bool loaded) {
    if (_loadingSpinner) _loadingSpinner->SetActive(!loaded);
    if (_background) _background->GetSceneObject()->SetActive(loaded);
    RunNameBubble(loaded, {}, _isPlayer ? 0.0f : 2.0f, false);
}

void AvatarBubblePresentation::SetEnableChangeAvatar(bool enable) {
    _enableChangeAvatar = enable;
    // Switching off leaves this flag alone, so a false argument affects only the icon in the name
    // bubble.
    if (enable) _canChangeAvatar = true;
    if (_showNameBubble && _nameBubble) _nameBubble->EnableIcon(enable);
}

// ---- The name bubble ----

void AvatarBubblePresentation::ShowNameBubble(bool show, bool mirror, const std::string& avatarBubbleText,
                                              float duration, bool revealPlayerName) {
    // Set first, because the options applied further on read it.
    _mirrorNameBubble = mirror;
    RunNameBubble(show, avatarBubbleText, duration, revealPlayerName);
}

// Looks at the bubble's own switch, so it can be true while the whole view is inactive.
bool AvatarBubblePresentation::IsNameBubbleVisible() const {
    return _nameBubble && _nameBubble->GetSceneObject()->ActiveSelf();
}

const std::string& AvatarBubblePresentation::NameBubbleText() const { return _nameBubbleText; }

void AvatarBubblePresentation::SetNameBubbleActive(bool active) {
    if (_nameBubble) _nameBubble->GetSceneObject()->SetActive(active);
}

// Settles the text first, then chooses between revealing, updating in place, replacing and hiding.
// Empty `avatarBubbleText` means that the text is derived from the avatar or the user.
void AvatarBubblePresentation::RunNameBubble(bool show, const std::string& avatarBubbleText, float duration,
                                             bool revealPlayerName) {
    if (!_nameBubble) return;
    const bool visible = IsNameBubbleVisible();
    // For others, a bubble already in the wanted state is left alone. For the player, calls are
    // ignored while a timer runs, so the revealed name stays for its full time.
    if ((visible == show && !_isPlayer) || (_isPlayer && _hideOrRestoreNameRoutine)) return;

    const AvatarIconData* avatar = LookUpAvatar();
    // Left empty when there are no avatars or when the avatar asks for no name bubble.
    const std::string token = avatar && avatar->ShowNameBubble ? avatar->Name : std::string();
    if (avatarBubbleText.empty()) {
        std::string text;
        // Others get their avatar's name. The player gets it only on request and when there is
        // one; otherwise the own-user term is used.
        if (!_isPlayer || (revealPlayerName && !IsBlank(token)))
            text = LocalizationServiceExtensions::GetLocalizedAvatarNameWithFallback(GetLocalizationService(), token)
                       .value_or(std::string());
        else
            text = LocalizationServiceExtensions::GetStringWithFallback(
                GetLocalizationService(), TermsCollection::SembraUserIndicator, std::string());
        // With nothing to say the bubble goes, and the cleared flag keeps a tap from trying to
        // open it.
        if (text.empty()) {
            SetNameBubbleActive(false);
            _showNameBubble = false;
            return;
        }
        _showNameBubble = true;
        _nameBubbleText = std::move(text);
    } else {
        _nameBubbleText = avatarBubbleText;
    }

    if (show && !visible) {
        Reveal(duration, revealPlayerName);
    } else if (show && IsBlank(token)) {
        SetNameBubbleActive(true);
        ApplyNameBubbleOptions();
    } else if (show) {
        // The new text is revealed only when the old one has played out, so the player sees one
        // bubble leave and another arrive.
        PlayOut(Bind(this, [this, duration, revealPlayerName] { Reveal(duration, revealPlayerName); }));
    } else {
        SetNameBubbleActive(false);
        ApplyNameBubbleOptions();
        PlayOut(Bind(this, [this] { SetNameBubbleActive(false); }));
    }
    ApplyBackgroundStyle();
}

// Grows and fades the bubble in, then starts a timer if it is to go again. After 2 seconds another
// builder's name is hidden, while a player's revealed name gives way to the usual text.
void AvatarBubblePresentation::Reveal(float duration, bool revealPlayerName) {
    CacheParts();
    SetNameBubbleActive(true);
    ApplyNameBubbleOptions();
    // A fade-out still running would pull the alpha and scale the other way.
    _nameBubbleSequence.Kill();
    _nameBubbleSequence =
        Sequence::Create(this)
            .Join(Tweens::Fade(_nameBubbleAlphaGroup, 1, _nameBubbleFadeInOutDuration))
            .Join(Tweens::Scale(_nameBubbleRect, 1, _nameBubbleFadeInOutDuration).SetEase(Ease::OutBack));
    // A duration of 0 leaves the bubble up for good. A timer already running is kept rather than
    // doubled, and an inactive view starts none.
    if (duration <= 0 || _hideOrRestoreNameRoutine || !IsActiveAndEnabled()) return;
    _hideOrRestoreNameRoutine =
        StartRoutine(_isPlayer && revealPlayerName ? RestorePlayerNameAfter(duration) : HideNameAfter(duration));
}

// `onEnd` comes once the sequence completes, after `_nameBubbleFadeInOutDuration`, although the
// bubble itself is switched off before this method returns.
void AvatarBubblePresentation::PlayOut(Action<> onEnd) {
    CacheParts();
    _nameBubbleSequence.Kill();
    _nameBubbleSequence =
        Sequence::Create(this)
            .Join(Tweens::Fade(_nameBubbleAlphaGroup, 0, _nameBubbleFadeInOutDuration))
            .Join(Tweens::Scale(_nameBubbleRect, 0, _nameBubbleFadeInOutDuration).SetEase(Ease::InBack))
            .OnComplete(std::move(onEnd));
    // It goes at once; the next reveal grows it from nothing.
    SetNameBubbleActive(false);
}

Routine AvatarBubblePresentation::HideNameAfter(float seconds) {
    co_await Delay(seconds);
    // Cleared before the call below, which for the player would otherwise return at once as if the
    // timer were still running.
    _hideOrRestoreNameRoutine = {};
    RunNameBubble(false, {}, 0, false);
}

Routine AvatarBubblePresentation::RestorePlayerNameAfter(float seconds) {
    co_await Delay(seconds);
    _hideOrRestoreNameRoutine = {};
    // `PlayOut` has switched the bubble off, so the call at its end takes the reveal branch. The
    // duration of 0 starts no further timer, and the usual text stays.
    PlayOut(Bind(this, [this] { RunNameBubble(true, {}, 0, false); }));
}

void AvatarBubblePresentation::MirrorNameBubble(bool mirror) {
    _mirrorNameBubble = mirror;
    if (_nameBubbleRect) {
        _nameBubbleRect->SetPivot({mirror ? 1.0f : 0.0f, 0});
        const Vector2 position = _nameBubbleRect->AnchoredPosition();
        // The absolute value makes repeated calls harmless: 10 becomes -10 when mirrored, stays
        // -10 when mirrored again and returns to 10 afterwards.
        _nameBubbleRect->SetAnchoredPosition({(mirror ? -1.0f : 1.0f) * std::abs(position.x), position.y});
    }
    ApplyNameBubbleOptions();
    ApplyBackgroundStyle();
}

void AvatarBubblePresentation::ApplyNameBubbleOptions() {
    if (!_nameBubble) return;
    // Starts from the bubble's present options, so those not set here keep their values.
    SpeechBubbleOptions options = _nameBubble->GetOptions();
    options.text = _nameBubbleText;
    options.onRight = _mirrorNameBubble;
    options.size = _nameBubbleSize;
    options.icon = _enableChangeAvatar ? Types::Icon::Pen : Types::Icon::None;
    options.ColorStyle = _isPlayer ? Types::ColorStyle::Emphasis : Types::ColorStyle::Accent;
    _nameBubble->SetOptions(options);
}

void AvatarBubblePresentation::ApplyBackgroundStyle() {
    // The colours come from the avatars, so until these are set the bubble keeps the style it has.
    if (!_avatarsData || !_nameBubble) return;
    const Color color = _isPlayer ? _avatarsData->GetOwnNameBubbleColor() : _avatarsData->GetOthersNameBubbleColor();
    _nameBubble->SetCustomBackgroundOptions(
        StylizedPanelOptions{.PrimaryColor = color, .SecondaryColor = color, .ShadowEnabled = false});
}

// ---- Taps ----

void AvatarBubblePresentation::OnPointerClick(PointerEventData&) {
    // For others a tap only brings back a hidden name. The player's tap also works on a visible
    // bubble, swapping the usual text for the avatar's name for a while. The flag is false when
    // the last attempt found no text.
    if (_showNameBubble && (!IsNameBubbleVisible() || _isPlayer))
        RunNameBubble(true, {}, REVEAL_PLAYER_NAME_BUBBLE_DURATION, true);
    // These two states still let the name appear above, but raise no events.
    if (_selectionState == AvatarState::Selected || _selectionState == AvatarState::Locked) return;
    IconClicked(_iconIndex);
    if (_canChangeAvatar) OnChangeAvatarRequested();
}

// The flag stays set, so a further tap while loading asks again.
void AvatarBubblePresentation::OnChangeAvatarRequested() {
    if (!_canChangeAvatar) return;
    ChangeAvatarClicked();
    if (_nameBubble) _nameBubble->EnableIcon(false);
    ShowLoading(true);
}

// ---- Read back ----

bool AvatarBubblePresentation::IsBadgeShown(const char* name) const {
    // Searches by the node names in `Template`, such as "HostBadge"; an unknown name gives false,
    // so renaming a node there changes the answer here.
    const Transform* badge = GetTransform()->FindDescendant(name);
    return badge && badge->GetSceneObject()->ActiveSelf();
}

bool AvatarBubblePresentation::IsSpinnerShown() const { return _loadingSpinner && _loadingSpinner->ActiveSelf(); }
bool AvatarBubblePresentation::IsMaskEnabled() const { return _mask && _mask->Enabled(); }
bool AvatarBubblePresentation::IsSelectionRingShown() const {
    return _selectedBackground && _selectedBackground->GetSceneObject()->ActiveSelf();
}
Sprite* AvatarBubblePresentation::IconSprite() const { return _avatar ? _avatar->GetSprite() : nullptr; }
Color AvatarBubblePresentation::BackgroundColor() const { return _background ? _background->GetColor() : Color{}; }
Types::Size AvatarBubblePresentation::NameBubbleSize() const { return _nameBubbleSize; }

} // namespace QudaPlatform::CoBuilding
