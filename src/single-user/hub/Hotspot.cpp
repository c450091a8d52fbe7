/*
 * Builds the round hotspot as a card with one face per style stacked on it, where a face is a
 * button of its own and starts inactive. SetStyle runs DisableAllStyles first and then Use, which
 * activates the chosen face, tints the panel behind it and publishes the face's button as Button.
 * Code that wants the clickable button must therefore read Button after SetStyle, and read it
 * again when the style changes.
 */
#include "single-user/hub/Hotspot.h"

#include "engine/ui/sprites/SpriteBuilder.h"
#include "ui-kit/Kit.h"
#include "ui-kit/effects/StylizedPanel.h"

#include <algorithm>

namespace QudaPlatform {
namespace {

// The face and whatever lies over it are inset by this much, so the panel's colour shows as a ring
// around them.
constexpr float RIM = 4;

/// The face of one style: a disc inside the panel's rim, with an icon. All of the hotspot takes its touches.
Ui::Node Style(std::string name, Color face, Types::Icon icon, Color iconColor, Ui::Node over = Ui::Node("Plain")) {
    using namespace Kit;
    return Node(std::move(name))
        .Stretch()
        .CatchTouches()
        .With<Button>()
        .Inactive()
        .Children({
            Picture("Face", Sprites::Circle(), face).Stretch(RIM),
            std::move(over.Stretch(RIM)),
            Icon("Icon", icon, Hotspot::Diameter() * 0.44f, iconColor),
        });
}

} // namespace

float Hotspot::Diameter() { return Kit::ByDevice(52, 64); }

Ui::Node Hotspot::Template(std::string name) {
    using namespace Kit;
    using Types::Icon;
    // Handed over as the layer between face and icon of the in-progress style alone; the other
    // styles get an empty node there. Its fill starts at the top and is set by SetStyle.
    Node radial = Picture("Radial", Sprites::Ring(0.26f), Colors::Green500)
                      .With([](Image& image) { image.SetFill(FillMethod::Radial, FillOrigin::Top); })
                      .Into(&Hotspot::_progressRadial);
    return Card(std::move(name), Color::White, BorderRadius::Round)
        .Size(Diameter())
        .At(Align::BottomLeft)
        .Pivot({0.5f, 0.5f})
        .With<Hotspot>()
        .Into(&Hotspot::_stylizedPanel)
        .Children({
            Style("Enabled", Colors::Yellow400, Icon::HappyBrick, Colors::Icon::Default).Into(&Hotspot::_enabledStyle),
            Style("InProgress", Color::White, Icon::HappyBrick, Colors::Icon::Default, std::move(radial))
                .Into(&Hotspot::_inProgressStyle),
            Style("Completed", Colors::Green500, Icon::Checkmark, Color::White).Into(&Hotspot::_completedStyle),
            Style("Locked", Color::Clear, Icon::Lock, Color::White).Into(&Hotspot::_lockedStyle),
            Style("Assembly", Colors::Blue600, Icon::Wrench, Color::White).Into(&Hotspot::_assemblyStyle),
        });
}

void Hotspot::SetStyle(HotspotStyle style, float progressFill) {
    DisableAllStyles();
    switch (style) {
    case HotspotStyle::enabled: return Use(_enabledStyle, Color::White);
    case HotspotStyle::completed: return Use(_completedStyle, Color::White);
    case HotspotStyle::locked: return Use(_lockedStyle, Color::Black);
    case HotspotStyle::assembly: return Use(_assemblyStyle, Color::White);
    case HotspotStyle::inProgress:
        // The fill matters to this style only. A progress of 0.01 is drawn as 0.035, while 0.5 is
        // drawn as it is.
        _progressRadial->SetFillAmount(std::max(progressFill, MINIMUM_PROGRESS_FILL));
        return Use(_inProgressStyle, Color::FromHex(0xEDEDED));
    }
}

void Hotspot::DisableAllStyles() {
    for (Engine::Button* style : {_enabledStyle, _completedStyle, _inProgressStyle, _lockedStyle})
        style->GetSceneObject()->SetActive(false);
}

void Hotspot::Use(Engine::Button* style, Color panelColor) {
    style->GetSceneObject()->SetActive(true);
    _stylizedPanel->SetPrimaryColor(panelColor);
    Button = style;
}

} // namespace QudaPlatform
