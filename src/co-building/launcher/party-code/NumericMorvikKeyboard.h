#pragma once

#include <vector>

#include "engine/ui/ViewBuilder.h"

namespace QudaPlatform {
class ConfigurableButton;
}

namespace QudaPlatform::CoBuilding {

using namespace Engine;

/// One digit key of the keypad: a design-system button that reports its digit.
class NumericMorvikKey final : public UiComponent {
public:
    Event<int> OnClicked;

    int Value() const { return _value; }
    void SetValue(int value) { _value = value; }
    /// Also before the key's own creation hook, which its keypad's runs ahead of.
    ConfigurableButton* Button() const;

protected:
    void OnCreate() override;

private:
    int _value = 0;
    Handle<ConfigurableButton> _button;
};

/// The on-screen digit keyboard of the party-code input: three rows of digits and one with a blank, the zero and the
/// delete key. It reports taps and keeps no code of its own. Its sizes are a tablet's only where the keypad has room
/// for four tablet rows.
class NumericMorvikKeyboard final : public UiComponent {
public:
    static constexpr float TabletKeyWidth = 118.67f;
    static constexpr float PhoneKeyWidth = 106;
    static constexpr float TabletRowHeight = 75;
    static constexpr float PhoneRowHeight = 59;
    static constexpr int NumberOfRows = 4;
    /// What the four tablet rows and their three gaps need.
    static constexpr float TabletHeight = NumberOfRows * TabletRowHeight + (NumberOfRows - 1) * 12;

    /// The keypad, as wide and high as its rows.
    static Ui::Node Template(std::string name = "Keypad");

    Event<int> OnKeyPressed;
    Event<> OnDeletePressed;

    /// The delete key's icon in the colour for the default theme, or for any other.
    void SetColorUseDefaultColors(bool useDefault);
    /// Chooses the phone or tablet sizes; runs once, at creation.
    void RefreshLayout();
    /// When set, the height of this rectangle is the room that the keypad has.
    void SetContainer(RectTransform* container) { _containerRectTransform = container; }
    ConfigurableButton* DeleteButton() const { return _deleteButton; }
    const std::vector<Handle<NumericMorvikKey>>& Keys() const { return _keys; }

protected:
    void OnCreate() override;

private:
    static Ui::Node Key(int value);
    static Ui::Node Row(int index, std::vector<Ui::Node> keys);

    bool ShouldUseTabletLayout() const;
    /// 0 when it cannot be measured.
    float CalculateAvailableHeight() const;

    std::vector<Handle<NumericMorvikKey>> _keys;
    Handle<ConfigurableButton> _deleteButton;
    Handle<LayoutElement> _emptySpaceElement;
    Handle<VerticalLayoutGroup> _verticalLayoutGroup;
    std::vector<Handle<HorizontalLayoutGroup>> _horizontalLayoutGroups;
    Handle<RectTransform> _containerRectTransform;
};

} // namespace QudaPlatform::CoBuilding
