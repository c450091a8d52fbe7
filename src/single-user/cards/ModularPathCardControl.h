#pragma once

#include "single-user/cards/CoverImageHandler.h"
#include "single-user/cards/ModularPathCardPresentation.h"
#include "single-user/cards/PathCardControl.h"

namespace QudaPlatform {

/// It names no sub-build of its own.
struct ModularPathCardCreateOptions : PathCardCreateOptions {
    /// In building order.
    std::vector<MekLib::SubBuild*> ModularPaths;
    Ref<QudaPlatform::CoverImageHandler> CoverImageHandler;
};

/// The paths of a modular card, and the video of their assembly.
class ModularPathCardAbstraction final : public PathCardAbstraction {
public:
    explicit ModularPathCardAbstraction(const ModularPathCardCreateOptions& options)
        : PathCardAbstraction(options), ModularPaths(options.ModularPaths), _covers(options.CoverImageHandler) {}

    const std::vector<MekLib::SubBuild*> ModularPaths;

    std::string GetPathVideoAssetBundleURL() const override;
    Ref<TextureAsset> GetVideoCoverAsset() const override;
    Ref<Texture2D> GetCoverImageForPath(const MekLib::SubBuild* path) const;
    /// The card's own record.
    PathProgressSettings& RootPath() const { return *_pathProgress; }

private:
    Ref<CoverImageHandler> _covers;
};

/// One card for a sub-model with all its paths inside. It opens when they are all built, and the leading run of
/// completed paths collapses to slivers.
class ModularPathCardControl final : public PathCardControl {
public:
    ModularPathCardControl(ModularPathCardPresentation* presentation, ModularPathCardAbstraction* abstraction,
                           IMediator* parent, IAudioManager* audioManager)
        : PathCardControl(presentation, abstraction, parent, audioManager),
          Presentation(presentation),
          Abstraction(abstraction) {}

    const Ref<ModularPathCardPresentation> Presentation;
    const Ref<ModularPathCardAbstraction> Abstraction;
    /// Only when at least one card has changed.
    Event<> CardsCollapsed;
    Event<> CardsExpanded;

    /// Call it once, after creation.
    void OnShow();
    /// The inner cards, in building order.
    std::vector<Ref<PathCardControl>> GetBaseCards() const { return Map(_innerCards, &InnerCard::Card); }
    /// Refused in the reset mode, and while confetti falls.
    void CollapseCards(bool immediate);
    void ExpandCards(bool immediate);
    bool GetIsExpanded() const { return _isExpanded; }
    RectTransform* GetCardContainer() const { return Presentation->GetCardContainer(); }

    void Notify(EventArgument& event) override;
    bool IsUnlocked() const override { return Store().GetPathCompletionPercentage() == 1; }
    void ShowResetToggleButton() override;
    void HideResetToggleButton() override;
    void ResetProgress(bool noResetAnimation) override;

private:
    struct InnerCard {
        Ref<PathCardControl> Card;
        Handle<ModularPathSubCard> SubCard;
    };

    void Construct() override;
    void CardClicked() override;
    void Choose() override;
    bool HasProgressBar() const override { return false; }
    void SetupPathCards();
    void UpdateLockState();

    std::vector<InnerCard> _innerCards;
    bool _isResetting = false;
    bool _isShowingParticles = false;
    bool _isExpanded = true;
};

using IModularPathCardControl = ModularPathCardControl;

} // namespace QudaPlatform
