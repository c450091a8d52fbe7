/*
 * Renders two extra views of a step into textures and hands them to the presentation. The control
 * owns the textures and destroys them before it makes the next pair, on Hide and on disposal. The
 * presentation is told to drop its content first, so that it doesn't go on using a destroyed
 * texture.
 */
#include "agents/right-vs-wrong/RightVsWrongPresentation.h"

#include "directing/contracts/IRightVsWrongControl.h"
#include "engine/graphics/RenderTexture.h"
#include "framework/agents/AgentFactory.h"
#include "snapshots/ViewPicture.h"
#include "timeline/data/BiStep.h"
#include "timeline/data/ViewInfo.h"

namespace QudaPlatform {
namespace {

struct RightVsWrongAbstraction final : Abstraction, RightVsWrongOptions {
    explicit RightVsWrongAbstraction(RightVsWrongOptions options) : RightVsWrongOptions(std::move(options)) {}
};

/// Pictures a step's first extra view as the right way, and its second as the wrong way.
class RightVsWrongControl final : public Control<RightVsWrongPresentation, RightVsWrongAbstraction>,
                                  public virtual IRightVsWrongControl {
public:
    using Control::Control;

    void Show(BiStep* biStep, bool immediate, Action<> onComplete) override {
        // A step without both views still calls back, so the caller can go on; whatever was shown
        // before stays.
        if (!biStep->HasRightVsWrong() || biStep->ExtraViews.size() < 2) return onComplete();
        // The assignments below would otherwise replace the old textures without destroying them.
        DisposeDynamicContent();
        _rightPicture = GetImage(*biStep->ExtraViews[0]);
        _wrongPicture = GetImage(*biStep->ExtraViews[1]);
        // Follows the step's current view, not either of the two pictured.
        Abstraction->ExplosionsManager->SetExplosions(biStep->CurrentView);
        Abstraction->ExplosionsManager->ApplyExplosions(ExplosionMask::All);
        Presentation->Show(_rightPicture, _wrongPicture, immediate, std::move(onComplete));
    }

    void Hide() override {
        Presentation->Hide({});
        DisposeDynamicContent();
    }

private:
    void Construct() override {
        Control::Construct();
        Presentation->HideImmediate();
    }

    void OnDispose() override { DisposeDynamicContent(); }

    Ref<RenderTexture> GetImage(ViewInfo& view) const {
        return TakeViewPicture(*Abstraction->ImageService, view, Abstraction->ImageResolution,
                               !view.GhostableBricks.empty());
    }

    void DisposeDynamicContent() {
        // On disposal the view may be gone already, while the textures still have to be destroyed.
        if (Presentation.IsAlive()) Presentation->DisposeDynamicContent();
        // Each reference is emptied as its texture is destroyed, so a disposal after Hide finds
        // nothing left to destroy.
        for (Ref<RenderTexture>* picture : {&_rightPicture, &_wrongPicture})
            if (*picture) std::exchange(*picture, nullptr)->Destroy();
    }

    Ref<RenderTexture> _rightPicture;
    Ref<RenderTexture> _wrongPicture;
};

const AgentKind<IRightVsWrongControl, RightVsWrongOptions> KIND([](AgentFactory& factory, auto& request) {
    auto* view = factory.View<RightVsWrongPresentation>(request, true);
    return Make<RightVsWrongControl>(view, Make<RightVsWrongAbstraction>(request.Options), request.Parent);
});

} // namespace
} // namespace QudaPlatform
