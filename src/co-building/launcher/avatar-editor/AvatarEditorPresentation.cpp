/*
 * Shows a grid of avatar bubbles, a large picture of the chosen avatar with its name, and the
 * ready button. Portrait and landscape are two trees with the same node names; UpdateLayout
 * activates one and points the component fields into it, while the one selector card is shared and
 * moved by PlaceSelector. States come in through SetAvatarsStates, and taps go out as events
 * without changing anything here. Swapping the large picture is a small state machine of
 * _isAvatarHiding, _pendingAvatarIndex and _hideOrShowSequence: shrink, wait for the confirmed
 * avatar, grow, with a timeout that restores the former picture. Scrolling to the chosen bubble is
 * put off by a frame counter that OnUpdate runs down.
 */
#include "co-building/launcher/avatar-editor/AvatarEditorPresentation.h"

#include <cctype>

#include "co-building/avatars/AvatarBubblePresentation.h"
#include "co-building/avatars/FlourishEffects.h"
#include "co-building/protocol/Builder.h"
#include "co-building/themes/AvatarDataManager.h"
#include "co-building/themes/FranchiseColorComponent.h"
#include "co-building/ui/LocalizationServiceExtensions.h"
#include "co-building/ui/TransformExtensions.h"
#include "co-building/vocabulary/TermsCollection.h"
#include "engine/core/Log.h"
#include "engine/device/Screen.h"
#include "engine/graphics/Texture.h"
#include "engine/storage/Resources.h"
#include "engine/text/Format.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/layout/Layout.h"
#include "engine/ui/widgets/Widgets.h"
#include "services/localization/LocalizationService.h"
#include "ui-kit/Kit.h"
#include "ui-kit/components/SpeechBubble.h"
#include "ui-kit/display/DisplayUtility.h"
#include "ui-kit/effects/StylizedPanel.h"
#include "ui-kit/resources/Artwork.h"

namespace QudaPlatform::CoBuilding {
namespace {

const Ui::ViewTemplate<AvatarEditorPresentation> TEMPLATE{"Presentations/CoBuilding/AvatarEditor"};

constexpr auto BUTTON_SOUND = "vn_standard_button";
// Both layout trees are searched for these names by FindComponents, so a node renamed in Layout
// has to keep in step with them.
constexpr auto TITLE = "Title";
constexpr auto AVATAR_IMAGE = "AvatarImage";
constexpr auto AVATAR_IMAGE_PARENT = "AvatarImageParent";
constexpr auto AVATAR_AREA = "AvatarArea";
constexpr auto SPINNER = "LoadingImageSpinner";
constexpr auto NAME_BUBBLE = "NameBubble";
constexpr auto FLOURISH_PARENT = "AvatarFlourishParent";
constexpr auto LOADING = "Loading";
constexpr float HIDDEN_SCALE = 0.1f;
// How far below its place the portrait selector starts when the screen is shown.
constexpr float SELECTOR_RISE = 400;
constexpr float FOCUS_DURATION = 0.25f;
// As shares of the picture's width and height from its bottom left corner, for avatars that give
// no head point of their own.
constexpr Vector2 DEFAULT_SPEECH_POINT{0.4f, 0.75f};

bool IsBlank(const std::string& text) {
    // Empty text counts as blank too. The unsigned type matters because isspace is undefined for
    // negative char values, which the bytes of non-ASCII text can be.
    return std::ranges::all_of(text, [](unsigned char c) { return std::isspace(c); });
}

// Four to a row, with room for the selection ring.
float CellSize() { return DisplayUtility::IsTablet() ? 104 : 78; }
/// Where a phone's selector holds fewer rows than there are, they fade into the panel at its edges, so that it shows
/// that it scrolls; the rows at either end clear the fade once scrolled to.
constexpr float SCROLL_FADE = 24;
constexpr float FADE_CORNER_RADIUS = 12;
// FitColumns caps its count with a literal 4, which has to follow any change here.
constexpr int COLUMNS = 4;
constexpr Vector2 CELL_SPACING{4, 8};
/// Between the card's edge and the scrolled grid.
constexpr float SELECTOR_INSET = 8;
/// The share of the screen's height that a selector beside the avatar may take at most.
constexpr float LANDSCAPE_SELECTOR_SHARE = 0.88f;
/// Upright, the selector stands on this share of the screen's height, above the button, and may rise by this much of
/// it at most; the avatar keeps a gap above it.
constexpr float PORTRAIT_SELECTOR_BOTTOM = 0.13f;
constexpr float PORTRAIT_SELECTOR_SHARE = 0.5f;
constexpr float PORTRAIT_AVATAR_GAP = 8;

/// The height of every row of avatars with the room that their fades take at either end.
float GridHeight() {
    // Rounds up, so that a last row that is only partly filled counts in full: 12 avatars would
    // make 3 rows and 13 would make 4. On a phone 3 rows take 3 * 78 + 2 * 8 + 2 * 24 = 298.
    const int rows = (Builder::MaxNumberOfAvatars + COLUMNS - 1) / COLUMNS;
    return static_cast<float>(rows) * CellSize() + static_cast<float>(rows - 1) * CELL_SPACING.y + 2 * SCROLL_FADE;
}

/// White, opaque at the edge that it lies on and clear towards the middle; tinted with the panel's colour.
Ref<Sprite> PaintEdgeFade(bool top) {
    constexpr int HEIGHT = 64;
    const auto texture = Make<Texture2D>(4, HEIGHT);
    for (int y = 0; y < HEIGHT; ++y) {
        // Measured to the middle of the pixel row. For the top fade row 63 lies 0.5 from the edge
        // and row 0 lies 63.5 from it; for the bottom fade it is the reverse.
        const float fromEdge = (top ? HEIGHT - 1 - y : y) + 0.5f;
        const float t = 1 - fromEdge / HEIGHT;
        // The smoothstep curve flattens at both ends, so no line shows where the fade stops: t =
        // 0.25 gives an alpha of about 0.16 and t = 0.5 gives 0.5.
        for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, Color::White.WithAlpha(t * t * (3 - 2 * t)));
    }
    // With a repeating wrap, filtering at the border could mix the opaque end into the clear one.
    texture->SetWrapMode(TextureWrapMode::Clamp);
    texture->Apply();
    return Make<Sprite>(texture);
}

const Resource<Sprite> TOP_FADE("Textures/scroll-fade-top", [] { return PaintEdgeFade(true); });
const Resource<Sprite> BOTTOM_FADE("Textures/scroll-fade-bottom", [] { return PaintEdgeFade(false); });

Ui::Node EdgeFade(std::string name, bool top) {
    // Both anchors and the pivot lie on the same edge, so the strip spans the full width and grows
    // inwards from there. The texture is just 4 pixels wide, hence no kept aspect, and touches
    // pass through to the bubbles beneath.
    const Vector2 edge{0, top ? 1.0f : 0.0f};
    return Ui::Picture(std::move(name), (top ? TOP_FADE : BOTTOM_FADE).Load(), Colors::Layer::Default)
        .Anchors(edge, {1, edge.y})
        .Pivot({0.5f, edge.y})
        .Height(SCROLL_FADE)
        .With([](Image& image) { image.SetPreserveAspect(false); })
        .PassTouches()
        .With<FranchiseColorComponent>();
}

} // namespace

// ---- Template ----

Ui::Node AvatarEditorPresentation::Layout(std::string name, bool portrait) {
    using namespace Kit;
    // Portrait: title, the large avatar, then the selector below it and the button. Landscape: the left half holds
    // title, avatar and button; the selector takes the right half.
    const Vector2 areaMin = portrait ? Vector2{0, 0.57f} : Vector2{0, 0.2f};
    // In portrait the lower edge set here is a starting value; PlaceSelector raises or lowers it
    // once the screen's height is known.
    const Vector2 areaMax = portrait ? Vector2{1, 0.84f} : Vector2{0.5f, 0.78f};
    // clang-format off
    // The title takes the theme's text colour, which is made for its sheets, so it sits on a pill of the sheets' colour
    // rather than on the backdrop.
    const Vector2 titleAnchor = portrait ? Vector2{0.5f, 1} : Vector2{0.25f, 1};
    // The picture is anchored and pivoted at its bottom centre, so it shrinks and grows from where
    // the figure stands. The name bubble is its child and therefore scales and disappears with it.
    return Node(std::move(name)).Stretch().Children({
        Panel("TitlePanel", Colors::Layer::Default, BorderRadius::Round).With<FranchiseColorComponent>()
            .Anchors(titleAnchor, titleAnchor).Pivot({0.5f, 1}).Offset({0, portrait ? -24.0f : -28.0f})
            .Row({.Padding = {12, 0}}).Fit().Children({
            Label(TITLE, Typography::HeadingLG, Colors::Text::Varnel::Default).Height(48).SingleLine(),
        }),
        Node(AVATAR_AREA).Anchors(areaMin, areaMax).Children({
            Node(FLOURISH_PARENT).At(Align::Center).Size(0),
            Node(AVATAR_IMAGE_PARENT).Stretch({0, 0, 8, 8}).Children({
                Picture(AVATAR_IMAGE).Anchors({0.5f, 0}, {0.5f, 0}).Pivot({0.5f, 0}).Children({
                    Node(NAME_BUBBLE).Anchors({0, 0}, {0, 0}).Pivot({0, 0}).Size(120, 48).Inactive()
                        .With<SpeechBubble>(),
                }),
            }),
            Panel(SPINNER, Colors::White, BorderRadius::Round).At(Align::Center).Size(64).Inactive().Children({
                Picture("Spinner", Artwork::Spinner(), Colors::Purple1000).Stretch(10),
            }),
        }),
        ActionButton(ReadyButtonName, {.size = Types::Size::Large, .audioId = BUTTON_SOUND})
            .Anchors(portrait ? Vector2{0.5f, 0} : Vector2{0.25f, 0}, portrait ? Vector2{0.5f, 0} : Vector2{0.25f, 0})
            .Pivot({0.5f, 0}).Offset({0, 28}),
        Loading().Anchors(portrait ? Vector2{0.5f, 0} : Vector2{0.25f, 0}, portrait ? Vector2{0.5f, 0} : Vector2{0.25f, 0})
            .Pivot({0.5f, 0}).Offset({0, 28}),
    });
    // clang-format on
}

// The selector card is a sibling of both layouts instead of a part of either, so its bubbles and
// scroll position survive a change of orientation.
Ui::Node AvatarEditorPresentation::Template() {
    using namespace Kit;
    using Self = AvatarEditorPresentation;
    const float cell = CellSize();
    // Fitting the height makes this content as tall as its rows, which is what FocusSelectedAvatar
    // compares with the viewport.
    const Node grid = Node("AvatarContent")
                          .Grid({.CellSize = {cell, cell},
                                 .Spacing = CELL_SPACING,
                                 .Padding = {8, 8, SCROLL_FADE, SCROLL_FADE},
                                 .Alignment = Align::Top,
                                 .Constraint = GridConstraint::FixedColumnCount,
                                 .ConstraintCount = COLUMNS})
                          .FitHeight()
                          .Into(&Self::_avatarContentParent);
    // clang-format off
    return Screen({
        Elements({
            Layout("PortraitLayout", true).Into(&Self::_portraitLayoutParent),
            Layout("LandscapeLayout", false).Inactive().Into(&Self::_landscapeLayoutParent),
            Card("AvatarSelector", Colors::Layer::Default, BorderRadius::Xl).With<FranchiseColorComponent>()
                .Into(&Self::_avatarSelectorParent)
                .Children({
                ScrollArea("AvatarScroll", Axis::Vertical, grid).Stretch(SELECTOR_INSET).Into(&Self::_avatarScrollRect),
                // Rounded so as to stay within the card's corners.
                Node("Fades").Stretch(SELECTOR_INSET).Clip(FADE_CORNER_RADIUS).PassTouches().Children({
                    EdgeFade("TopFade", true),
                    EdgeFade("BottomFade", false),
                }),
            }),
        }),
    });
    // clang-format on
}

// ---- Life ----

void AvatarEditorPresentation::OnCreate() {
    BaseLauncherScreenPresentation::OnCreate();
    _bubbleTemplate = ObjectTemplate::Find(AvatarBubblePresentation::TEMPLATE_PATH);
    if (_startButton) _startButton->SetAudioId(BUTTON_SOUND);
    // The screen may still be taking its height as the chooser opens: a joining phone's opened while the sheet that
    // said it was in still took the bottom of the screen, and kept the three rows that then fitted.
    if (RectTransform* screen = SelectorScreen())
        screen->RectChanged += Bind(this, &AvatarEditorPresentation::PlaceSelector);
}

void AvatarEditorPresentation::InternalOnDestroy() {
    // The tween and the timer are stopped before the base tears the view down, as their callbacks
    // work on its components.
    _hideOrShowSequence.Kill();
    _timeoutRoutine.Stop();
    if (_avatarImageRect) _avatarImageRect->SetLocalScale(Vector3::One);
    if (_loadingImageSpinner) _loadingImageSpinner->GetSceneObject()->SetActive(false);
    BaseLauncherScreenPresentation::InternalOnDestroy();
}

// Null while there is no theme or the theme has no avatar data; the methods here that read icons
// check for that.
const IAvatarsData* AvatarEditorPresentation::Avatars() const {
    const VarnelFranchiseData* theme = GetFranchiseData();
    return theme ? theme->GetAvatarsData() : nullptr;
}

void AvatarEditorPresentation::SpawnAvatars() {
    // Bubbles are made once, and the position in this list is the avatar's index, which is also
    // its position in the list of states.
    if (!_avatarBubbles.empty()) {
        Log::Info("Avatar bubbles already spawned!");
        return;
    }
    if (!_bubbleTemplate) _bubbleTemplate = ObjectTemplate::Find(AvatarBubblePresentation::TEMPLATE_PATH);
    if (!_bubbleTemplate || !_avatarContentParent) return;
    for (int i = 0; i < Builder::MaxNumberOfAvatars; ++i) {
        auto* bubble = _bubbleTemplate->Instantiate<AvatarBubblePresentation>(_avatarContentParent);
        bubble->GetSceneObject()->Name = "Avatar" + std::to_string(i);
        bubble->SetLocalizationService(GetLocalizationService());
        bubble->SetAvatarsData(Avatars());
        bubble->SetAvatarIndex(i, true);
        // The grid shows no names; the name appears beside the large picture alone.
        bubble->ShowNameBubble(false, false, {}, 0, false);
        bubble->SetCanShowNameBubble(false);
        bubble->SetSize(DisplayUtility::IsTablet() ? AvatarBubbleSize::extraLarge : AvatarBubbleSize::large, 0, 1);
        // The tap is just passed on. The control answers by calling NewAvatarSelected, and the
        // selection itself changes with the next states.
        bubble->IconClicked += Bind(this, [this](int index) { AvatarSelected(index); });
        _avatarBubbles.push_back(bubble);
    }
    // Applies states that were set before there were bubbles to receive them.
    SetAvatarsStates(_avatarBubblesStates, false);
}

// ---- States and the large picture ----

void AvatarEditorPresentation::SetAvatarsStates(const std::vector<AvatarState>& states, bool myBuilderChanged) {
    _avatarBubblesStates = states;
    // Stops at the shorter of the two lists, so states may arrive before the bubbles or be fewer
    // than them.
    for (size_t i = 0; i < _avatarBubbles.size() && i < _avatarBubblesStates.size(); ++i)
        if (_avatarBubbles[i]) _avatarBubbles[i]->SetInteractionState(_avatarBubblesStates[i]);
    Layout::RebuildImmediate(GetRectTransform());
    const bool pictureless = !_avatarImage || !_avatarImage->GetSprite();
    // Changes by other builders update the grid but leave the large picture alone, unless it has
    // no sprite yet.
    if (!myBuilderChanged && !pictureless) return;
    const auto selected = std::ranges::find(_avatarBubblesStates, AvatarState::Selected);
    const int index =
        selected == _avatarBubblesStates.end() ? -1 : static_cast<int>(selected - _avatarBubblesStates.begin());
    // Without a sprite there is nothing to shrink away, so the first avatar appears at once.
    SetSelectedAvatarIndex(index, pictureless);
    RequestAvatarFocus(10);
}

void AvatarEditorPresentation::SetSelectedAvatarIndex(int index, bool instant) {
    if (index < 0) {
        if (_avatarImage) _avatarImage->GetSceneObject()->SetActive(false);
        CancelAvatarHiding();
        return;
    }
    if (_avatarImage) _avatarImage->GetSceneObject()->SetActive(true);
    if (instant) {
        ShowAvatarInstantly(index);
        RequestAvatarFocus(1);
        return;
    }
    RequestAvatarFocus(10);
    // Noted first, because the end of the shrinking looks here for what to show next.
    _pendingAvatarIndex = index;
    // Three cases meet here. Without a tap before it, the change starts the shrinking itself. If
    // the shrinking after a tap has ended and the spinner is waiting, the new picture grows now.
    // If it is still shrinking, nothing more is done, as its completion finds the pending index.
    if (!_isAvatarHiding)
        StartHidingAvatarImage(HidingTimeout);
    else if (!_hideOrShowSequence.IsActive())
        StartShowingAvatarSequence();
}

// The index is ignored on purpose of the flow: the tap merely hides the old picture, and the
// avatar to show comes with the confirmed states.
void AvatarEditorPresentation::NewAvatarSelected(int) { StartHidingAvatarImage(HidingTimeout); }

void AvatarEditorPresentation::StartHidingAvatarImage(float timeout) {
    // Another tap during the hiding neither restarts the animation nor extends the timeout.
    if (_isAvatarHiding) return;
    _isAvatarHiding = true;
    // A picture still growing from the previous swap would otherwise have two tweens driving its
    // scale.
    _hideOrShowSequence.Kill();
    _hideOrShowSequence = Sequence::Create(this).Append(
        Tweens::Scale(_avatarImageRect, HIDDEN_SCALE, ScaleDownDuration).SetEase(Ease::InBack));
    _hideOrShowSequence.OnComplete(Bind(this, [this] {
        if (!_isAvatarHiding) return;
        if (_loadingImageSpinner) _loadingImageSpinner->GetSceneObject()->SetActive(true);
        if (_avatarImage) _avatarImage->GetSceneObject()->SetActive(false);
        // When the confirmation came during the shrinking, the new picture follows directly and
        // the spinner switched on above goes off again.
        if (_pendingAvatarIndex >= 0) StartShowingAvatarSequence();
    }));
    _timeoutRoutine.Stop();
    // The timer is a routine of this view, so it is started just while the view is active and
    // enabled.
    if (IsActiveAndEnabled()) _timeoutRoutine = StartRoutine(HidingTimeoutAfter(timeout));
}

Routine AvatarEditorPresentation::HidingTimeoutAfter(float seconds) {
    co_await Delay(seconds);
    // By now an answer may have ended the hiding; if not, the former avatar comes back.
    if (_isAvatarHiding) CancelAvatarHiding();
}

// The sprite is not replaced while hiding, so restoring visibility and scale is enough to bring
// the former avatar back. Does nothing when no hiding is under way.
void AvatarEditorPresentation::CancelAvatarHiding() {
    if (!_isAvatarHiding) return;
    _isAvatarHiding = false;
    _timeoutRoutine.Stop();
    _hideOrShowSequence.Kill();
    if (_loadingImageSpinner) _loadingImageSpinner->GetSceneObject()->SetActive(false);
    if (_avatarImage) _avatarImage->GetSceneObject()->SetActive(true);
    if (_avatarImageRect) _avatarImageRect->SetLocalScale(Vector3::One);
}

void AvatarEditorPresentation::StartShowingAvatarSequence() {
    if (!_isAvatarHiding || _pendingAvatarIndex < 0) return;
    // Cleared before the growing starts, so a late timeout or refusal finds no hiding to cancel
    // and leaves the new picture in place.
    _isAvatarHiding = false;
    _timeoutRoutine.Stop();
    if (_loadingImageSpinner) _loadingImageSpinner->GetSceneObject()->SetActive(false);
    if (_avatarImage) _avatarImage->GetSceneObject()->SetActive(true);
    // The sprite is exchanged while the picture is still at its small scale, so the change is not
    // seen at full size.
    ShowAvatar(_pendingAvatarIndex, false);
    _hideOrShowSequence.Kill();
    _hideOrShowSequence = Sequence::Create(this)
                              .Append(Tweens::Scale(_avatarImageRect, 1, ScaleUpDuration).SetEase(Ease::OutBack))
                              .OnComplete(Bind(this, [this] { _pendingAvatarIndex = -1; }));
}

void AvatarEditorPresentation::ShowAvatarInstantly(int index) {
    CancelAvatarHiding();
    // Repeated here because CancelAvatarHiding returns early when nothing was being hidden.
    if (_loadingImageSpinner) _loadingImageSpinner->GetSceneObject()->SetActive(false);
    if (_avatarImage) _avatarImage->GetSceneObject()->SetActive(true);
    if (_avatarImageRect) _avatarImageRect->SetLocalScale(Vector3::One);
    ShowAvatar(index, true);
}

void AvatarEditorPresentation::ShowAvatar(int index, bool instantly) {
    const IAvatarsData* avatars = Avatars();
    if (!avatars || !_avatarImage) return;
    const AvatarIconData& avatar = avatars->GetIcon(index);
    // Set before the positioning below, which looks up the head point by this index.
    _shownAvatarIndex = index;
    _avatarImage->SetSprite(avatar.FullIcon);
    // Sizes the picture to its new sprite, and so has to run even when there is no name to show.
    PositionNameBubble();
    if (!_nameBubble) return;
    const std::string name =
        LocalizationServiceExtensions::GetLocalizedAvatarNameWithFallback(GetLocalizationService(), avatar.Name)
            .value_or(std::string());
    // An avatar with no usable name, or one marked to go without, gets no bubble instead of an
    // empty one.
    const bool active = !IsBlank(name) && avatar.ShowNameBubble;
    _nameBubble->GetSceneObject()->SetActive(active);
    if (!active) return;
    _nameBubble->SetText(name);
    if (instantly) {
        ApplyNameBubbleBackground();
        PositionNameBubble();
    } else if (IsActiveAndEnabled()) {
        // The bubble's height enters its position and may change with the new text, so it is
        // placed again a frame later, when the layout has had a chance to run.
        StartRoutine(PositionNameBubbleNextFrame());
    }
}

Routine AvatarEditorPresentation::PositionNameBubbleNextFrame() {
    co_await NextFrame();
    PositionNameBubble();
}

// The picture is as high as its parent and as wide as its sprite's shape makes it; the name stands by the head.
void AvatarEditorPresentation::PositionNameBubble() {
    if (!_avatarImage || !_avatarImageRect) return;
    Sprite* sprite = _avatarImage->GetSprite();
    auto* parent = dynamic_cast<RectTransform*>(_avatarImageRect->GetTransform()->Parent());
    if (!sprite || !parent) return;
    const Vector2 spriteSize = sprite->Rect.Size();
    const float height = parent->Size().y;
    // A sprite of 300 by 600 in a parent 400 high becomes 200 by 400.
    const float width = height * spriteSize.x / spriteSize.y;
    _avatarImageRect->SetSizeDelta({width, height});
    if (!_nameBubbleRect || !Avatars() || _shownAvatarIndex < 0) return;
    // The head point is in the picture's own units, from its bottom left corner.
    const Vector2 units = spriteSize * 100 / sprite->PixelsPerUnit;
    // Turns the head point into a share of the picture. The 300 by 600 sprite at 200 pixels per
    // unit measures 150 by 300 in these units, so a head at {75, 225} gives {0.5, 0.75}. A point
    // of zero counts as not given.
    const Vector2 head = Avatars()->GetIcon(_shownAvatarIndex).FullSpeechBubblePosition;
    const Vector2 point = head == Vector2{} ? DEFAULT_SPEECH_POINT : head / units;
    // The bubble's pivot is its bottom left corner, so it starts 25 to the right of the head and
    // its own height above it. For the 200 by 400 picture that is x = 125 and y = 300 plus the
    // bubble's height.
    _nameBubbleRect->SetAnchoredPosition({point.x * width + 25, point.y * height + _nameBubbleRect->Size().y});
}

void AvatarEditorPresentation::ApplyNameBubbleBackground() {
    const IAvatarsData* avatars = Avatars();
    if (!avatars || !_nameBubble) return;
    const Color color = avatars->GetOwnNameBubbleColor();
    _nameBubble->SetCustomBackgroundOptions(
        StylizedPanelOptions{.PrimaryColor = color, .SecondaryColor = color, .ShadowEnabled = false});
}

bool AvatarEditorPresentation::IsSpinnerShown() const {
    return _loadingImageSpinner && _loadingImageSpinner->GetSceneObject()->ActiveSelf();
}

// ---- Selector focus ----

void AvatarEditorPresentation::RequestAvatarFocus(int frames) {
    Log::Info(Format("RequestAvatarFocus in {0} frames", frames));
    // One counter serves all requests, so a new request replaces the one still waiting. A negative
    // value means that none is waiting.
    _dirtyFocusSelectedAvatarFrames = frames;
}

void AvatarEditorPresentation::OnUpdate() {
    BaseLauncherScreenPresentation::OnUpdate();
    // Checked each frame, since the selector's width can change without a call to this class.
    FitColumns();
    if (_dirtyFocusSelectedAvatarFrames < 0) return;
    // The value is compared before it is lowered: a request of 1 passes one update, focuses in the
    // second and leaves -1, so a request of 10 acts in the eleventh.
    if (_dirtyFocusSelectedAvatarFrames-- == 0) FocusSelectedAvatar();
}

void AvatarEditorPresentation::FocusSelectedAvatar() {
    // The selector scrolls to the chosen bubble in portrait alone; in landscape the request simply
    // lapses.
    if (!_isPortrait || !_avatarScrollRect) return;
    const auto selected = std::ranges::find(_avatarBubblesStates, AvatarState::Selected);
    if (selected == _avatarBubblesStates.end()) return;
    const size_t index = selected - _avatarBubblesStates.begin();
    if (index >= _avatarBubbles.size() || !_avatarBubbles[index]) return;
    _dirtyFocusSelectedAvatarFrames = -1;
    // The scroll position that brings the bubble's row into the middle of the view, as far as the content allows.
    RectTransform* content = _avatarScrollRect->Content;
    RectTransform* viewport =
        _avatarScrollRect->Viewport ? _avatarScrollRect->Viewport.Get() : _avatarScrollRect->GetRectTransform();
    if (!content || !viewport) return;
    const float overflow = content->Size().y - viewport->Size().y;
    // When all rows fit there is nothing to scroll, and the division below would have no valid
    // divisor.
    if (overflow <= 0) return;
    // Positions run downwards from the content's top as negative values, hence the sign.
    const float fromTop = -_avatarBubbles[index]->GetRectTransform()->AnchoredPosition().y;
    // With content 500 high in a viewport of 300 the overflow is 200. A bubble 300 from the top
    // gives an offset of 300 - 150 = 150, and so a position of 1 - 150 / 200 = 0.25, where 1 is
    // the top. Bubbles near either end are clamped, so the view stays within the content.
    const float offset = std::clamp(fromTop - viewport->Size().y / 2, 0.0f, overflow);
    _focusTween.Kill();
    _focusTween = Tweens::VerticalNormalizedPosition(_avatarScrollRect, 1 - offset / overflow, FOCUS_DURATION);
}

// As many columns as the selector's width holds, four at most.
void AvatarEditorPresentation::FitColumns() {
    auto* grid =
        _avatarContentParent ? _avatarContentParent->GetSceneObject()->GetComponent<GridLayoutGroup>() : nullptr;
    if (!grid || !_avatarScrollRect) return;
    const GridLayout& settings = grid->Settings();
    const float room = _avatarScrollRect->GetRectTransform()->Size().x - settings.Padding.Left - settings.Padding.Right;
    // One spacing is added because n columns have n - 1 gaps. With phone cells of 78 and gaps of
    // 4, a room of 320 gives 324 / 82, so 3 columns, and 324 gives exactly 4. At least one column
    // remains however narrow the card is.
    const int columns =
        std::clamp(static_cast<int>((room + settings.Spacing.x) / (settings.CellSize.x + settings.Spacing.x)), 1, 4);
    // Written on a change alone, as this runs in each update and the grid need not be touched for
    // the same count.
    if (columns != settings.ConstraintCount) grid->SetConstraint(GridConstraint::FixedColumnCount, columns);
}

// ---- Layout, texts and theme ----

void AvatarEditorPresentation::UpdateLayout() {
    const ScreenOrientation orientation = Engine::Screen::Orientation();
    const bool portrait = Engine::IsPortrait(orientation);
    const bool landscape = Engine::IsLandscape(orientation);
    // The missing start button marks the first run, when no component has been looked up yet and
    // even an unchanged orientation has to be set up.
    if ((portrait && !_isPortrait) || (landscape && _isPortrait) || !_startButton) {
        // An orientation that is neither portrait nor landscape keeps the layout that is in use.
        const bool toPortrait = portrait || (!landscape && _isPortrait);
        if (_portraitLayoutParent) _portraitLayoutParent->GetSceneObject()->SetActive(toPortrait);
        if (_landscapeLayoutParent) _landscapeLayoutParent->GetSceneObject()->SetActive(!toPortrait);
        // From here on the title, picture, button and bubble fields refer to the layout just
        // activated, so the theme, texts and click handler have to be applied to them again below.
        FindComponents(toPortrait ? _portraitLayoutParent : _landscapeLayoutParent);
        // PlaceSelector and the focusing branch on this flag, so it has to be set before they run.
        _isPortrait = toPortrait;
        // The flourish keeps its stars within the avatar's area, which the selector's height decides.
        PlaceSelector();
        OnUpdateFranchiseData();
        // The picture takes its height from its parent, which differs between the two layouts.
        if (_avatarImage && _avatarImage->GetSprite()) PositionNameBubble();
    }
    // Also needed when the orientation stays, as the screen's size or its kind of display may have
    // changed.
    PlaceSelector();
    if (auto* grid =
            _avatarContentParent ? _avatarContentParent->GetSceneObject()->GetComponent<GridLayoutGroup>() : nullptr)
        grid->SetCellSize({CellSize(), CellSize()});
    AssignStartButton();
    UpdateLocalizations();
    if (_nameBubble) {
        SpeechBubbleOptions options = _nameBubble->GetOptions();
        options.size = DisplayUtility::IsTablet() ? Types::Size::XtraLarge : Types::Size::Large;
        options.icon = Types::Icon::None;
        options.ColorStyle = Types::ColorStyle::Emphasis;
        _nameBubble->SetOptions(options);
    }
}

void AvatarEditorPresentation::FindComponents(RectTransform* layoutParent) {
    if (!layoutParent) return;
    using TransformExtensions::FindComponent;
    const Transform* root = layoutParent->GetTransform();
    const std::string_view ready = ReadyButtonName;
    // What the picture showed moves along to the variant that shows now.
    Sprite* shown = _avatarImage ? _avatarImage->GetSprite() : nullptr;
    // A name that is not found leaves its field null, which is why the fields are tested wherever
    // they are used.
    _startButton = FindComponent<ConfigurableButton>(root, ready);
    _avatarFlourishParent = FindComponent<RectTransform>(root, FLOURISH_PARENT);
    _title = FindComponent<Text>(root, TITLE);
    _loadingRectTransform = FindComponent<RectTransform>(root, LOADING);
    _avatarImage = FindComponent<Image>(root, AVATAR_IMAGE);
    _loadingImageSpinner = FindComponent<RectTransform>(root, SPINNER);
    _nameBubble = FindComponent<SpeechBubble>(root, NAME_BUBBLE);
    _nameBubbleRect = _nameBubble ? _nameBubble->GetRectTransform() : nullptr;
    _avatarImageRect = _avatarImage ? _avatarImage->GetRectTransform() : nullptr;
    if (shown && _avatarImage) _avatarImage->SetSprite(shown);
}

// The card's parent is the area whose height PlaceSelector takes its shares of, and whose changes
// of size call it again.
RectTransform* AvatarEditorPresentation::SelectorScreen() const {
    return _avatarSelectorParent ? dynamic_cast<RectTransform*>(_avatarSelectorParent->GetTransform()->Parent())
                                 : nullptr;
}

// Runs on each change of the screen's rectangle as well as from UpdateLayout. It works everything
// out afresh and alters just the card and the portrait avatar area, not the rectangle that it
// listens to.
void AvatarEditorPresentation::PlaceSelector() {
    if (!_avatarSelectorParent) return;
    const RectTransform* screen = SelectorScreen();
    // Zero until the layout has given the parent a size; the card then takes the full height of
    // its rows for the time being.
    const float screenHeight = screen ? screen->Size().y : 0;
    const float rows = GridHeight() + 2 * SELECTOR_INSET;
    if (_isPortrait) {
        // Above the button the card is as high as its rows, and the avatar above it takes what is left; only a screen
        // too short for both has the card scroll, at the most that it may take.
        const float room = PORTRAIT_SELECTOR_SHARE * screenHeight;
        // Three phone rows need 298 + 16 = 314. A screen 800 high allows 400, so the card takes
        // 314; one 560 high allows 280, so the card takes 280 and scrolls.
        const float height = room > 0 ? std::min(room, rows) : rows;
        _avatarSelectorParent->SetAnchors({0, PORTRAIT_SELECTOR_BOTTOM}, {1, PORTRAIT_SELECTOR_BOTTOM});
        _avatarSelectorParent->SetPivot({0.5f, 0});
        _avatarSelectorParent->SetOffsets({16, 0}, {-16, height});
        if (!_portraitLayoutParent || screenHeight <= 0) return;
        // Lifts the bottom of the avatar's area to just above the card. With a card of 314 on a
        // screen of 800 that is 0.13 + 322 / 800, about 0.53. The area's top stays where Layout
        // put it.
        if (auto* area =
                TransformExtensions::FindComponent<RectTransform>(_portraitLayoutParent->GetTransform(), AVATAR_AREA))
            area->SetAnchorMin({0, PORTRAIT_SELECTOR_BOTTOM + (height + PORTRAIT_AVATAR_GAP) / screenHeight});
        return;
    }
    // Beside the avatar the card is as high as its rows, in the middle of the screen's height; where they need more
    // than it may take, it scrolls.
    const float room = LANDSCAPE_SELECTOR_SHARE * screenHeight;
    const float height = room > 0 ? std::min(room, rows) : GridHeight();
    _avatarSelectorParent->SetAnchors({0.5f, 0.5f}, {1, 0.5f});
    _avatarSelectorParent->SetPivot({0.5f, 0.5f});
    // Anchors and pivot lie at half height, so a card of 314 reaches from 157 below the middle to
    // 157 above it.
    _avatarSelectorParent->SetOffsets({24, -height / 2}, {-24, height / 2});
}

void AvatarEditorPresentation::AssignStartButton() {
    if (!_startButton) return;
    Log::Info("Assigning OnClick handler to Start Button");
    // UpdateLayout comes here each time it runs. Without clearing, the handlers would pile up and
    // one tap would raise ReadyToStart several times; any handler added elsewhere is cleared as
    // well.
    _startButton->OnClick.Clear();
    _startButton->OnClick += Bind(this, [this] {
        Log::Info("Avatar Editor Ready to Start button clicked");
        ReadyToStart();
    });
}

void AvatarEditorPresentation::UpdateLocalizations() {
    ILocalizationService* localization = GetLocalizationService();
    // Without the service the texts stay as they are.
    if (!localization) return;
    if (_startButton)
        _startButton->SetText(localization->GetString(TermsCollection::OnboardingAvatarEditorReadyButton, true));
    if (_title) _title->SetText(localization->GetString(TermsCollection::OnboardingAvatarEditorTitle, true));
}

void AvatarEditorPresentation::OnUpdateFranchiseData() {
    const VarnelFranchiseData* theme = GetFranchiseData();
    if (!theme) return;
    if (_title) _title->SetColor(theme->TextColor());
    // The theme's marked surfaces take its layer colour, as the launcher's sheets do.
    if (const auto& layer = theme->IdentityColors().Layer)
        for (FranchiseColorComponent* marked :
             GetSceneObject()->GetComponentsInChildren<FranchiseColorComponent>(false)) {
            // The panel is tried first, so an object that has both is tinted through its panel.
            // The edge fades are plain images, and their white texture takes on the colour while
            // its own alpha keeps the gradient.
            if (auto* panel = marked->GetSceneObject()->GetComponent<StylizedPanel>())
                panel->SetPrimaryColor(layer->LightColor());
            else if (auto* image = marked->GetSceneObject()->GetComponent<Image>())
                image->SetColor(layer->LightColor());
        }
    // Bubbles may have been spawned under another theme or none, so they get the new data before
    // they redraw.
    for (const Handle<AvatarBubblePresentation>& bubble : _avatarBubbles)
        if (bubble) {
            bubble->SetAvatarsData(theme->GetAvatarsData());
            bubble->UpdateAvatar(true);
        }
    UpdateFlourish();
}

void AvatarEditorPresentation::UpdateFlourish() {
    const VarnelFranchiseData* theme = GetFranchiseData();
    RectTransform* layout = DisplayUtility::IsTablet() ? _landscapeLayoutParent : _portraitLayoutParent;
    if (!theme || !layout) return;
    _avatarFlourishParent = TransformExtensions::FindComponent<RectTransform>(layout->GetTransform(), FLOURISH_PARENT);
    const ObjectTemplate* flourish = theme->GetAvatarFlourishPrefab();
    if (!flourish || !_avatarFlourishParent) return;
    // This runs again on each change of theme or layout, so the previous flourish has to go before
    // another takes its place.
    if (_avatarFlourishInstance) _avatarFlourishInstance->GetSceneObject()->Destroy();
    SceneObject* instance = flourish->Instantiate(_avatarFlourishParent->GetTransform());
    _avatarFlourishInstance = instance->GetComponent<RectTransform>();
    _flourishController = instance->GetComponent<FlourishController>();
    // The stars twinkle within the figure's area, clear of the title above it and the selector beside or below it.
    if (const auto* area = dynamic_cast<const RectTransform*>(_avatarFlourishParent->GetTransform()->Parent()))
        if (_flourishController) _flourishController->KeepStarsWithin(area->Size());
}

// The indicator and the button share the same spot at the bottom of the layout, so one is switched
// on as the other goes off.
void AvatarEditorPresentation::ToggleLoading(bool loading) {
    if (RectTransform* indicator = GetLoadingTransform()) indicator->GetSceneObject()->SetActive(loading);
    if (_startButton) _startButton->GetSceneObject()->SetActive(!loading);
}

LauncherBackgroundOptions AvatarEditorPresentation::GetPhoneBackgroundOptions() {
    // The colours come from the base options; the shape of the gradient is this screen's own.
    const GradientBackgroundOptions base = GradientOf(BaseLauncherScreenPresentation::GetPhoneBackgroundOptions());
    PlatformGradientBackgroundOptions options;
    options.Color1 = base.Color1;
    options.Color2 = base.Color2;
    options.Center = {0.5f, 0.5f};
    options.GradientEnd = 0.32f;
    options.GradientSize = {0.8878f, 0.12f};
    return options;
}

// ---- Show ----

void AvatarEditorPresentation::InitShowSequence(bool showFromRight) {
    // The base has to run first, as the additions below are joined to the animator's sequence.
    // Without one the screen shows with no extras.
    BaseLauncherScreenPresentation::InitShowSequence(showFromRight);
    VarnelShowHideAnimator* animator = GetVarnelShowHideAnimator();
    if (!animator || !animator->ShowSequence) return;
    Sequence own = Sequence::Create(this).SetAutoKill(false);
    // The value runs from 1 to 0, so the card moves from 400 below its place through 200 to 0,
    // which is the position that PlaceSelector gives it. In landscape the card is left out of this
    // movement.
    if (_isPortrait && _avatarSelectorParent)
        own.Join(Tweens::Value(this, 1.0f, 0.0f, 1, [this](float value) {
                     if (_avatarSelectorParent) _avatarSelectorParent->SetAnchoredPosition({0, value * -SELECTOR_RISE});
                 }).SetEase(Ease::InOutQuad));
    // Fading the picture does not fade its children, so the name bubble gets a group of its own
    // that fades it as a whole.
    CanvasGroup* nameGroup = _nameBubble ? _nameBubble->GetSceneObject()->GetOrAddComponent<CanvasGroup>() : nullptr;
    const auto fadeIn = [this, nameGroup] {
        Sequence fade = Sequence::Create(this);
        if (_avatarImage) fade.Join(Tweens::Fade(_avatarImage.Get(), 1, 1).From(0.0f));
        if (nameGroup) fade.Join(Tweens::Fade(nameGroup, 1, 1).From(0.0f));
        return fade;
    };
    if (_flourishController && _flourishController->HasIntroEffect()) {
        own.AppendCallback(Bind(this, [this, fadeIn, nameGroup] {
            // Unseen until the flourish has painted itself in.
            if (_avatarImage) _avatarImage->SetAlpha(0);
            if (nameGroup) nameGroup->SetAlpha(0);
            // Picture and name fade in when the flourish reports its end, not at a fixed time, so
            // the length of the effect may vary.
            _flourishController->PlayIntroEffect(Bind(this, [this, fadeIn] {
                const RectTransform* parent =
                    _avatarImage ? dynamic_cast<RectTransform*>(_avatarImage->GetTransform()->Parent()) : nullptr;
                Log::Info("Flourish intro effect completed. " + (parent ? parent->ObjectName() : std::string()) +
                          " in mode " + (_isPortrait ? "Portrait" : "Landscape"));
                fadeIn();
            }));
        }));
        // Holds this sequence open after the callback, which itself takes no time.
        own.AppendInterval(1);
    } else {
        // With no intro to wait for, picture and name fade in along with the rest.
        own.Join(fadeIn());
    }
    // The selector starts at its top, however it was left.
    own.OnUpdate(Bind(this, [this] {
        if (_avatarScrollRect) _avatarScrollRect->SetVerticalNormalizedPosition(1);
    }));
    own.OnComplete(Bind(this, [this] {
        // Requested just at the end, since the update handler above resets the scroll position for
        // as long as the sequence runs and would undo any focusing.
        RequestAvatarFocus(10);
        if (_flourishController && _flourishController->HasLoopEffect()) _flourishController->PlayLoopEffect();
    }));
    // Joined, not appended, so these effects run alongside the base's show animation.
    animator->ShowSequence.Join(own.SetEase(Ease::InOutCubic));
}

} // namespace QudaPlatform::CoBuilding
