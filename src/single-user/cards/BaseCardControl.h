#pragma once

#include "content/product/SkuInfo.h"
#include "framework/agents/Control.h"
#include "services/theming/FranchiseData.h"
#include "single-user/cards/BaseCardPresentation.h"
#include "single-user/progress/SkuProgressController.h"
#include "single-user/vocabulary/ModeEvents.h"

namespace QudaPlatform {

struct BaseCardCreateOptions {
    Ref<QudaPlatform::SkuInfo> SkuInfo;
    /// May be null.
    Ref<QudaPlatform::SubModelInfo> SubModelInfo;
    std::string Name;
    /// May be null. It is let go of, never destroyed, since a stand-in picture is shared.
    Ref<Texture2D> CoverTexture;
    int CardIndex = 0;
    Ref<ISkuProgressController> SkuProgressController;
    Ref<QudaPlatform::FranchiseData> FranchiseData;

    std::string SubmodelVxId() const { return SubModelInfo ? SubModelInfo->VxId : ""; }
    std::string GetSubModelName() const { return SubModelInfo ? SubModelInfo->Name : ""; }
};

/// A card wants the screen's confetti on, or off.
struct CardParticleCameraEventArgument : EventArgument {
    explicit CardParticleCameraEventArgument(bool enable) : EnableParticleCamera(enable) {}

    bool EnableParticleCamera;
};

/// What every card knows of the product, and its cover.
class BaseCardAbstraction : public Abstraction {
public:
    explicit BaseCardAbstraction(BaseCardCreateOptions options) : Options(std::move(options)) {}

    BaseCardCreateOptions Options;

    virtual Texture2D* GetCoverImage() const { return Options.CoverTexture; }
    void ReleaseCoverTexture() { Options.CoverTexture = nullptr; }
    /// For the card's scene object.
    virtual std::string GetPresentationName() const;
};

/// Shows a card's cover in the theme's colours. Each kind of card says what a tap does.
class BaseCardControl : public Control<BaseCardPresentation, BaseCardAbstraction> {
public:
    using Control::Control;

    void Show() { SetCoverImage(Abstraction->GetCoverImage()); }
    /// Releases the cover for good.
    void Hide();
    void SetCoverImage(Texture2D* texture) { Presentation->SetCoverImage(texture); }
    void SetAsFirstSibling() { Presentation->SetAsFirstSibling(); }

    const std::string& GetName() const { return Abstraction->Options.Name; }
    SubModelInfo* GetSubModel() const { return Abstraction->Options.SubModelInfo; }
    int GetCardIndex() const { return Abstraction->Options.CardIndex; }
    RectTransform* GetPresentationRect() const { return Presentation->GetRectTransform(); }

protected:
    void Construct() override;
    void OnDispose() override { Abstraction->ReleaseCoverTexture(); }
    virtual void CardClicked() = 0;

    /// Null when the card stands for no single path. The card may have been disposed by the time this returns.
    void SendCardClickedNotification(MekLib::SubBuild* path = nullptr);
    ISkuProgressController& Store() const { return *Abstraction->Options.SkuProgressController; }
};

using IBaseCardControl = BaseCardControl;

} // namespace QudaPlatform
