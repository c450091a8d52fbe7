// The plain snackbar: the message on a pill at the top for a few seconds, without an icon or a slide. The full one
// takes its place.

#include "co-building/experience/VarnelAgentFactory.h"
#include "co-building/photo/ISnackbarControl.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform::CoBuilding {
namespace {

// The view holds a single pill, which starts inactive and is reused for each message: a new one
// replaces the text on show, and nothing is queued.
class SnackbarPresentation final : public Presentation {
public:
    static constexpr float SHOWN_SECONDS = 3;

    static Ui::Node Template() {
        using namespace Kit;
        using Self = SnackbarPresentation;
        // The root spans the screen, so it lets touches through to what lies beneath.
        return Node().Screen().PassTouches().Children({
            Panel("Pill", Colors::Layer::Varnel::Strong, BorderRadius::Round)
                .At(Align::Top, {0, -24})
                .Size(480, 56)
                .Inactive()
                .Into(&Self::_pill)
                .Children({Label("Message", Typography::BodyMD, Colors::Text::Varnel::Default)
                               .Stretch({16, 8, 16, 8})
                               .Into(&Self::_message)}),
        });
    }

    void Present(const std::string& message) {
        _message->SetText(message);
        _pill->SetActive(true);
        // The earlier countdown is stopped first, or it would hide the new message too soon: with
        // a second message 2 seconds after the first, the pill goes at 5 seconds, not at 3.
        _hide.Kill();
        _hide = Tweens::DelayedCall(this, SHOWN_SECONDS, Bind(this, [this] { _pill->SetActive(false); }));
    }

private:
    Handle<SceneObject> _pill;
    Handle<Text> _message;
    Tween _hide;
};

class SnackbarControl final : public Control<SnackbarPresentation, Abstraction>, public virtual ISnackbarControl {
public:
    using Control::Control;

    // Only the message is used; the second string and the flag have no effect here.
    void ShowNotification(const std::string& message, const std::string&, bool) override {
        Presentation->Present(message);
    }
};

const Ui::ViewTemplate<SnackbarPresentation> TEMPLATE{"Presentations/CoBuilding/Snackbar"};

// The control gets its view from the factory and a plain Abstraction, as it keeps no state besides
// the view's.
const AgentKind<ISnackbarControl, CreateSnackbarOptions, VarnelAgentFactory> KIND([](VarnelAgentFactory& factory,
                                                                                     auto& request) {
    auto* view = factory.View<SnackbarPresentation>(request);
    return Make<SnackbarControl>(view, Make<Abstraction>(), request.Parent);
});

} // namespace
} // namespace QudaPlatform::CoBuilding
