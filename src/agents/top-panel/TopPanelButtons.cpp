/*
 * Defines button templates, each pairing a path with a function that builds the button. The path
 * is the link to the panel, which puts "TopPanelButtons/" before an element's ButtonName:
 * "BackButton" finds the first one here. Changing a path therefore breaks the callers that use the
 * old name, and the compiler will not tell.
 */
#include "ui-kit/Kit.h"
#include "ui-kit/button/ButtonVariants.h"

// The buttons that the path chooser asks for by name.
namespace QudaPlatform {
namespace {

using Types::ColorStyle;
using Types::Icon;

// Starts from the icon variant and overrides only style and padding. The caption is not set here:
// the panel writes the element's Text onto the button after instantiating it, so one template can
// serve different texts.
Ui::Node Captioned(Icon icon, ColorStyle style) {
    ButtonOptions options = ButtonVariants::WithIcon(icon);
    options.style = style;
    options.hasPadding = true;
    return Kit::ActionButton("Button", options);
}

using ButtonTemplate = Ui::ViewTemplate<ConfigurableButton>;

const ButtonTemplate BACK{"TopPanelButtons/BackButton",
                          [] { return Kit::ActionButton("Button", ButtonVariants::BackButton()); }};
const ButtonTemplate ELEMENT_LIST{"TopPanelButtons/ElementListButton", [] {
                                      return Kit::ActionButton("Button", ButtonVariants::WithIcon(Icon::ElementList));
                                  }};
const ButtonTemplate SETTINGS{"TopPanelButtons/CYPSettingsButton",
                              [] { return Kit::ActionButton("Button", ButtonVariants::WithIcon(Icon::Gear)); }};
const ButtonTemplate RESET{"TopPanelButtons/CYPResetProgressButton",
                           [] { return Captioned(Icon::StartOver, ColorStyle::TonalOnDark); }};
const ButtonTemplate RESET_SELECTED{"TopPanelButtons/CYPResetSelectedProgressButton",
                                    [] { return Captioned(Icon::Checkmark, ColorStyle::Primary); }};
const ButtonTemplate RESET_ALL{"TopPanelButtons/CYPResetAllProgressButton",
                               [] { return Captioned(Icon::Trash, ColorStyle::Emphasis); }};
const ButtonTemplate SPEED_BUILDING{"TopPanelButtons/SpeedBuildingTopPanelButton",
                                    [] { return Captioned(Icon::Hourglass, ColorStyle::Accent); }};

} // namespace

} // namespace QudaPlatform
