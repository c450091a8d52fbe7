#pragma once

#include <vector>

#include "engine/scene/ObjectTemplate.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ViewBuilder.h"

namespace QudaPlatform {
class OutlinePanel;
class StylizedPanel;
} // namespace QudaPlatform

namespace QudaPlatform::CoBuilding {

using namespace Engine;

/// One slot of the row of waiting hand-overs, which holds a small avatar.
class AvatarQueueItem final : public UiComponent {
public:
    static Ui::Node Template();

    RectTransform* Rect() const { return GetRectTransform(); }
    RectTransform* AvatarContainer() const { return _avatarContainer; }

    /// The avatar rises into the slot while the slot fades in.
    Sequence SlideIn(float duration);
    /// The slot narrows away and is destroyed, also when the sequence is killed.
    Sequence Collapse(float duration);

private:
    void RebuildRow() const;

    Handle<CanvasGroup> _canvasGroup;
    Handle<LayoutElement> _layoutElement;
    Handle<RectTransform> _avatarContainer;
};

/// The row of waiting hand-overs.
class AvatarQueue final : public UiComponent {
public:
    static constexpr float _queueItemSlideInDuration = 0.2f;

    static Ui::Node Template();

    /// A new slot and its slide-in, paused.
    std::pair<RectTransform*, Sequence> AddNewQueueItem();
    /// Empty when the avatar sits in no slot.
    Sequence GetCollapseAnimationForAvatar(RectTransform* avatar);
    void ClearQueue();
    RectTransform* Container() const { return _animationEndPointsContainer; }

private:
    Handle<RectTransform> _animationEndPointsContainer;
    ObjectTemplate _itemTemplate = AvatarQueueItem::Template().ToTemplate();
};

/// The arrow between the two builders, which points from giver to taker.
class HandoverMiddleArrow final : public UiComponent {
public:
    static Ui::Node Template();

    void SetColor(Color color);
    void SetLarge(bool isLarge);
    void SetIsPointingRight(bool pointingRight);
    /// Swings round to the new side: right for a pass hand-over.
    Tween Flip(bool isPassHandover);
    RectTransform* Icon() const { return _iconRect; }

private:
    Handle<OutlinePanel> _outlinePanel;
    Handle<LayoutElement> _layoutElement;
    Handle<RectTransform> _iconRect;
    Handle<Image> _image;
};

/// A dashed line between a builder's circle and the arrow.
class DashedLine final : public UiComponent {
public:
    static Ui::Node Template(std::string name);

    void SetColor(Color color);
    void SetHeight(float height);

private:
    std::vector<Handle<StylizedPanel>> _lines;
};

} // namespace QudaPlatform::CoBuilding
