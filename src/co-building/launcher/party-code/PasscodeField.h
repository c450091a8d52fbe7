#pragma once

#include <string>
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/ui/ViewBuilder.h"

namespace QudaPlatform {
class OutlinePanel;
class StylizedPanel;
} // namespace QudaPlatform

namespace QudaPlatform::CoBuilding {

using namespace Engine;

/// One box of the passcode field: a dark tile with its digit, outlined while it is the next to fill or refused.
class PasscodeDigit final : public UiComponent {
public:
    static Ui::Node Template(std::string name);

    void SetDigit(int digit);
    void SetSelected(bool selected, Color selectionColor);
    void SetIncorrect(bool incorrect);
    /// No outline.
    void SetDefault();
    void Clear();
    void RefreshLayout();
    /// White unless told otherwise: the tile only darkens the sheet, and a light sheet wants dark digits.
    void SetTextColor(Color color);

    const std::string& Digit() const;
    bool IsOutlined() const;
    Color OutlineColor() const { return _outlineColor; }

protected:
    void OnCreate() override;

private:
    void ShowOutline(bool shown, Color color);

    Handle<OutlinePanel> _outlinePanel;
    Handle<StylizedPanel> _background;
    Handle<Text> _text;
    Handle<RectTransform> _rectTransform;
    Handle<LayoutElement> _layoutElement;
    Color _outlineColor;
    /// The design's text on a dark tile.
    Color _textColor = Color::White;
};

/// The six boxes of a party code. It keeps the digits entered so far and marks the box that the next one fills; while
/// the code is checked, the boxes bob up and down one after the other.
class PasscodeField final : public UiComponent {
public:
    /// The height of a tablet's boxes.
    static constexpr float TabletHeight = 72;

    static Ui::Node Template(std::string name = "PasscodeField", int digits = 6);

    /// When the last box is filled.
    Event<const std::string&> OnPasscodeEntered;

    void Clear();
    void EnterDigit(int digit);
    void RemoveDigit();
    /// Every box outlined as refused; the waiting stops.
    void ShowFailedAttempt();
    void ShowLoadingAnimation();
    void SetSelectionColor(Color color);
    void SetDigitColor(Color color);
    const std::string& GetCurrentData() const { return _passcode; }

    const std::vector<Handle<PasscodeDigit>>& Digits() const { return _digits; }
    bool IsWaiting() const { return _loadingAnimation.IsPlaying(); }

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Select(std::size_t box);
    void BuildLoadingAnimation();
    /// Back to where the boxes stood, paused.
    void StopLoadingAnimation();

    std::vector<Handle<PasscodeDigit>> _digits;
    Handle<HorizontalLayoutGroup> _horizontalLayoutGroup;
    std::string _passcode;
    float _animationDuration = 0.5f;
    float _animationDigitOffset = 40;
    Sequence _loadingAnimation;
    Color _selectionColor = Color::White;
};

} // namespace QudaPlatform::CoBuilding
