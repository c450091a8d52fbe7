#pragma once

#include <optional>

#include "co-building/troubleshooter/TroubleshooterViewport.h"
#include "engine/ui/UiComponent.h"

namespace QudaPlatform {
class StylizedPanel;
}

namespace QudaPlatform::CoBuilding {

/// The coloured frame behind the selected thumbnail, which follows its slot.
class ItemSelector final : public UiComponent {
public:
    static Color DefaultPanelColor();
    static float DefaultPanelRounding();
    static constexpr float DefaultPadding = 3;

    /// An inactive frame under `parent`; omitted values take the defaults.
    static ItemSelector* Create(RectTransform* parent, std::optional<Color> color = {},
                                std::optional<float> rounding = {}, std::optional<float> padding = {});

    void Configure(Color color, float rounding, float padding);
    /// Frames that rectangle, or hides the frame without one.
    void SetTarget(RectTransform* target);
    /// Gives the item that was framed before its unselected look.
    void SetItemData(const TroubleshooterItemContainerData& data);
    void Show();
    void Hide();
    /// The step that is framed.
    const std::optional<TroubleshooterItemContainerData>& ItemContainerData() const { return _itemContainerData; }

private:
    void OnLateUpdate() override;
    void UpdateVisuals();

    Handle<StylizedPanel> _stylizedPanel;
    Handle<RectTransform> _targetItem;
    float _padding = DefaultPadding;
    bool _isVisible = false;
    std::optional<TroubleshooterItemContainerData> _itemContainerData;
};

} // namespace QudaPlatform::CoBuilding
