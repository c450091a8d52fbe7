/*
 * Turns the design system's options and tokens into view-builder nodes. Each factory names a node
 * and attaches a component with its settings, and the caller chains size, placement and children
 * onto the result. Label ends in PlainText, Icon and Outline in Picture, and Panel and Card share
 * Surface, so a change to one of these reaches all that build on it.
 */
#include "ui-kit/Kit.h"

#include "engine/text/Strings.h"
#include "ui-kit/display/DisplayUtility.h"
#include "ui-kit/display/NativeDeviceConstantPixelScaler.h"
#include "ui-kit/display/SafeZones.h"
#include "ui-kit/effects/GradientBackground.h"
#include "ui-kit/effects/ImageEffects.h"

namespace QudaPlatform::Kit {
namespace {

Node Surface(std::string name, const StylizedPanelMorvikOptions& options) {
    // The options are captured by value, so the setup does not depend on the caller's object
    // staying alive.
    return Node(std::move(name)).With([=](StylizedPanel& panel) { panel.SetOptions(options); });
}

} // namespace

Node Label(std::string name, const Typography::TextStyle& style, Color color, Align alignment) {
    return Label(std::move(name), "", style, color, alignment);
}

Node Label(std::string name, std::string text, const Typography::TextStyle& style, Color color, Align alignment) {
    const TextFormat format{.FontSize = static_cast<float>(style.Size), .Weight = style.Weight, .Alignment = alignment};
    // Upper case is applied to this starting text only. Text set later on the component has to be
    // converted by whoever sets it.
    return PlainText(std::move(name), style.Uppercase ? Strings::ToUpper(text) : std::move(text), format, color);
}

// Returns null when the resources have no entry for the icon, so callers that need a picture must
// check.
Ref<Sprite> IconSprite(Types::Icon icon) {
    const auto data = MorvikResources::Instance()->GetIcon(icon);
    return data ? data->Sprite : nullptr;
}

Node Icon(std::string name, Types::Icon icon, float size, Color color) {
    return Picture(std::move(name), IconSprite(icon), color).Size(size);
}

Node Panel(std::string name, Color color, BorderRadius radius) {
    return Surface(std::move(name), {.PrimaryColor = color, .Rounding = radius, .ShadowEnabled = false});
}

Node Card(std::string name, Color color, BorderRadius radius) {
    using enum ShadowLevel;
    return Surface(std::move(name),
                   {.PrimaryColor = color, .Rounding = radius, .ShadowSize = {Level4, Level4, Level2, Level5}});
}

// Left out of the parent's layout, so that it covers a row or column without taking a place in it.
// The corner radius is doubled for SetRounding: 8 is passed as 16.
Node Outline(std::string name, Color color, float cornerRadius, float width) {
    return Picture(std::move(name), nullptr, color)
        .Stretch()
        .IgnoreLayout()
        .Set(&OutlinePanel::SetRounding, 2 * cornerRadius)
        .Set(&OutlinePanel::SetWidth, width);
}

Node ActionButton(std::string name, const ButtonOptions& options) {
    return Node(std::move(name)).With([=](ConfigurableButton& button) { button.SetOptions(options); });
}

Node RoundButton(std::string name, Types::Icon icon, Types::ColorStyle style, Types::Size size) {
    return ActionButton(std::move(name), {.appearance = Types::Appearance::Round,
                                          .size = size,
                                          .style = style,
                                          .icon = icon,
                                          .shadow = true,
                                          .hasPadding = false,
                                          .autoSizeWithBreakpoints = true});
}

// Stretched and outside the layout, so it fills the parent without pushing its other children
// aside.
Node Backdrop(std::string name, Color top, Color bottom) {
    return Node(std::move(name)).Stretch().IgnoreLayout().With([=](LinearGradientBackground& gradient) {
        gradient.SetOptions({{top, bottom}});
    });
}

Node Dimmer(std::string name) { return Box(std::move(name), Colors::Overlay::Default).Stretch(); }

Node SafeArea(std::string name) { return Node(std::move(name)).Stretch().With<MorvikMarginSafeZoneComponent>(); }

// The raycaster is what lets views on this canvas receive touches.
Node RootCanvas(std::string name) {
    return Node(std::move(name)).With<Canvas, NativeDeviceConstantPixelScaler, GraphicRaycaster>();
}

// Chosen at the moment of the call, so a node keeps the value it was built with.
float ByDevice(float phone, float tablet) { return DisplayUtility::IsTablet() ? tablet : phone; }

} // namespace QudaPlatform::Kit
