/*
 * Builds the templates of the cross, sound and music buttons, and drives the two kinds of toggle.
 * A click calls `Flip`, which goes through `SetState` to redraw the picture and then raise
 * `OnToggle`; with `notify` false the picture changes and nobody is told. The sound toggle redraws
 * the icon of its design-system button, the music toggle the texture of its raw image.
 */
#include "agents/top-panel/TopPanelToggleButton.h"

#include "engine/ui/widgets/Selectable.h"
#include "ui-kit/Kit.h"
#include "ui-kit/button/ButtonVariants.h"

namespace QudaPlatform {
namespace {

/// It takes the place of the button that opened the panel, as large as that one, and hides it under a solid face.
Ui::Node CrossButton() {
    ButtonOptions options = ButtonVariants::CloseButton();
    options.style = Types::ColorStyle::Secondary;
    return Kit::ActionButton("CrossButton", options);
}

Ui::Node SoundToggle() {
    return Kit::ActionButton("SoundToggle", ButtonVariants::WithIcon(Types::Icon::VolumeHigh))
        .Set(&TopPanelMorvikToggleButton::onStateImage, Kit::IconSprite(Types::Icon::VolumeHigh))
        .Set(&TopPanelMorvikToggleButton::offStateImage, Kit::IconSprite(Types::Icon::VolumeSlash));
}

Ui::Node MusicToggle() {
    // The node brings neither image nor button: `OnCreate` adds both.
    return Ui::Node("MusicToggle")
        .Size(48)
        .Set(&TopPanelLegacyToggleButton::onStateImage, Kit::IconSprite(Types::Icon::MusicNote)->Texture)
        .Set(&TopPanelLegacyToggleButton::offStateImage, Kit::IconSprite(Types::Icon::MusicNoteSlash)->Texture);
}

const Ui::ViewTemplate<ConfigurableButton> CROSS_BUTTON{"TopPanelButtons/CrossButton", CrossButton};
const Ui::ViewTemplate<TopPanelMorvikToggleButton> SOUND_TOGGLE{"TopPanelButtons/SoundToggle", SoundToggle};
const Ui::ViewTemplate<TopPanelLegacyToggleButton> MUSIC_TOGGLE{"TopPanelButtons/MusicToggle", MusicToggle};

} // namespace

// The state is stored and drawn before `OnToggle`, so a listener may call `SetState` again and its
// value stays. A toggle starts as true, so a first click with nothing set before reports false.
void TopPanelToggleButton::SetState(bool state, bool notify) {
    _toggled = state;
    RefreshVisuals(state);
    if (notify) OnToggle(state);
}

void TopPanelMorvikToggleButton::OnCreate() {
    // The button has to be on the object already; unlike the legacy kind, this one adds nothing.
    RequireComponent<MorvikButton>()->OnClick += Bind(this, [this] { Flip(); });
}

void TopPanelMorvikToggleButton::RefreshVisuals(bool toggled) {
    RequireComponent<MorvikButton>()->SetIcon(toggled ? onStateImage : offStateImage, Color::White);
}

void TopPanelLegacyToggleButton::OnCreate() {
    auto* button = GetSceneObject()->GetOrAddComponent<Button>();
    button->TargetGraphic = GetSceneObject()->GetOrAddComponent<RawImage>();
    button->OnClick += Bind(this, [this] { Flip(); });
}

void TopPanelLegacyToggleButton::RefreshVisuals(bool toggled) {
    GetSceneObject()->GetOrAddComponent<RawImage>()->SetTexture(toggled ? onStateImage : offStateImage);
}

} // namespace QudaPlatform
