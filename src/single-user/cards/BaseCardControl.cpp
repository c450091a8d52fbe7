/*
 * Joins a card's data to its view: cover and theme go to the view, while clicks and particle
 * toggles come back and leave as events.
 */
#include "single-user/cards/BaseCardControl.h"

namespace QudaPlatform {

std::string BaseCardAbstraction::GetPresentationName() const {
    // Without a submodel id the name stands alone; with id "12", submodel "Car" and name "Left" it
    // becomes "12_Car_Left".
    if (Options.SubmodelVxId().empty()) return Options.Name;
    return Options.SubmodelVxId() + "_" + Options.GetSubModelName() + "_" + Options.Name;
}

void BaseCardControl::Construct() {
    Control::Construct();
    Presentation->CardClicked += Bind(this, &BaseCardControl::CardClicked);
    Presentation->AnimationParticleToggle +=
        Bind(this, [this](bool enable) { Raise(CardParticleCameraEventArgument(enable)); });
    Show();
    Presentation->ApplyFranchiseData(*Abstraction->Options.FranchiseData);
}

void BaseCardControl::Hide() {
    Abstraction->ReleaseCoverTexture();
    // The view's sprite would keep the texture alive.
    Show();
}

void BaseCardControl::SendCardClickedNotification(MekLib::SubBuild* path) {
    CardClickedEventArgument click;
    click.SubModelInfo = GetSubModel();
    click.SubBuild = path;
    click.PathName = GetName();
    click.CardIndex = GetCardIndex();
    if (path) click.PathId = path->PersistentId;
    // Comes last because a handler may dispose the card, after which its members must not be
    // touched.
    Notify(click);
}

} // namespace QudaPlatform
