/*
 * Builds the small animated parts of the hand-over screen: the row of waiting avatars, the arrow
 * between the builders and the dashed lines beside it. Each static template describes an object
 * tree and binds its pieces to the component's handles, which the other methods then recolour,
 * resize or tween. Animations are handed back paused, so the caller decides when they run or joins
 * them into a longer sequence. A waiting avatar hangs two levels below its slot, and the queue
 * relies on that nesting to find the slot again.
 */
#include "co-building/handover/HandoverElements.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/layout/Layout.h"
#include "ui-kit/Kit.h"
#include "ui-kit/effects/ImageEffects.h"
#include "ui-kit/effects/StylizedPanel.h"

namespace QudaPlatform::CoBuilding {
namespace {

constexpr float QUEUE_AVATAR_SCALE = 0.56f;
/// How far below its slot a waiting avatar starts before it rises in.
constexpr float QUEUE_AVATAR_START_Y = -24;
constexpr int DASH_COUNT = 5;

// Does nothing for a null rect.
void RebuildLayout(RectTransform* rect) {
    if (rect) Layout::RebuildImmediate(rect);
}

} // namespace

Ui::Node AvatarQueueItem::Template() {
    using namespace Kit;
    using Self = AvatarQueueItem;
    const float side = ByDevice(128, 180) * QUEUE_AVATAR_SCALE;
    // The group starts at alpha 0, so a new slot stays invisible until its slide-in is played.
    return Node("QueueItem")
        .Size(side)
        .Group(0)
        .Into(&Self::_canvasGroup)
        .With([side](LayoutElement& element) {
            element.SetPreferredWidth(side);
            element.SetPreferredHeight(side);
        })
        .Into(&Self::_layoutElement)
        .With<Self>()
        .Children({
            Node("AvatarContainer").Size(side).Offset({0, QUEUE_AVATAR_START_Y}).Into(&Self::_avatarContainer),
        });
}

// Does nothing while the slot has no parent, or one that is not a RectTransform.
void AvatarQueueItem::RebuildRow() const {
    if (auto* parent = dynamic_cast<RectTransform*>(GetTransform()->Parent())) RebuildLayout(parent);
}

Sequence AvatarQueueItem::SlideIn(float duration) {
    _avatarContainer->SetLocalScale(Vector3::One * QUEUE_AVATAR_SCALE);
    RebuildRow();
    // The row is laid out again when the sequence starts, since the caller may hold it back until
    // the screen's entrance has ended and other slots may have come meanwhile.
    return Sequence::Create(this)
        .AppendCallback(Bind(this, &AvatarQueueItem::RebuildRow))
        .Append(Tweens::Fade(_canvasGroup.Get(), 1, duration))
        .Join(Tweens::LocalMoveY(_avatarContainer.Get(), 0, duration).SetEase(Ease::OutBack))
        .SetAutoKill(true)
        .Pause();
}

Sequence AvatarQueueItem::Collapse(float duration) {
    // The callbacks hold handles rather than this component, because they may run after the slot
    // is gone.
    const Handle<SceneObject> object = GetSceneObject();
    const Handle<LayoutElement> element = _layoutElement;
    const auto destroy = [object] {
        if (object) object->Destroy();
    };
    // A killed collapse still takes the slot away, so that no empty slot stays in the row.
    const auto finishAlone = [element, duration, destroy] {
        if (element) Tweens::PreferredHeight(element.Get(), 0, duration).SetEase(Ease::InBack).OnComplete(destroy);
    };
    return Sequence::Create(this)
        .Append(Tweens::PreferredHeight(_layoutElement.Get(), 0, duration).SetEase(Ease::InBack))
        .Join(Tweens::Fade(_canvasGroup.Get(), 0, duration))
        .OnComplete(destroy)
        .OnKill([object, finishAlone] {
            // A collapse that ran to its end has already doomed the object, so only one cut short
            // starts the lone tween.
            if (object && !object->IsDoomed()) finishAlone();
        })
        .SetAutoKill(true)
        .Pause();
}

Ui::Node AvatarQueue::Template() {
    using namespace Kit;
    using Self = AvatarQueue;
    return Node("AvatarQueue")
        .With<Self>()
        .Children({
            Node("Slots")
                .Stretch()
                .Row({.Spacing = 8, .ControlWidth = true, .ControlHeight = false})
                .Into(&Self::_animationEndPointsContainer),
        });
}

std::pair<RectTransform*, Sequence> AvatarQueue::AddNewQueueItem() {
    RebuildLayout(_animationEndPointsContainer);
    auto* item = _itemTemplate.Instantiate<AvatarQueueItem>(_animationEndPointsContainer);
    item->GetTransform()->SetLocalScale(Vector3::One);
    RebuildLayout(_animationEndPointsContainer);
    RebuildLayout(_animationEndPointsContainer);
    // The caller gets the inner container, not the slot itself, as the parent for its avatar.
    return {item->AvatarContainer(), item->SlideIn(_queueItemSlideInDuration)};
}

// Climbs from the avatar over its container to the slot, so it must be called before the avatar is
// moved to another parent.
Sequence AvatarQueue::GetCollapseAnimationForAvatar(RectTransform* avatar) {
    Transform* parent = avatar ? avatar->Parent() : nullptr;
    Transform* grandparent = parent ? parent->Parent() : nullptr;
    auto* item = grandparent ? grandparent->GetSceneObject()->GetComponent<AvatarQueueItem>() : nullptr;
    if (!item) return {};
    RebuildLayout(_animationEndPointsContainer);
    return item->Collapse(_queueItemSlideInDuration);
}

// Removes the slots at once, without their collapse; Hide calls it when the screen has gone.
void AvatarQueue::ClearQueue() {
    for (Transform* child : _animationEndPointsContainer->Children()) child->GetSceneObject()->Destroy();
    RebuildLayout(_animationEndPointsContainer);
}

Ui::Node HandoverMiddleArrow::Template() {
    using namespace Kit;
    using Self = HandoverMiddleArrow;
    return Node("MiddleArrow")
        .Size(64)
        .With<LayoutElement>()
        .Into(&Self::_layoutElement)
        .With<Self>()
        .Children({
            Outline("Outline", Colors::Action::Tonal::Dark::Enabled, 32, 4).Into(&Self::_outlinePanel),
            Kit::Icon("Icon", Types::Icon::ArrowLeft, 32, Colors::Action::Tonal::Dark::Enabled)
                .Into(&Self::_image)
                .Into(&Self::_iconRect),
        });
}

void HandoverMiddleArrow::SetColor(Color color) {
    _outlinePanel->SetColor(color);
    _image->SetColor(color);
}

void HandoverMiddleArrow::SetLarge(bool isLarge) {
    const float size = isLarge ? 72 : 64;
    const float icon = isLarge ? 40 : 32;
    // The rect and the layout element get the same size, so that the row reserves what is drawn.
    GetRectTransform()->SetSize({size, size});
    _layoutElement->SetPreferredWidth(size);
    _layoutElement->SetPreferredHeight(size);
    _iconRect->SetSize({icon, icon});
    _outlinePanel->SetRounding(size);
    _outlinePanel->SetWidth(isLarge ? 4.5f : 4);
}

void HandoverMiddleArrow::SetIsPointingRight(bool pointingRight) {
    // The icon is a left arrow, so 0 degrees points left and 180 points right.
    _iconRect->SetLocalEulerAngles({0, 0, pointingRight ? 180.0f : 0.0f});
}

// Expects the arrow to point to the other side beforehand: a pass turns 0 to 180, a received
// hand-over 180 back to 0. ShowNext calls it only when the direction changes, and sets the exact
// angle when the tween is killed. With its delay it takes 0.15 + 0.4 + 0.2 + 0.35 = 1.1 seconds.
Tween HandoverMiddleArrow::Flip(bool isPassHandover) {
    return Sequence::Create(this)
        .Append(Tweens::Scale(GetTransform(), 1.2f, 0.2f).SetEase(Ease::OutBack))
        // Half a turn from the side it points to: towards the end angle itself, a pass would turn the whole way
        // round and come back pointing the way it did.
        .Join(Tweens::LocalRotate(_iconRect.Get(), {0, 0, isPassHandover ? 180.0f : -180.0f}, 0.4f,
                                  RotateMode::LocalAxisAdd)
                  .SetEase(Ease::OutBack))
        .AppendInterval(0.2f)
        .Append(Tweens::Scale(GetTransform(), 1, 0.35f).SetEase(Ease::OutBack))
        .SetDelay(0.15f)
        .SetAutoKill(true)
        .Pause();
}

Ui::Node DashedLine::Template(std::string name) {
    using namespace Kit;
    using Self = DashedLine;
    std::vector<Ui::Node> dashes;
    dashes.reserve(DASH_COUNT);
    // Five dashes of 8 with four gaps of 6 take 64 points, just the phone's line width of half a
    // 128 avatar; a new count or spacing has to fit that too.
    for (int dash = 0; dash < DASH_COUNT; ++dash)
        dashes.push_back(Panel("Dash" + std::to_string(dash), Colors::Action::Tonal::Dark::Enabled, BorderRadius::Round)
                             .Size(8, 4)
                             .PassTouches()
                             .Into(&Self::_lines));
    return Node(std::move(name))
        .Height(4)
        .GrowWidth()
        .Row({.Spacing = 6, .ControlWidth = false, .ControlHeight = false})
        .With<Self>()
        .Children(std::move(dashes));
}

void DashedLine::SetColor(Color color) {
    for (const Handle<StylizedPanel>& dash : _lines)
        if (dash) dash->SetPrimaryColor(color);
}

// Changes the line's own box only; the dashes stay 4 high, as the row does not control their
// height.
void DashedLine::SetHeight(float height) { GetRectTransform()->SetHeight(height); }

} // namespace QudaPlatform::CoBuilding
