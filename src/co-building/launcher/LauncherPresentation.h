/*
 * Declares the launcher's frame and the phone sheet inside it. The two are linked by
 * LauncherSheet::ContentHeight: the sheet animates it, and the frame reads it on each update to
 * place both rectangles. The frame holds separate handles for the phone and the tablet parts,
 * filled by Template(), and _isTablet decides which set is used. Screens work with it through the
 * overrides of ILauncherPresentation, giving it a background, a sheet content and a back action.
 */
#pragma once

#include "co-building/launcher/BaseLauncherScreen.h"

namespace Engine {
class CanvasGroup;
class RawImage;
} // namespace Engine

namespace QudaPlatform {
class ConfigurableButton;
class LinearGradientBackground;
class RadialGradientBackground;
class StylizedPanel;
} // namespace QudaPlatform

namespace QudaPlatform::CoBuilding {

class OnboardingFallingBricksEffect;

/// The phone's bottom sheet, whose height follows the shown screen's sheet content.
class LauncherSheet final : public Component {
public:
    // The screen height, in points, from which a content gets its full preferred height. Shorter
    // screens scale it down: 633 points give 633 / 844 = 0.75 of it, though never less than its
    // minimum.
    static constexpr float ReferenceHeight = 844;

    /// Animated; the launcher lays the content area and the sheet out from it every frame.
    float ContentHeight = 0;

    /// Null collapses the sheet.
    void SetContent(LauncherSheetContent* content);
    // Moves from the current height to the new one and lets the current content appear again from
    // scale zero.
    void TweenHeight(float newHeight);
    void SetBackgroundColor(Color color);
    // Null while the sheet is empty. After SetContent it changes only once the new content has
    // been placed.
    RectTransform* CurrentContent() const { return _currentContent; }

private:
    // The launcher's Template() binds its nodes straight to the private panel handles below.
    friend class LauncherPresentation;

    void PlaceContent(Handle<LauncherSheetContent> content);
    void StretchContent();

    Handle<StylizedPanel> _backgroundPanel;
    Handle<RectTransform> _contentPanel;
    // Looked up on the sheet's own object at first use.
    Handle<CanvasGroup> _fadeCanvasGroup;
    // The rectangle of the placed content, stretched over the panel at each step of the height
    // tween.
    Handle<RectTransform> _currentContent;
};

/// The frame behind every launcher screen: the gradient background with the falling bricks, the back and development
/// buttons, and on phones a content area above a bottom sheet, on tablets two halves.
class LauncherPresentation final : public BaseLauncherScreenPresentation, public virtual ILauncherPresentation {
public:
    static constexpr float PlatformGradientEnd = 0.32f;
    static constexpr Vector2 PlatformGradientSize{0.8878f, 0.12f};

    static Ui::Node Template();

    Event<> DevelopmentButtonClicked;

    RectTransform* GetRectTransform() const override { return Presentation::GetRectTransform(); }
    RectTransform* GetElementsTransform() const override;
    void ToggleElements(bool toggle) override;
    void ToggleDevButton(bool enable) override;
    void SetBackButtonInteractable(bool interactable) override;
    // Replaces the raising of BackButtonClicked until the buttons are bound again on the next
    // enable.
    void SetBackButtonAction(Action<> action) override;
    void EnableFallingBricksEffect(bool enable) override;
    // An empty optional changes nothing; it does not clear the background.
    void SetBackgroundImageProperties(const std::optional<LauncherBackgroundOptions>& properties) override;
    ILocalizationService* GetLocalization() const override { return GetLocalizationService(); }
    void SetBricksEffectColor(Color colorLight, Color colorDark) override;
    // The launcher takes the content over and destroys it when another one replaces it.
    void SetSheetContent(LauncherSheetContent* sheetContent) override;
    void EnableBackground(bool enable);

    void Show(Action<> onComplete) override;
    void ShowImmediate() override;
    void Hide(Action<> onComplete) override;
    void HideImmediate() override;

    OnboardingFallingBricksEffect* GetFallingBricksEffect() const { return _fallingBricksEffect; }
    // Empty until the first background has been set.
    const std::optional<LauncherBackgroundOptions>& GetCurrentBackgroundOptions() const {
        return _currentBackgroundOptions;
    }

protected:
    void UpdateLayout() override;
    void OnUpdate() override;
    void OnEnable() override;
    void OnUpdateFranchiseData() override;

private:
    void BindButtons();
    void SetTabletSheetContent(LauncherSheetContent* content);
    void FitTabletSheet(float contentHeight);
    void LayOutPhone();
    RectTransform* ActiveBackground() const;

    Handle<RectTransform> _fullscreenRectTransform;
    Handle<RectTransform> _phoneRoot;
    Handle<LauncherSheet> _sheetTransformPhone;
    Handle<RectTransform> _contentRectTransformPhone;
    // A node of no height on the sheet's top edge. Its screen position tells OnUpdate where to put
    // the platform gradient's center.
    Handle<RectTransform> _sheetTopHandle;
    Handle<RectTransform> _tabletRoot;
    Handle<RectTransform> _tabletLeftSide;
    Handle<RectTransform> _tabletRightSide;
    Handle<StylizedPanel> _tabletSheetBackground;
    Handle<RectTransform> _sheetTransformTablet;
    Handle<RectTransform> _contentRectTransformTablet;
    Handle<ConfigurableButton> _backButtonPhone;
    Handle<ConfigurableButton> _backButtonTablet;
    Handle<ConfigurableButton> _devButtonPhone;
    Handle<ConfigurableButton> _devButtonTablet;
    // The rectangle of the gradient picture in use, either the radial or the linear one. It must
    // be moved whenever the picture changes, since showing and hiding the background go through
    // it.
    Handle<RectTransform> _bg;
    Handle<OnboardingFallingBricksEffect> _fallingBricksEffect;
    Handle<RawImage> _fallingBricksImage;
    Handle<RadialGradientBackground> _radialGradientBackgroundImage;
    Handle<LinearGradientBackground> _linearGradientBackgroundImage;
    // Read from the device on enable and on each layout update; false before that.
    bool _isTablet = false;
    std::optional<LauncherBackgroundOptions> _currentBackgroundOptions;
};

using ILauncherPresentationView = LauncherPresentation;

} // namespace QudaPlatform::CoBuilding
