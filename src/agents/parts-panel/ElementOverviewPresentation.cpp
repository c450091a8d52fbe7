/*
 * Builds a panel at the left of the screen and moves it between hidden, collapsed, open and full
 * screen. Template fills the fields with handles, then OnCreate picks the phone or tablet set as
 * _currentObjects, which colours, margins and fades rely on. Width changes from TransitionTo,
 * SlidePanelTo and FollowScreen end in LayOut, which derives position, fades, padding and the
 * grid's arrangement from _visiblePanelWidth. Transitions, drags and the strip's widening share
 * _currentSequence, so a new one stops the last. ApplyMargins must store the margins before
 * WidthOf is used, since that reads them.
 */
#include "agents/parts-panel/ElementOverviewPresentation.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/text/Format.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "ui-kit/Kit.h"
#include "ui-kit/display/DisplayUtility.h"
#include "ui-kit/display/InterfaceEvents.h"
#include "ui-kit/display/OrientationHandler.h"
#include "ui-kit/tokens/Margin.h"

namespace QudaPlatform {
namespace {

using Self = ElementOverviewPresentation;
using State = ElementOverviewState;

const Ui::ViewTemplate<Self> TEMPLATE{"Presentations/ElementOverview"};

constexpr float BORDER_WIDTH = 2;
// Also sets how far the content anchor stands beyond the panel's edge and how far the full-screen
// strip is inset beside its tab, so a change here moves those too.
constexpr float OPEN_HANDLE_WIDTH = 18;
constexpr float COLLAPSED_HANDLE_WIDTH = 32;
constexpr float SHADOW_WIDTH = 10;
constexpr Color SHADOW{0, 0, 0, 0.3f};

/// Beside the grid in full screen, on the left and on the right.
float WidePadding() { return Kit::ByDevice(56, 72); }
// Taken off the width of both the badges and the narrow grid, which keeps the two equally wide.
float ContentRightPaddingWhenOpen() { return Kit::ByDevice(20, 24); }
ScreenOrientation Orientation() { return DisplayUtility::GetOrientationHandler()->GetCurrentOrientation(); }

Ref<Sprite> EdgeShadowSprite() {
    return Sprites::Shared("PartsPanelShadow", [] {
        // The box ends at x = 0, just left of the sprite, so only its glow falls inside. It
        // reaches far above and below the 4 units of height, which keeps the glow even from top to
        // bottom and lets the sprite be stretched.
        return SpriteBuilder(SHADOW_WIDTH, 4).Glow(Shape::Box({-40, -40, 40, 80}), SHADOW_WIDTH, SHADOW);
    });
}

/// A tab that sticks out to the right.
Ref<Sprite> TabSprite() {
    return Sprites::Shared("PartsPanelTab", [] {
        // The box starts 16 units left of the sprite, so its left corners are cut away and only
        // the right ones look round. The borders keep the corners of radius 14 out of the
        // stretched middle, which is 16 - 1 - 14 = 1 unit wide and 32 - 30 = 2 high.
        return SpriteBuilder(16, 32).Fill(Shape::Box({-16, 0, 32, 32}, 14)).Border({1, 15, 14, 15});
    });
}

// The negative padding makes the touch area larger than the picture by 16 on each side: a tab 18
// wide takes touches over 50.
Ui::Node Tab(std::string name, float width, float height) {
    return Ui::Picture(std::move(name), TabSprite())
        .Size(width, height)
        .CatchTouches()
        .Set(&Graphic::SetRaycastPadding, Insets(-16));
}

/// A tab with a line round it, which sets it off from a model of the same colour.
Ui::Node PanelHandle(std::string name, float width, float height, Ui::Node tab) {
    using namespace Kit;
    // The line is the same tab shape, 1.5 larger on three sides and placed behind the real tab, so
    // only a thin rim of it shows. The chevron grows with the handle up to 28: a width of 18 gives
    // 24, and 32 gives 28 rather than 38.
    return Node(std::move(name))
        .Size(width, height)
        .At(Align::Left)
        .Group()
        .Children({
            Picture("Line", TabSprite(), SHADOW.WithAlpha(0.12f)).Stretch({BORDER_WIDTH, -1.5f, -1.5f, -1.5f}),
            std::move(tab),
            Icon("Chevron", Types::Icon::ChevronArrowRight, Math::Min(width + 6, 28.0f)).At(Align::Right),
        });
}

Ui::Node UpperHalf(std::string name) { return Ui::Box(std::move(name), Color::White).Anchors({0, 0.5f}, {1, 1}); }
Ui::Node LowerHalf(std::string name) { return Ui::Box(std::move(name), Color::White).Anchors({0, 0}, {1, 0.5f}); }

} // namespace

// clang-format off
Ui::Node ElementOverviewPresentation::PanelBorder(std::string name, ObjectsField objects, float handleHeight) {
    using namespace Kit;
    const auto tab = [=](float width) { return Tab("Tab", width, handleHeight).At(Align::Left); };
    // Both handles are built at the same place, and LayOut fades one into the other. The objects
    // argument is a pointer to a member, so the same code fills either the phone set or the tablet
    // set.
    return Node(std::move(name)).Dock(Align::Right, BORDER_WIDTH, {0, -BORDER_WIDTH, 0, 0}).Children({
        Picture("Shadow", EdgeShadowSprite()).Set(&Image::SetPreserveAspect, false)
            .Dock(Align::Right, SHADOW_WIDTH, {0, -SHADOW_WIDTH, 0, 0}),
        UpperHalf("Top").PassTouches().Into(objects, &Objects::panelBorderTop),
        LowerHalf("Bottom").PassTouches().Into(objects, &Objects::panelBorderBottom),
        PanelHandle("HandleOpen", OPEN_HANDLE_WIDTH, handleHeight,
                    tab(OPEN_HANDLE_WIDTH).Into(objects, &Objects::handleOpen))
            .Into(objects, &Objects::handleOpenCanvasGroup),
        PanelHandle("HandleCollapsed", COLLAPSED_HANDLE_WIDTH, handleHeight,
                    tab(COLLAPSED_HANDLE_WIDTH).Into(objects, &Objects::handleCollapsed))
            .Into(objects, &Objects::handleCollapsedCanvasGroup),
    });
}

// Because of the half turn everything inside is built the wrong way round: the lower half is named
// Top since it ends up above, the tab at the right shows on the left, and the chevron made to
// point right points left.
Ui::Node ElementOverviewPresentation::FullscreenBorder(std::string name, ObjectsField objects, float handleHeight) {
    using namespace Kit;
    // The strip is turned half round about a pivot on the screen's edge, so a pivot of 1 puts it off the screen.
    return Node(std::move(name)).Stretch().Children({
        Node("FullscreenHandle").Dock(Align::Right, 48).Pivot({1, 0.5f}).Offset({}).Rotate(180)
            .Into(objects, &Objects::fullscreenBorder)
            .With<GestureInputField>().Into(objects, &Objects::fullscreenHandleInputField).Children({
                Node("Strip").Stretch({0, OPEN_HANDLE_WIDTH, 0, 0}).Children({
                    LowerHalf("Top").Into(objects, &Objects::fullscreenBorderTop),
                    UpperHalf("Bottom").Into(objects, &Objects::fullscreenBorderBottom),
                }),
                Tab("Tab", 36, handleHeight).At(Align::Right)
                    .Into(objects, &Objects::handleFullscreen).Children({
                        Icon("Chevron", Types::Icon::ChevronArrowRight, 32).At(Align::Center)
                            .Into(objects, &Objects::handleIconFullscreen),
                    }),
            }),
    });
}

// The trees for phone and tablet are both built here, and OnCreate switches one off. The panel's
// pivot lies on its left edge, so a new width moves only the right edge and LayOut can slide the
// whole panel by its anchored position.
Ui::Node ElementOverviewPresentation::Template() {
    using namespace Kit;
    return Node().Screen()
        .Set(&Self::_panelTransitionCurve, Curve{{0, 0, 0, 2}, {1, 1}})
        .Set(&Self::_fullscreenHandleTransitionCurve, Curve{{0, 0, 0, 3}, {1, 1}})
        // The grid cannot be seen while it changes its layout.
        .Set(&Self::_brickWidgetAlphaPerWidth, Curve{{0.06f, 0}, {0.17f, 1}, {0.32f, 1}, {0.48f, 0}, {0.52f, 0}, {0.85f, 1}})
        .Children({
            Box("Panel", Color::White).Dock(Align::Left, 0).Pivot({0, 0.5f}).With<GestureInputField>()
                .Into(&Self::_panel).Into(&Self::_panelImage).Into(&Self::_panelInputField).Children({
                    PanelBorder("PhoneBorder", &Self::_phoneObjects, 64).Into(&Self::_phonePanelBorder),
                    PanelBorder("TabletBorder", &Self::_tabletObjects, 88).Into(&Self::_tabletPanelBorder),
                    Node("Content").Stretch().Into(&Self::_panelContent).Children({
                        BricksWidgetPresentation::Template().Group()
                            .Into(&Self::_bricksWidget).Into(&Self::_bricksCanvasGroup),
                        // Tools find the badges and the borders by these names.
                        Node("BiBadgesContainer").Height(ByDevice(54, 72)).At(Align::TopLeft).Group()
                            .Into(&Self::_badgesArea).Into(&Self::_badgesCanvasGroup),
                        Node("ContentAnchor").Size(0).At(Align::TopRight).Into(&Self::_contentAnchor),
                    }),
                }),
            FullscreenBorder("Fullscreen Border (Phone)", &Self::_phoneObjects, 88).Into(&Self::_phoneFullscreenBorder),
            FullscreenBorder("Fullscreen Border (Tablet)", &Self::_tabletObjects, 120).Into(&Self::_tabletFullscreenBorder),
        });
}
// clang-format on

float ElementOverviewPresentation::GetScreenWidth(float percentage) {
    // Takes a share of the screen, not a number out of 100, and turns pixels into points: 2000
    // pixels at a scale of 2 with a share of 0.18 give 180. A negative share gives a place left of
    // the screen.
    return static_cast<float>(DisplayUtility::GetScreenSize().x) / DisplayUtility::GetDisplayScaleFactor() * percentage;
}

float ElementOverviewPresentation::ComputePaddingOffset() {
    // The same sum as WidthOf makes for the open state, but taken from the current display instead
    // of _margins, so that it works without an instance. With 1000 points and a left margin of 20
    // it is 180 + 20 = 200.
    return GetScreenWidth(OPEN_WIDTH) +
           Math::Max(Margin::GetDisplayMargins(Orientation()).Left, DisplayUtility::GetSafeAreasAsPoints().Left);
}

float ElementOverviewPresentation::GetCameraPadding() {
    return ComputePaddingOffset() * DisplayUtility::GetDisplayScaleFactor();
}

void ElementOverviewPresentation::OnUpdate() {
    Presentation::OnUpdate();
    if (Input::GetKeyDown(KeyCode::Escape)) BackKeyPressed();
}

void ElementOverviewPresentation::OnCreate() {
    const bool isTablet = DisplayUtility::IsTablet();
    _phonePanelBorder->SetActive(!isTablet);
    _phoneFullscreenBorder->SetActive(!isTablet);
    _tabletPanelBorder->SetActive(isTablet);
    _tabletFullscreenBorder->SetActive(isTablet);
    // This copies the handles, so the template must have filled both sets by now, and a handle
    // replaced in one of them later would not show up here. UpdateLayout below already needs the
    // copy.
    _currentObjects = isTablet ? _tabletObjects : _phoneObjects;

    _bricksWidget->OnNeedsRefresh += Bind(this, &Self::TriggerHighRefreshRate);
    _panelInputField->TouchEvent += Bind(this, [this](const GestureInputData& touch) { PanelTouchEvent(touch); });
    _currentObjects.fullscreenHandleInputField->TouchEvent +=
        Bind(this, [this](const GestureInputData& touch) { FullscreenHandleTouchEvent(touch); });
    UpdateLayout();
}

void ElementOverviewPresentation::OnEnable() {
    Presentation::OnEnable();
    _bricksWidget->SetEnabled(true);
    InterfaceEvents::Follow(this, Bind(this, &Self::FollowScreen));
}

void ElementOverviewPresentation::OnDisable() {
    InterfaceEvents::Unfollow(this);
    _bricksWidget->SetEnabled(false);
}

void ElementOverviewPresentation::FollowScreen() {
    // The margins come first because WidthOf reads them. LayOut is called directly, since
    // SetPanelWidth would skip a width that has not changed although the screen around it has.
    // While _state is empty after a drag, the panel keeps its width in points.
    UpdateLayout();
    // A running transition ends at the width of its state on the new screen.
    if (_state && !IsInStateTransition()) LayOut(WidthOf(*_state));
}

void ElementOverviewPresentation::UpdateLayout() {
    const DisplayMargins margins = Margin::GetDisplayMargins(Orientation());
    const DisplayMargins safeArea = DisplayUtility::GetSafeAreasAsPoints();
    Log::Info(Format("Orientation changed to {0}\nMargins: {1}\nSafeArea: {2}", Orientation(), margins.ToString(),
                     safeArea.ToString()));
    ApplyMargins(margins, safeArea);
}

// Only stores sizes and sets the widths of the collapsed tab and the badges; the panel itself
// follows at the next LayOut, and the full-screen strip at the next transition.
void ElementOverviewPresentation::ApplyMargins(DisplayMargins margins, DisplayMargins safeArea) {
    _margins = DisplayMargins::Max(margins, safeArea);
    _currentObjects.handleCollapsed->GetRectTransform()->SetWidth(COLLAPSED_HANDLE_WIDTH);
    _fullscreenHandleWidth = Kit::ByDevice(_margins.Right + 40, 48);
    _fullscreenHandleMaxWidth = _fullscreenHandleWidth + 24;
    _badgesArea->SetWidth(GetScreenWidth(OPEN_WIDTH) - ContentRightPaddingWhenOpen());
}

void ElementOverviewPresentation::SetFranchiseColor(Color stepViewForeground, Color overviewForeground) {
    const Objects& parts = _currentObjects;
    // The chevron of the full-screen handle takes the panel's colour while its tab, coloured
    // below, takes the other, so the two stand out from each other.
    for (Image* image : {_panelImage, parts.panelBorderTop, parts.panelBorderBottom, parts.handleOpen,
                         parts.handleCollapsed, parts.handleIconFullscreen})
        image->SetColor(stepViewForeground);
    for (Image* image : {parts.handleFullscreen, parts.fullscreenBorderTop, parts.fullscreenBorderBottom})
        image->SetColor(overviewForeground);
}

void ElementOverviewPresentation::ToggleHandle(bool enableHandle) {
    // Both sets are switched without asking for the device, because OnCreate has turned off the
    // parent of the unused one.
    _phoneObjects.fullscreenBorder->GetSceneObject()->SetActive(enableHandle);
    _tabletObjects.fullscreenBorder->GetSceneObject()->SetActive(enableHandle);
}

void ElementOverviewPresentation::SetNavigationButtonsBottomSafeZone(float value) {
    // CalculatePadding hands this on as the content's bottom inset, but nothing is laid out here,
    // so the inset changes with the next LayOut.
    _navigationButtonsBottomSafeZone = value;
    _panelImage->SetRaycastPadding({0, 0, 0, value});
    // The full-screen panel's strip along the right edge ends above the navigation's band, so that Next, in the
    // lower right corner, does not stand on it.
    for (const Objects* objects : {&_phoneObjects, &_tabletObjects})
        if (RectTransform* strip = objects->fullscreenBorder; strip && strip->ParentRect())
            strip->ParentRect()->SetOffsetMin({strip->ParentRect()->OffsetMin().x, value});
}

void ElementOverviewPresentation::SetElementsData(const ElementOverviewGroupEntries& entries, bool showBricks) {
    if (entries.empty()) return;
    _bricksWidget->ShowBrickGroups(entries);
    // New entries are made for the narrow panel, and no change of width need follow.
    if (IsWiderThanHalf()) RefreshBricks();
    // False holds the grid back: the next FadeBricks sets its alpha to 0 unless the width is
    // bringing the grid in. The alpha is not touched here.
    _showBricks = showBricks;
    if (showBricks) _bricksWidget->AnimateElementsIn();
}

float ElementOverviewPresentation::ColumnWidth() const {
    // Wider than open, the panel lies under the navigation and leaves it the strip along the bottom, so the room
    // beside Back closes as the panel goes on to full screen.
    const float open = WidthOf(State::Open);
    // With a screen of 1000, a left margin of 20 and an open width of 200, a visible width of 100
    // gives 80 and 200 gives 180. Beyond that the result shrinks again: 600 gives 180 * 0.5 = 90,
    // and 1000 gives 0. Both branches meet at 180, so nothing jumps.
    if (_visiblePanelWidth <= open) return Math::Max(_visiblePanelWidth - _margins.Left, 0.0f);
    return (open - _margins.Left) * Math::InverseLerp(GetScreenWidth(1), open, _visiblePanelWidth);
}

// With a screen of 1000 points and a left margin of 20: collapsed 28, open 200, full screen 1000,
// hidden -100. The hidden width is negative to leave room for the handles, which stick out past
// the panel's right edge.
float ElementOverviewPresentation::WidthOf(State state) const {
    switch (state) {
    case State::Collapsed: return _margins.Left + 8;
    case State::Open: return GetScreenWidth(OPEN_WIDTH) + _margins.Left;
    case State::Fullscreen: return GetScreenWidth(1);
    case State::Hidden: return GetScreenWidth(-0.1f);
    }
    return _visiblePanelWidth;
}

void ElementOverviewPresentation::SetPanelWidth(float panelWidth) {
    // Skips an unchanged width, as each LayOut refreshes the grid and raises OnContentResize.
    if (panelWidth != _visiblePanelWidth) LayOut(panelWidth);
}

void ElementOverviewPresentation::LayOut(float panelWidth) {
    // Must be stored first, because WidthFraction and the methods called below read it.
    _visiblePanelWidth = panelWidth;
    const float fraction = WidthFraction();

    // Below its open width the panel slides out of the screen.
    const float openWidth = WidthOf(State::Open);
    // With an open width of 200, a visible width of 28 leaves the panel 200 wide and moves it to x
    // = -172. At 600 it is 600 wide and stands at 0. The content is thus never squeezed below its
    // open width.
    _panel->SetWidth(Math::Max(panelWidth, openWidth));
    _panel->SetAnchoredPosition({Math::Min(panelWidth - openWidth, 0.0f), 0});

    FadeBricks();
    // The badges come in between 0.09 and 0.18 of the screen. The handles change places between
    // 0.15 and 0.18: at 0.165 ContentFadeFunction gives 5.5 - 5 = 0.5, so both are half visible.
    _badgesCanvasGroup->SetAlpha(Math::InverseLerp(OPEN_WIDTH / 2, OPEN_WIDTH, fraction));
    _currentObjects.handleOpenCanvasGroup->SetAlpha(ContentFadeFunction(fraction));
    _currentObjects.handleCollapsedCanvasGroup->SetAlpha(1 - ContentFadeFunction(fraction));

    // The order of sides differs: DisplayMargins lists top, left, right, bottom, while SetInsets
    // takes left, right, top, bottom.
    const DisplayMargins padding = CalculatePadding(panelWidth, 0.5f, _margins);
    _panelContent->SetInsets({padding.Left, padding.Right, padding.Top, padding.Bottom});
    _contentAnchor->SetAnchoredPosition({padding.Right + OPEN_HANDLE_WIDTH, 0});
    // The grid switches sides at a fraction of 0.5, inside the span from 0.48 to 0.52 where its
    // alpha curve is 0. Moving either the threshold or the curve alone would make the jump
    // visible.
    PlaceBricksArea(fraction >= WIDE_FROM);
    RefreshBricks();

    // Asked for here as well as in the sequence, because a drag through SlidePanelTo runs no
    // sequence.
    TriggerHighRefreshRate(HighRefreshRateType::TwoDimensional);
    OnContentResize(fraction);
}

/// Entries handed over on the way stay out of sight until the width brings the grid in, or the panel is wide.
void ElementOverviewPresentation::FadeBricks() {
    const float bricksAlpha = _brickWidgetAlphaPerWidth.Evaluate(WidthFraction());
    // The canvas group still has the alpha of the pass before, so a larger value means that the
    // grid is coming in. This test has to run before SetAlpha.
    if (bricksAlpha > _bricksCanvasGroup->Alpha() || IsWiderThanHalf()) _showBricks = true;
    _bricksCanvasGroup->SetAlpha(_showBricks ? bricksAlpha : 0);
}

void ElementOverviewPresentation::PlaceBricksArea(bool isWide) {
    const float edge = isWide ? 1 : 0;
    RectTransform* area = GetBricksRootTransform();
    area->SetAnchors({edge, 0}, {edge, 1});
    area->SetPivot({edge, 0.5f});
    if (isWide) {
        // The width comes from the screen and not from the panel, so the columns stay put while
        // the panel grows. With 1000 points, a padding of 56 and margins of 20 it is 1000 - 112 -
        // 40 = 848.
        const float width = GetScreenWidth(1) - 2 * WidePadding() - _margins.Left - _margins.Right;
        area->SetOffsets({-WidePadding() - width, 0}, {-WidePadding(), 0});
    } else {
        // Also a fixed width, anchored at the left; the top is lowered by the height of the badges
        // so that the grid starts below them.
        const float width = GetScreenWidth(OPEN_WIDTH) - ContentRightPaddingWhenOpen();
        area->SetOffsets({0, 0}, {width, -_badgesArea->Height()});
    }
}

void ElementOverviewPresentation::RefreshBricks() {
    using Variant = IEopItemIconSubscriber::Variant;
    const float fraction = WidthFraction();
    _bricksWidget->NofityElementSubscribers(fraction >= WIDE_FROM ? Variant::Big : Variant::Small);
    // The arrangement needs the counts in their final size, and resets the entries' scales.
    _bricksWidget->SetAnimationProgress(fraction);
    _bricksWidget->RefreshElements(true);
    _bricksWidget->SetAnimationProgress(fraction);
}

DisplayMargins ElementOverviewPresentation::CalculatePadding(float panelWidth, float breakPoint,
                                                             DisplayMargins margins) const {
    const float narrowRight = ContentRightPaddingWhenOpen();
    if (panelWidth <= breakPoint) return {margins.Top, margins.Left, narrowRight, margins.Bottom};

    // At full width the share is 1 and the right padding equals this value, which keeps the
    // content clear of the strip along the right edge.
    const float wideRight = Math::Max(margins.Right, _fullscreenHandleWidth);
    const float share = (panelWidth - breakPoint) / (GetScreenWidth(1) - breakPoint);
    return {margins.Top, margins.Left, Math::LerpUnclamped(narrowRight, wideRight, share),
            _navigationButtonsBottomSafeZone};
}

void ElementOverviewPresentation::StartSequence() {
    _currentSequence.Kill();
    // The strip can move while the panel stands still, and then LayOut does not ask for the high
    // refresh rate, so the sequence does so on every update.
    _currentSequence = Sequence::Create(this).SetLateUpdate().OnUpdate(
        Bind(this, [this] { TriggerHighRefreshRate(HighRefreshRateType::TwoDimensional); }));
}

Tween ElementOverviewPresentation::ResizeFullscreenHandle(float width, const Curve& easing) const {
    RectTransform* strip = _currentObjects.fullscreenBorder;
    // Starts from the strip's present width and keeps its height, so it can take over from a
    // resize that was stopped halfway.
    return Tweens::SizeDelta(strip, strip->SizeDelta().WithX(width), _transitionDuration).SetEase(easing);
}

void ElementOverviewPresentation::TransitionTo(State state, bool instant, Action<> onComplete) {
    StartSequence();
    const Sequence sequence = _currentSequence;
    const bool isFullscreen = state == State::Fullscreen;
    if (isFullscreen || state == State::Open) {
        // Rotation stays off while the panel moves; the completion handler turns it on again only
        // for full screen.
        _bricksWidget->ResetBrickRotations(0);
        _bricksWidget->SetAutoRotate(false);
        _bricksWidget->RenderBricks(true);
    } else if (instant && state == State::Hidden) {
        _bricksWidget->DropHeldRender();
    }

    // Set before the move starts, so that a change of screen knows where the panel is heading.
    _state = state;
    const float target = WidthOf(state);
    const auto setWidth = [this](float width) { SetPanelWidth(width); };
    // Starts at the width now visible, so a transition that interrupts another goes on from there
    // without a jump. The duration is the same for any distance.
    sequence.Insert(
        0,
        Tweens::Value(this, _visiblePanelWidth, target, _transitionDuration, setWidth).SetEase(_panelTransitionCurve));

    // The strip comes in only once the panel has reached it.
    const Tween slide =
        Tweens::Pivot(_currentObjects.fullscreenBorder, {isFullscreen ? 0.05f : 1, 0.5f}, _transitionDuration);
    // At a pivot of 0.05 a strip 60 wide shows 57 points and has 3 beyond the edge. For full
    // screen the slide starts when the panel arrives, which makes the sequence 0.66 seconds long
    // instead of 0.33.
    sequence.Insert(isFullscreen ? _transitionDuration : 0, slide.SetEase(_fullscreenHandleTransitionCurve));
    sequence.Insert(0, ResizeFullscreenHandle(_fullscreenHandleWidth,
                                              isFullscreen ? _fullscreenHandleTransitionCurve : _panelTransitionCurve));

    sequence.OnComplete(Bind(this, [=, this] {
        _showBricks = true;
        // Worked out anew rather than taken from target, since the screen or the margins may have
        // changed on the way.
        SetPanelWidth(WidthOf(state));
        // The last width may have been laid out while the entries were held back, by a frame as long as the whole
        // transition: at rest the grid shows what it holds.
        FadeBricks();
        _bricksWidget->SetAutoRotate(isFullscreen);
        // Comes last, so the callback finds the panel at rest and may start the next transition.
        onComplete();
    }));
    // Finishes the sequence at once, so onComplete runs before this method returns.
    if (instant) sequence.Kill(true);
}

void ElementOverviewPresentation::SlidePanelTo(float percentage) {
    _currentSequence.Kill();
    // Without a state, FollowScreen does not pull a dragged panel back to the width of its last
    // transition.
    _state.reset();
    SetPanelWidth(GetScreenWidth(percentage));
}

void ElementOverviewPresentation::SlideFullscreenHandle() {
    // Stops a running transition where it stands and leaves _state alone. The strip stays 24
    // points wider than at rest until the next TransitionTo brings it back.
    StartSequence();
    _currentSequence.Append(ResizeFullscreenHandle(_fullscreenHandleMaxWidth, _fullscreenHandleTransitionCurve));
}

float ElementOverviewPresentation::GetTransitionProgress() const {
    // Measures the whole sequence, not the panel: on the way to full screen the panel has arrived
    // at 0.5, and the rest is the strip sliding in. It is 1 at rest and during a drag.
    return IsInStateTransition() ? Math::InverseLerp(0, _currentSequence.Duration(), _currentSequence.Elapsed()) : 1;
}

} // namespace QudaPlatform
