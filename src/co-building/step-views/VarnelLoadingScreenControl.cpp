// The co-building loading screen: the product's box on the theme's colour, an indicator that moves while the screen
// shows, and a back button that cancels the load.

#include "co-building/step-views/IVarnelLoadingScreenControl.h"
#include "co-building/ui/VNProgressBar.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "engine/graphics/Sprite.h"
#include "engine/ui/Image.h"
#include "services/events/PlatformEvents.h"
#include "ui-kit/Kit.h"
#include "ui-kit/button/ConfigurableButton.h"

namespace QudaPlatform::CoBuilding {
namespace {

// The view only displays and reports: the control below sets its image and colour, and a press of
// the back button leaves as BackButtonClicked, with no change to the screen itself.
class VarnelLoadingScreenPresentation final : public Presentation {
public:
    static Ui::Node Template() {
        using namespace Kit;
        using Self = VarnelLoadingScreenPresentation;
        // clang-format off
        return Node().Screen().CatchTouches().Children({
            Box("Background", Colors::Purple1200).Stretch().Into(&Self::_backgroundImage),
            SafeArea().Children({
                RoundButton("BackButton", Types::Icon::ArrowLeft).At(Align::TopLeft, {16, -16})
                    .Into(&Self::_backButton),
                Node("Middle").At(Align::Center).Column({.Spacing = 32, .ControlWidth = false, .ControlHeight = false})
                    .Fit().Children({
                    Kit::Picture("BoxImage").Size(320, 240).Into(&Self::_boxImage),
                    VNProgressBar::Template().Into(&Self::_progressBar),
                }),
            }),
        });
        // clang-format on
    }

    Event<> BackButtonClicked;

    // Uses the whole texture as the sprite, with its pivot in the middle. The aspect is preserved
    // inside the 320 by 240 picture, so a 640 by 640 texture shows at 240 by 240. A null texture
    // clears the picture.
    void SetBoxImage(Texture* texture) {
        _boxImage->SetPreserveAspect(true);
        _boxImage->SetSprite(texture ? Make<Sprite>(Ref<Texture>(texture),
                                                    Rect{0, 0, static_cast<float>(texture->Width()),
                                                         static_cast<float>(texture->Height())},
                                                    Vector2::Half)
                                     : nullptr);
    }
    void SetColor(Color color) {
        if (_backgroundImage) _backgroundImage->SetColor(color);
    }

    // Switches the object on and resets the indicator before the base class takes over, so the
    // screen is already active when `onComplete` can run.
    void Show(Action<> onComplete) override {
        ShowImmediate();
        Presentation::Show(std::move(onComplete));
    }
    // The object is inactive and the indicator stopped before the base class receives
    // `onComplete`.
    void Hide(Action<> onComplete) override {
        HideImmediate();
        Presentation::Hide(std::move(onComplete));
    }
    // Shared with Show, so that either way of showing starts the indicator from its reset state.
    void ShowImmediate() override {
        GetSceneObject()->SetActive(true);
        _progressBar->Reset();
    }
    void HideImmediate() override {
        GetSceneObject()->SetActive(false);
        _progressBar->Stop();
    }

    VNProgressBar* ProgressBar() const { return _progressBar; }
    Image* BoxImage() const { return _boxImage; }

protected:
    void OnCreate() override {
        Presentation::OnCreate();
        // Subscribed once, at creation, so showing and hiding the screen repeatedly does not add
        // further handlers.
        _backButton->OnClick += Bind(this, [this] {
            if (BackButtonClicked.HasSubscribers()) BackButtonClicked();
        });
    }

private:
    Handle<VNProgressBar> _progressBar;
    Handle<Image> _boxImage;
    Handle<ConfigurableButton> _backButton;
    /// May be absent.
    Handle<Image> _backgroundImage;
};

class VarnelLoadingScreenControl final : public Control<VarnelLoadingScreenPresentation, Abstraction>,
                                         public virtual IVarnelLoadingScreenControl {
public:
    using Control::Control;

    void SetBoxImage(Texture* texture) override { Presentation->SetBoxImage(texture); }
    void SetColor(Color color) override { Presentation->SetColor(color); }

    void Show(Action<> onComplete) override { Presentation->Show(std::move(onComplete)); }
    void Hide(Action<> onComplete) override { Presentation->Hide(std::move(onComplete)); }
    // The immediate forms call back before the screen changes.
    void ShowImmediate(Action<> onComplete) override {
        // Here the callback still finds the object in its former state, unlike in Show; code that
        // needs the screen to be up cannot rely on this callback.
        if (onComplete) onComplete();
        Presentation->ShowImmediate();
    }
    void HideImmediate(Action<> onComplete) override {
        if (onComplete) onComplete();
        Presentation->HideImmediate();
    }

protected:
    void Construct() override {
        Control::Construct();
        // Follows the base class's construction, and is the link between the back button and the
        // parent: without it a press would reach nobody from here.
        Presentation->BackButtonClicked += Bind(this, &VarnelLoadingScreenControl::OnBackButtonClicked);
    }

private:
    // A press only sends this argument upwards; the control neither hides the screen nor stops the
    // load here.
    void OnBackButtonClicked() { RaiseToParent(LoadingScreenBackButtonClickedEventArgument{}); }
};

const Ui::ViewTemplate<VarnelLoadingScreenPresentation> TEMPLATE{"Presentations/CoBuilding/LoadingScreen"};

const AgentKind<IVarnelLoadingScreenControl, void, VarnelAgentFactory> KIND([](VarnelAgentFactory& factory,
                                                                               auto& request) {
    // The view comes first because the control is built around it; the request's parent is passed
    // on so that the control has somewhere to raise the back-button argument.
    auto* view = factory.View<VarnelLoadingScreenPresentation>(request);
    return Make<VarnelLoadingScreenControl>(view, Make<Abstraction>(), request.Parent);
});

} // namespace
} // namespace QudaPlatform::CoBuilding
