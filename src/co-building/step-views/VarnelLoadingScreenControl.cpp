// The plain co-building loading screen: a coloured cover with the product's box, and no progress of its own, since
// the host shows that. The full screen, with its bar and back button, takes its place.

#include "co-building/experience/VarnelAgentFactory.h"
#include "co-building/step-views/IVarnelLoadingScreenControl.h"
#include "engine/ui/Image.h"
#include "framework/agents/ShowHideControl.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform::CoBuilding {
namespace {

class VarnelLoadingScreenPresentation final : public Presentation {
public:
    static Ui::Node Template() {
        using namespace Kit;
        using Self = VarnelLoadingScreenPresentation;
        return Node().Screen().CatchTouches().Children({
            Box("Cover", Colors::Purple1200).Stretch().Into(&Self::_cover),
            RawPicture("Box").Size(320, 240).Aspect(4.0f / 3).Inactive().Into(&Self::_box),
        });
    }

    void SetBoxImage(Texture* texture) {
        _box->SetTexture(texture);
        _box->GetSceneObject()->SetActive(texture);
    }
    void SetColor(Color color) { _cover->SetColor(color); }

    void Show(Action<> onComplete) override {
        ShowImmediate();
        onComplete();
    }
    void Hide(Action<> onComplete) override {
        HideImmediate();
        onComplete();
    }
    void ShowImmediate() override { GetSceneObject()->SetActive(true); }
    void HideImmediate() override { GetSceneObject()->SetActive(false); }

private:
    Handle<Image> _cover;
    Handle<RawImage> _box;
};

class VarnelLoadingScreenControl final : public ShowHideControl<VarnelLoadingScreenPresentation, Abstraction>,
                                         public virtual IVarnelLoadingScreenControl {
public:
    using ShowHideControl::ShowHideControl;

    void SetBoxImage(Texture* texture) override { Presentation->SetBoxImage(texture); }
    void SetColor(Color color) override { Presentation->SetColor(color); }
};

const Ui::ViewTemplate<VarnelLoadingScreenPresentation> TEMPLATE{"Presentations/CoBuilding/LoadingScreen"};

const AgentKind<IVarnelLoadingScreenControl, void, VarnelAgentFactory> KIND([](VarnelAgentFactory& factory,
                                                                               auto& request) {
    auto* view = factory.View<VarnelLoadingScreenPresentation>(request);
    return Make<VarnelLoadingScreenControl>(view, Make<Abstraction>(), request.Parent);
});

} // namespace
} // namespace QudaPlatform::CoBuilding
