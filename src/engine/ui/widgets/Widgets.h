#pragma once

#include "engine/ui/ViewBuilder.h"
#include "engine/ui/widgets/InputField.h"
#include "engine/ui/widgets/ScrollView.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/ui/widgets/Toggle.h"

/// Widgets for views. A button or a toggle is any node that takes touches, `.With<Button>()`. A slider is
///
///     Box("Slider", grey).With<Slider>().Children({
///         Box("Fill", blue).Stretch().Into(&Slider::FillRect),
///         Box("Handle", white).Size(32, 0).Into(&Slider::HandleRect), // as high as the track, plus this height
///     })
namespace Engine::Ui {

/// A clipped `ScrollView` along one axis. The content starts at the left or top, spans the other axis, and needs a
/// length of its own: `ScrollArea("Cards", Axis::Horizontal, Node("Content").Row().FitWidth())`.
Node ScrollArea(std::string name, Axis axis, Node content);

/// An `InputField` on a box, with its text and placeholder on one line inside a clipped area:
/// `TextBox("Search", "Search by name", {.FontSize = 14, .Alignment = Align::Left}).Size(300, 40)`.
Node TextBox(std::string name, std::string placeholder, TextFormat format = {.Alignment = Align::Left},
             Color background = Color::White, Color textColor = Color::Black);

/// A `Scrollbar` with its track and its handle. Hand it to a scroll view with
/// `Into(&ScrollView::SetVerticalScrollbar)`.
Node ScrollTrack(std::string name, Axis axis, Color trackColor, Color handleColor, float cornerRadius = 0);

} // namespace Engine::Ui
