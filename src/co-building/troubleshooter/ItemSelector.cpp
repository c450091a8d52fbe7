/*
 * Keeps a padded frame around one target rectangle by copying its place and size on late updates.
 * SetTarget chooses the rectangle and shows the frame; OnLateUpdate then follows it, and hides the
 * frame once the target is gone or inactive. SetItemData is separate: it records which step is
 * framed and resets the look of the item recorded before.
 */
#include "co-building/troubleshooter/ItemSelector.h"

#include "co-building/troubleshooter/TroubleshooterContentItem.h"
#include "ui-kit/effects/StylizedPanel.h"
#include "ui-kit/tokens/Colors.h"
#include "ui-kit/tokens/Scales.h"

namespace QudaPlatform::CoBuilding {
namespace {

constexpr Vector4 FRAME_SHADOW{0, 0, 0, 6};

} // namespace

Color ItemSelector::DefaultPanelColor() { return Colors::Action::Primary::Enabled; }

float ItemSelector::DefaultPanelRounding() { return 2.0f * Morvik::Border::Radius::Md; }

ItemSelector* ItemSelector::Create(RectTransform* parent, std::optional<Color> color, std::optional<float> rounding,
                                   std::optional<float> padding) {
    SceneObject* object = SceneObject::Create<RectTransform>("ItemSelector", parent);
    RectTransform* rect = RectOf(object);
    // Both anchors sit on one point, so the size delta set in UpdateVisuals is the frame's full
    // size.
    rect->SetAnchors({0, 0.5f}, {0, 0.5f});
    rect->SetPivot(Vector2::Half);
    ItemSelector* selector = object->AddComponent<ItemSelector>();
    selector->_stylizedPanel = object->AddComponent<StylizedPanel>();
    selector->Configure(color.value_or(DefaultPanelColor()), rounding.value_or(DefaultPanelRounding()),
                        padding.value_or(DefaultPadding));
    object->SetActive(false);
    return selector;
}

void ItemSelector::Configure(Color color, float rounding, float padding) {
    _stylizedPanel->SetPrimaryColor(color);
    _stylizedPanel->SetRounding(rounding);
    _stylizedPanel->SetShadowSize(FRAME_SHADOW);
    _padding = padding;
}

void ItemSelector::SetTarget(RectTransform* target) {
    _targetItem = target;
    if (!target) return Hide();
    _isVisible = true;
    GetSceneObject()->SetActive(true);
    UpdateVisuals();
}

void ItemSelector::SetItemData(const TroubleshooterItemContainerData& data) {
    // Nothing here marks the new item as selected. A caller must do that after this call, since
    // setting the same item again unselects it first.
    if (_itemContainerData && _itemContainerData->AttachedItem)
        _itemContainerData->AttachedItem->UpdateSelectionVisuals(false);
    _itemContainerData = data;
}

void ItemSelector::Show() {
    if (!_targetItem) return;
    _isVisible = true;
    GetSceneObject()->SetActive(true);
}

void ItemSelector::Hide() {
    _isVisible = false;
    GetSceneObject()->SetActive(false);
}

void ItemSelector::OnLateUpdate() {
    if (!_isVisible) return;
    // Hiding clears _isVisible, so the frame does not come back by itself when the target turns
    // active again; that takes SetTarget or Show.
    if (!_targetItem || !_targetItem->GetSceneObject()->ActiveInHierarchy()) return Hide();
    UpdateVisuals();
}

void ItemSelector::UpdateVisuals() {
    const RectTransform* target = _targetItem.Get();
    if (!target) return;
    RectTransform* rect = GetRectTransform();
    const Vector2 size = target->Size();
    // Moves from the target's pivot to its centre, where the frame has its pivot. A target of 100
    // by 80 at (200, 0) with pivot (0, 0.5) has its centre at (250, 0), and a padding of 3 makes
    // the frame 106 by 86. The position is copied unconverted, so both need the same parent and
    // anchors.
    rect->SetAnchoredPosition(target->AnchoredPosition() + (Vector2::Half - target->Pivot()) * size);
    rect->SetSizeDelta(size + Vector2(2 * _padding, 2 * _padding));
}

} // namespace QudaPlatform::CoBuilding
