#pragma once

#include "co-building/launcher/BaseLauncherScreen.h"

namespace QudaPlatform {
class SafeZonesFromSettingsComponent;
class SafeZoneSettings;
class StylizedPanel;
} // namespace QudaPlatform

namespace QudaPlatform::CoBuilding {

class NumericMorvikKeyboard;
class PasscodeField;

/// The guest's party-code entry: a toy figure that cheers a little more with each digit, a header and a hint, six
/// boxes and the keypad. The sixth digit sends the code at once; a refusal keeps it in red until the next key.
class PartyCodeInputPresentation final : public BaseLauncherScreenPresentation {
public:
    static constexpr int _pinCodeDigitCount = 6;

    static Ui::Node Template();

    Event<bool> BackActionAllowed;
    Event<const std::string&> PinSubmitted;
    /// Nothing raises it.
    Event<> InputChanged;

    void OnWrongPinEntered();
    void Show(Action<> onComplete) override;

    PasscodeField* GetPasscodeField() const { return _passcodeField; }
    NumericMorvikKeyboard* GetKeyboard() const { return _keyboard; }
    bool IsConnecting() const { return _isConnecting; }
    bool HasFailedAttempt() const { return _hasFailedAttempt; }
    const Sprite* FigureSprite() const;
    bool IsFigureShown() const;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnUpdateFranchiseData() override;

private:
    enum class Texts { Default, Searching, Failed };

    /// The one sheet that this kind of device shows; the other stays empty, as a device never changes its kind.
    static Ui::Node Content(bool forTablet);
    static Ui::Node Intro();

    void RefreshLayout();
    Task<> DisableTokkelIfAspecRatioIsTooSmall();
    void ShowTexts(Texts texts);
    void ShowFigureFor(std::size_t digits);
    void OnKeyPressed(int value);
    void OnDeletePressed();

    Handle<PasscodeField> _passcodeField;
    Handle<Text> _headerText;
    Handle<Text> _feedbackText;
    Handle<StylizedPanel> _textsPanel;
    Handle<NumericMorvikKeyboard> _keyboard;
    Handle<Image> _tokkelImage;
    std::vector<Ref<Sprite>> _tokkelGraphics;
    Ref<Sprite> _failedAttemptTokkel;
    Handle<HorizontalLayoutGroup> _horizontalLayoutGroup;
    Handle<RectTransform> _tokkelRectTransform;
    Handle<LayoutElement> _textToPincodePadding;
    Handle<SafeZonesFromSettingsComponent> _safeZonesComponent;
    Handle<RectTransform> _topSheetPadding;
    Ref<SafeZoneSettings> _phoneSafeZoneSettings;
    Ref<SafeZoneSettings> _tabletSafeZoneSettings;
    bool _isConnecting = false;
    bool _hasFailedAttempt = false;
};

using IPartyCodeInputPresentation = PartyCodeInputPresentation;

} // namespace QudaPlatform::CoBuilding
