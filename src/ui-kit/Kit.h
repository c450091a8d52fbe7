#pragma once

#include "engine/ui/ViewBuilder.h"
#include "ui-kit/button/ConfigurableButton.h"
#include "ui-kit/effects/StylizedPanel.h"
#include "ui-kit/tokens/Colors.h"
#include "ui-kit/tokens/Scales.h"
#include "ui-kit/tokens/Typography.h"

/// The design system's parts as nodes of the view builder (engine/ui/ViewBuilder.h), whose own are found here too.
/// One unit is one point: a phone in landscape is about 840 by 390 of them, a tablet 1024 by 768.
///
///     Ui::Node FinishPresentation::Template() {
///         using namespace Kit;
///         using Self = FinishPresentation;
///         return Node().Screen().Children({
///             Dimmer(),
///             SafeArea().Children({
///                 RoundButton("Close", Types::Icon::Close).At(Align::TopRight).Into(&Self::_close),
///                 Card("Card").Width(360).Column({.Spacing = 16, .Padding = 24}).FitHeight().Children({
///                     Icon("Crown", Types::Icon::Crown, 56, Colors::Yellow400),
///                     Label("Title", Typography::HeadingLG).Into(&Self::_title),
///                     Label("Body", Typography::BodyMD, Colors::Text::Subdued).Into(&Self::_body),
///                     ActionButton("Next", {.icon = Types::Icon::ArrowRight}).Into(&Self::_next),
///                 }),
///             }),
///         });
///     }
///
/// The house style: white cards with large corners on a coloured backdrop; one yellow elevated button for the way
/// forward, and white round ones for everything else; nothing to touch that is smaller than 48; gaps of 8, 16 and 24.
namespace QudaPlatform::Kit {

using namespace Engine::Ui;

/// A `Text` in a style of the type scale. It wraps, and lets touches pass. Outside a row or column give it a size.
Node Label(std::string name, const Typography::TextStyle& style = Typography::BodyMD,
           Color color = Colors::Text::Default, Align alignment = Align::Center);
/// The same with a text to start with.
Node Label(std::string name, std::string text, const Typography::TextStyle& style, Color color = Colors::Text::Default,
           Align alignment = Align::Center);

/// An `Image` that lets touches pass.
Node Icon(std::string name, Types::Icon icon, float size = Morvik::Size::Xs2, Color color = Colors::Icon::Default);
/// For an icon that changes.
Ref<Sprite> IconSprite(Types::Icon icon);

/// A flat `StylizedPanel`, which takes touches. `BorderRadius::Round` makes a pill or a disc.
Node Panel(std::string name, Color color = Colors::Layer::Default, BorderRadius radius = BorderRadius::Sm);
/// A `StylizedPanel` that floats on a soft shadow.
Node Card(std::string name, Color color = Colors::Layer::Default, BorderRadius radius = BorderRadius::Lg);
/// An `OutlinePanel` over its whole parent, which lets touches pass.
Node Outline(std::string name, Color color, float cornerRadius, float width = Morvik::Border::Width::Medium);

/// A `ConfigurableButton`, yellow and elevated by default. It sizes itself; to give it a width, clear `fitMinWidth`.
Node ActionButton(std::string name, const ButtonOptions& options = {});
/// A circular `ConfigurableButton` with an icon, one size larger on tablets.
Node RoundButton(std::string name, Types::Icon icon, Types::ColorStyle style = Types::ColorStyle::Secondary,
                 Types::Size size = Types::Size::Small);

/// A `LinearGradientBackground` over its whole parent.
Node Backdrop(std::string name, Color top, Color bottom);
/// An `Image` that darkens its whole parent and keeps touches from what lies behind it.
Node Dimmer(std::string name = "Dimmer");
/// Its parent without the screen's margins, cut-outs and system bars. The parent must cover the screen.
Node SafeArea(std::string name = "SafeArea");
/// An overlay on which one unit is one point, for views that stand outside an experience's canvas.
Node RootCanvas(std::string name = "Canvas");

/// The value for this kind of device: `Size(ByDevice(48, 64))`.
float ByDevice(float phone, float tablet);

} // namespace QudaPlatform::Kit
