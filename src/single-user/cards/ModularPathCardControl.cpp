/*
 * Runs a card that holds a card for each path of a sub-model, and keeps its lock and its collapsed
 * run in step with their progress. Construct creates the inner cards; OnShow then colours the
 * tray, applies the lock state and lets a tap on the collapsed cards expand them. After that,
 * events passing through Notify and the reset calls drive the changes. Two flags, for the reset
 * mode and for falling confetti, make CollapseCards refuse, so they have to be cleared before it
 * is called.
 */
#include "single-user/cards/ModularPathCardControl.h"

#include "framework/agents/AgentFactory.h"

namespace QudaPlatform {
namespace {

const AgentKind<IModularPathCardControl, ModularPathCardCreateOptions> KIND([](AgentFactory& factory, auto& request) {
    auto* view = factory.View<ModularPathCardPresentation>(request);
    const auto data = Make<ModularPathCardAbstraction>(request.Options);
    return Make<ModularPathCardControl>(view, data, request.Parent, factory.AudioManager);
});

} // namespace

std::string ModularPathCardAbstraction::GetPathVideoAssetBundleURL() const {
    return Options.SubModelInfo ? Options.SubModelInfo->AssemblyPathVideoUrl : "";
}

Ref<TextureAsset> ModularPathCardAbstraction::GetVideoCoverAsset() const {
    return Options.SubModelInfo ? Options.SubModelInfo->AssemblyPathVideoCoverAsset : nullptr;
}

Ref<Texture2D> ModularPathCardAbstraction::GetCoverImageForPath(const MekLib::SubBuild* path) const {
    return _covers->GetCoverImageForPath(Options.SubModelInfo, path);
}

void ModularPathCardControl::Construct() {
    PathCardControl::Construct();
    SetupPathCards();
}

void ModularPathCardControl::SetupPathCards() {
    // Goes from the last path to the first, because both the view and the list take new cards at
    // the front. A modular card at index 4 with three paths creates cards 7, 6 and 5, and ends
    // with them listed as 5, 6 and 7.
    for (int position = Count(Abstraction->ModularPaths); position > 0; --position) {
        PathCardCreateOptions options{Abstraction->Options};
        options.SubBuild = Abstraction->ModularPaths[position - 1];
        options.Name = options.SubBuild->Name.value_or("");
        options.CoverTexture = Abstraction->GetCoverImageForPath(options.SubBuild);
        options.CardIndex = GetCardIndex() + position;

        ModularPathSubCard* subCard = Presentation->AddModularSubCard(options.Name, options.CardIndex);
        const auto card =
            CreateChild<IPathCardControl>(options, SortOrderArgument::NoOverride(), subCard->GetRectTransform());
        _innerCards.insert(_innerCards.begin(), {card, subCard});
        // Needs the child card in place, since it takes its measurements.
        subCard->Configure();
    }
}

void ModularPathCardControl::OnShow() {
    const FranchiseData& theme = *Abstraction->Options.FranchiseData;
    Presentation->SetBackgroundColor(theme.AssemblyPathBackgroundColor());
    Presentation->SetBackgroundOutlineColor(theme.AssemblyPathOutlineColor());
    UpdateLockState();
    Presentation->CollapsedCardsClicked += Bind(this, [this] { ExpandCards(false); });
}

void ModularPathCardControl::UpdateLockState() {
    PathProgressSettings& root = Abstraction->RootPath();
    root.unlocked = IsUnlocked();
    // Locking is applied each time, unlocking only once: the flag set below skips it until the
    // card has been locked again.
    if (!root.unlocked || !root.playedUnlockAnimation) SetLockedState(!root.unlocked);
    root.playedUnlockAnimation = root.unlocked;
    Store().Save();
}

void ModularPathCardControl::CollapseCards(bool immediate) {
    if (_isResetting || _isShowingParticles) return;
    _isExpanded = false;
    bool hasCollapsed = false;
    for (const auto& [card, subCard] : _innerCards) {
        // Only the leading run collapses: with paths 1, 2 and 4 completed, 1 and 2 shrink and 4
        // stays open.
        if (!card->IsCompleted()) break;
        // A completed animation that has started must finish first; the end of the confetti brings
        // another try through Notify.
        if (card->StartedPlayCompletedAnimation() && !card->Abstraction->GetHasFinishedCompletedAnimation()) return;
        if (subCard->GetIsCollapsed()) continue;
        subCard->Collapse(immediate);
        hasCollapsed = true;
    }
    if (hasCollapsed) CardsCollapsed();
}

void ModularPathCardControl::ExpandCards(bool immediate) {
    _isExpanded = true;
    // Collected before the loop, because Expand clears the flag that the filter reads.
    const auto collapsed = Filter(_innerCards, [](const InnerCard& inner) { return inner.SubCard->GetIsCollapsed(); });
    for (const InnerCard& inner : collapsed) inner.SubCard->Expand(immediate);
    if (!collapsed.empty()) CardsExpanded();
}

void ModularPathCardControl::CardClicked() {
    ModularCardClickedEventArgument click;
    click.SubModelInfo = GetSubModel();
    click.PathName = GetName();
    click.CardIndex = GetCardIndex();
    Notify(click);
    PathCardControl::CardClicked();
}

void ModularPathCardControl::Choose() {
    Store().SetLastEnteredSubModel(GetSubModel());
    // Clears the path entered before, as this card has no sub-build of its own to put there.
    Store().SetLastEnteredPath(nullptr);
    Store().Save();
}

void ModularPathCardControl::Notify(EventArgument& event) {
    if (event.Is<PathCompletedEventArgument>()) {
        CollapseCards(false);
        UpdateLockState();
    } else if (event.Is<CardClickedEventArgument>()) {
        _isResetting = _isShowingParticles = false;
    } else if (const auto* particles = event.As<CardParticleCameraEventArgument>()) {
        // Only the change from showing to not showing collapses the cards; a repeated off does
        // nothing here. The flag is updated first, or CollapseCards would refuse.
        const bool wereShowing = std::exchange(_isShowingParticles, particles->EnableParticleCamera);
        if (wereShowing && !_isShowingParticles) CollapseCards(false);
    }
    PathCardControl::Notify(event);
}

void ModularPathCardControl::ShowResetToggleButton() {
    PathCardControl::ShowResetToggleButton();
    _isResetting = true;
    ExpandCards(false);
}

void ModularPathCardControl::HideResetToggleButton() {
    PathCardControl::HideResetToggleButton();
    _isResetting = false;
    CollapseCards(false);
    UpdateLockState();
}

void ModularPathCardControl::ResetProgress(bool noResetAnimation) {
    PathCardControl::ResetProgress(noResetAnimation);
    _isResetting = false;
    ExpandCards(false);
    UpdateLockState();
}

} // namespace QudaPlatform
