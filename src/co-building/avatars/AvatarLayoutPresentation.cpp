/*
 * Shows builders' bubbles on a ring around a product picture, with concentric circles and a bricks
 * effect sized to match. Template declares the nodes, OnCreate collects the circles, and
 * Regenerate derives the sizes from the width of the square root node. When that node changes
 * size, OnUpdate runs Regenerate before RefreshLayout, because the ring's radius depends on the
 * size that Regenerate gives AvatarsRoot. Changes to the builder list also go through
 * RefreshLayout, which spreads the slots, reports the builders' sides through an event and starts
 * the bubbles moving.
 */
#include "co-building/avatars/AvatarLayoutPresentation.h"

#include <cmath>
#include <numbers>

#include "co-building/themes/VarnelFranchiseData.h"
#include "co-building/ui/OnboardingBricksEffect.h"
#include "engine/core/Log.h"
#include "engine/storage/Resources.h"
#include "engine/text/Format.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/layout/Layout.h"
#include "ui-kit/Kit.h"
#include "ui-kit/display/DisplayUtility.h"
#include "ui-kit/display/SafeZones.h"
#include "ui-kit/resources/Artwork.h"

namespace QudaPlatform::CoBuilding {
namespace {

const Ui::ViewTemplate<AvatarLayoutPresentation> TEMPLATE{"Presentations/CoBuilding/AvatarLayout"};

constexpr int CIRCLE_COUNT = 4;
constexpr int SLOT_COUNT = 8;
// A share of the ring's full width: 0.4 puts the slots four fifths of the way from the middle to
// the edge.
constexpr float SLOT_RADIUS = 0.8f * 0.5f;
/// From the outermost circle to the innermost.
constexpr float CIRCLE_ALPHAS[CIRCLE_COUNT] = {0.07f, 0.1f, 0.14f, 0.2f};

// The size of zero is final for the slots, which serve as points; EffectsRoot and AvatarsRoot get
// theirs in Regenerate.
Ui::Node Centred(std::string name) { return Ui::Node(std::move(name)).At(Align::Center).Size(0); }

} // namespace

// ---- Slots ----

void BuildersLayoutConfiguration::SetBuilderSlots(int count) {
    // The loop covers all slots, not just the first `count`, so that a shrinking group hides the
    // ones it no longer needs.
    for (int i = 0; i < static_cast<int>(_builderSlots.size()); ++i)
        if (RectTransform* slot = _builderSlots[i]) slot->GetSceneObject()->SetActive(i < count);
    Spread(_builderSlots, SLOT_RADIUS * GetRectTransform()->Size().x, count);
}

// Falls back to the own rectangle instead of null, so callers can use the result unchecked.
// Template makes eight slots, so index 8 already takes this path.
RectTransform* BuildersLayoutConfiguration::GetDesiredBuilderPosition(int index) const {
    if (index >= 0 && index < static_cast<int>(_builderSlots.size()) && _builderSlots[index])
        return _builderSlots[index];
    Log::Error(Format("Layout {0} has no slot for index {1}", ObjectName(), index));
    return GetRectTransform();
}

// With more builders than slots only the slots there are get a place.
void BuildersLayoutConfiguration::Spread(const std::vector<Handle<RectTransform>>& slots, float radius, int count) {
    // With at least three steps, one or two builders keep the places they would have among three:
    // slot 0 at the lower left, slot 1 at the top. Four builders stand left, top, right and
    // bottom, at -90°, 0°, 90° and 180°.
    const int steps = std::max(count, 3);
    for (int i = 0; i < count && i < static_cast<int>(slots.size()); ++i) {
        if (!slots[i]) continue;
        const float angle = static_cast<float>(i - 1) * 2 * std::numbers::pi_v<float> / static_cast<float>(steps);
        // Sine for x and cosine for y turn the angle clockwise from straight up. With a radius of
        // 100 and three steps, slot 2 at 120° lands at about (86.6, -50).
        slots[i]->SetAnchoredPosition({radius * std::sin(angle), radius * std::cos(angle)});
    }
}

// Reads the position that Spread wrote, so the answer fits the current group only after the slots
// have been spread for it. Null counts as left.
bool BuildersLayoutConfiguration::IsAnchoredToRight(const RectTransform* slot) {
    // The slot straight below the centre comes out a hair off the axis.
    return slot && slot->AnchoredPosition().x > 0.001f;
}

// ---- The view ----

Ui::Node AvatarLayoutPresentation::Template() {
    using namespace Kit;
    using Self = AvatarLayoutPresentation;
    std::vector<Ui::Node> circles;
    circles.reserve(CIRCLE_COUNT);
    // Runs from Circle3 down to Circle0, so that the larger circles come first and the smaller
    // ones are drawn over them; Regenerate makes Circle0 the smallest.
    for (int i = CIRCLE_COUNT - 1; i >= 0; --i)
        circles.push_back(
            Picture("Circle" + std::to_string(i), Sprites::Circle(), Color::White.WithAlpha(CIRCLE_ALPHAS[i]))
                .At(Align::Center));
    std::vector<Ui::Node> slots;
    slots.reserve(SLOT_COUNT);
    for (int i = 0; i < SLOT_COUNT; ++i)
        slots.push_back(Centred("Slot" + std::to_string(i)).Into(&BuildersLayoutConfiguration::_builderSlots));
    // clang-format off
    return Node("AvatarLayout").Stretch().Children({
        // The circles are sized by the root's width; a square inside the area keeps the ring within a short one.
        Node("Root").Stretch().Aspect(1).PassTouches().Into(&Self::root),
        Centred("EffectsRoot").Into(&Self::EffectsRoot).Children({
            Node("SpinningBricks").Stretch()
                .With([](OnboardingSpinningBricksEffect& effect) {
                    effect.SetTemplates(nullptr, &ObjectTemplate::Get(OnboardingBricks::SPINNING));
                })
                .Into(&Self::_bricksEffect).Children({
                RawPicture("Bricks").Stretch().Into(&OnboardingBricksEffect::SetDisplay),
            }),
        }),
        Centred("Circles").Children(std::move(circles)),
        Picture("BoxImage").At(Align::Center).With([](Image& image) { image.SetPreserveAspect(true); })
            .Into(&Self::_boxImage).Into(&Self::BoxImage),
        Picture("BoxImageLoadingSpinner", Artwork::Spinner(), Colors::White).At(Align::Center).Size(48)
            .Into(&Self::_boxImageLoadingSpinner),
        Centred("AvatarsRoot").With<BuildersLayoutConfiguration>().Into(&Self::AvatarsRoot)
            .Into(&Self::_buildersLayout).Children(std::move(slots)),
    });
    // clang-format on
}

void AvatarLayoutPresentation::OnCreate() {
    Presentation::OnCreate();
    // Found by name in rising order, although the nodes stand in falling order, because Regenerate
    // takes the index in this list as the step in size.
    for (int i = 0; i < CIRCLE_COUNT; ++i)
        if (const Transform* circle = GetTransform()->FindDescendant("Circle" + std::to_string(i)))
            Circles.push_back(circle->GetSceneObject()->GetComponent<Image>());
    // The effect stays off until EnableEffectWhenLaidOut turns it on with settled sizes.
    if (_bricksEffect) _bricksEffect->EnableEffect(false, true);
    if (const Ref<SafeZoneSettings> margins =
            Resources::Load<SafeZoneSettings>("Configs/NaturalScaleSafeZoneSettings")) {
        // Reaches beyond the parent by the screen's side margins, so that the circles may run off the screen.
        RectTransform* own = GetRectTransform();
        own->SetAnchors({0, 0}, {1, 1});
        own->SetOffsets({-static_cast<float>(margins->ScreenLeftMinMargin), 0},
                        {static_cast<float>(margins->ScreenRightMinMargin), 0});
    }
    // Begins in the loading state, with the spinner in place of the picture.
    SetBoxImage(nullptr);
    Regenerate();
}

void AvatarLayoutPresentation::OnUpdate() {
    Presentation::OnUpdate();
    // The root's square follows the view's rectangle in the layout pass, so its own size is what counts.
    const Vector2 size = root ? root->Size() : GetRectTransform()->Size();
    // Without this return a still view would restart the bubbles' moves in each frame.
    if (size == _lastSize) return;
    _lastSize = size;
    Regenerate();
    RefreshLayout();
}

void AvatarLayoutPresentation::Regenerate() {
    // Circles[2] is read below and count - 1 is a divisor, so fewer circles cannot be laid out.
    if (Circles.size() < 3 || !root) return;
    const float fit = DisplayUtility::IsTablet() ? ExternalRatioFitTablet : ExternalRatioFit;
    // With a root 300 wide and a fit of 0.15, outer is 345 and inner is 345 × 0.33 = 113.85. Four
    // circles then grow in steps of 77.05: 113.85, 190.9, 267.95 and 345.
    const float outer = (1 + fit) * root->Size().x;
    const float inner = outer * MiddleCircleRatio;
    const int count = static_cast<int>(Circles.size());
    for (int i = 0; i < count; ++i) {
        const float side =
            inner + static_cast<float>(i) * outer * (1 - MiddleCircleRatio) / static_cast<float>(count - 1);
        if (Circles[i]) Circles[i]->GetRectTransform()->SetSizeDelta({side, side});
    }
    if (BoxImage) BoxImage->GetRectTransform()->SetSizeDelta({inner, inner});
    // The third circle bounds the bricks and the ring. At 267.95 the slots lie 0.4 × 267.95, about
    // 107, from the centre, between the edges of the second circle (95) and the third (134).
    const float third = Circles[2] ? Circles[2]->GetRectTransform()->SizeDelta().x : 0;
    if (EffectsRoot) EffectsRoot->SetSizeDelta({third, third});
    if (AvatarsRoot) AvatarsRoot->SetSizeDelta({third, third});
    // A start that is already pending serves this call too, so repeated calls do not stack
    // routines. An inactive view starts none.
    if (!_delayedEffect.IsRunning() && GetSceneObject()->ActiveInHierarchy())
        _delayedEffect = StartRoutine(EnableEffectWhenLaidOut());
}

Routine AvatarLayoutPresentation::EnableEffectWhenLaidOut() {
    // Waits at least one frame, then for as long as the layout is being rebuilt, so that the
    // effect does not start on outdated sizes.
    co_await NextFrame();
    while (Layout::IsRebuilding()) co_await NextFrame();
    if (_bricksEffect) _bricksEffect->EnableEffect(true, false);
    _delayedEffect = {};
}

// Calls Regenerate itself because OnUpdate reacts to the root's size, which a new ratio does not
// change.
void AvatarLayoutPresentation::SetExternalCirclesRatioFit(float phone, float tablet) {
    ExternalRatioFit = phone;
    ExternalRatioFitTablet = tablet;
    Regenerate();
}

// Null data, or data without Content, leaves the effect's present colours in place.
void AvatarLayoutPresentation::SetFranchiseData(VarnelFranchiseData* data) {
    _franchiseData = data;
    if (!data || !_bricksEffect) return;
    if (const auto& content = data->IdentityColors().Content)
        _bricksEffect->SetColor(content->LightColor(), content->DarkColor());
}

// Picture and spinner switch together: a sprite shows the picture and hides the spinner, null does
// the reverse.
void AvatarLayoutPresentation::SetBoxImage(Ref<Sprite> boxImage) {
    const bool shown = boxImage != nullptr;
    if (_boxImage) {
        _boxImage->SetEnabled(shown);
        _boxImage->GetSceneObject()->SetActive(shown);
        _boxImage->SetSprite(boxImage);
    }
    if (_boxImageLoadingSpinner) _boxImageLoadingSpinner->GetSceneObject()->SetActive(!shown);
}

bool AvatarLayoutPresentation::IsBoxImageShown() const {
    // Asks for the picture's own active flag, so the answer can be true while the whole view is
    // hidden.
    return _boxImage && _boxImage->GetSceneObject()->ActiveSelf() && _boxImage->GetSprite();
}

void AvatarLayoutPresentation::RefreshLayout() {
    if (!_buildersLayout) return;
    // Must come first, since the reported side and the target of the move are both read from the
    // slots. A fourth builder moves slot 0 from the lower left to the left, so the others are
    // reported and moved again as well.
    _buildersLayout->SetBuilderSlots(static_cast<int>(_builderInfos.size()));
    for (int i = 0; i < static_cast<int>(_builderInfos.size()); ++i) {
        const AvatarDisplayInfo& builder = _builderInfos[i];
        const RectTransform* slot = _buildersLayout->GetDesiredBuilderPosition(i);
        OnBuilderPositionRefreshed(builder.BuilderId, builder.InstallId,
                                   BuildersLayoutConfiguration::IsAnchoredToRight(slot));
        // Earlier moves are left to run; the last one started wins.
        if (RectTransform* bubble = builder.ViewRect) GetShowAnimation(bubble, i);
    }
}

// The slots are children of AvatarsRoot, so their local position suits a bubble only if it has the
// same parent. The caller must have checked _buildersLayout.
Sequence AvatarLayoutPresentation::GetShowAnimation(RectTransform* bubble, int index) {
    const RectTransform* slot = _buildersLayout->GetDesiredBuilderPosition(index);
    return Sequence::Create(this).Join(Tweens::LocalMove(bubble, slot->LocalPosition(), _animationDuration));
}

void AvatarLayoutPresentation::Announce(int index) {
    if (!OnBuilderAdded.HasSubscribers() || !_buildersLayout) return;
    const AvatarDisplayInfo& builder = _builderInfos[index];
    OnBuilderAdded(builder.BuilderId, builder.InstallId, builder.IsPlayer,
                   BuildersLayoutConfiguration::IsAnchoredToRight(_buildersLayout->GetDesiredBuilderPosition(index)));
}

void AvatarLayoutPresentation::SetBuilders(std::vector<AvatarDisplayInfo> builders) {
    _builderInfos = std::move(builders);
    for (int i = 0; i < static_cast<int>(_builderInfos.size()); ++i) {
        // Named after BuilderIndex, not the place in the list, so the name stays right when
        // builders before it are removed.
        if (RectTransform* bubble = _builderInfos[i].ViewRect)
            bubble->GetSceneObject()->Name = "Builder" + std::to_string(_builderInfos[i].BuilderIndex);
        Announce(i);
    }
    RefreshLayout();
}

void AvatarLayoutPresentation::AddBuilder(AvatarDisplayInfo builder) {
    if (RectTransform* bubble = builder.ViewRect)
        bubble->GetSceneObject()->Name = "Builder" + std::to_string(builder.BuilderIndex);
    _builderInfos.push_back(std::move(builder));
    // Laid out before the announcement, so that Announce reads the new builder's side from a slot
    // already spread for the new count.
    RefreshLayout();
    Announce(static_cast<int>(_builderInfos.size()) - 1);
}

// Erases the entries that match both ids, and the builders behind them move up to earlier slots.
// With no match the list stays as it is, but the layout is refreshed all the same.
void AvatarLayoutPresentation::RemoveBuilder(const std::string& builderId, const std::string& installId) {
    std::erase_if(_builderInfos,
                  [&](const AvatarDisplayInfo& builder) { return builder.IsBuilder(builderId, installId); });
    RefreshLayout();
}

void AvatarLayoutPresentation::Show(Action<> onComplete) {
    // Comes before the base class shows the view, so that the slots and sides fit the current
    // builders by then.
    RefreshLayout();
    Presentation::Show(std::move(onComplete));
}

void AvatarLayoutPresentation::ShowImmediate() {
    RefreshLayout();
    Presentation::ShowImmediate();
}

} // namespace QudaPlatform::CoBuilding
