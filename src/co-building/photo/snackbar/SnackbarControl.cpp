/*
 * Passes requests for a message on to the bar's view and registers how the snackbar agent is
 * built. The control keeps no state: messages and visibility calls go straight to the
 * presentation, which does the sliding and timing. The factory at the end makes the view first,
 * since the control is constructed around it.
 */
#include "co-building/photo/snackbar/ISnackbarControl.h"
#include "co-building/photo/snackbar/SnackbarPresentation.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"

namespace QudaPlatform::CoBuilding {
namespace {

class SnackbarAbstraction final : public Abstraction {
public:
    explicit SnackbarAbstraction(CreateSnackbarOptions options) : _options(options) {}

private:
    [[maybe_unused]] CreateSnackbarOptions _options;
};

/// Shows what any agent asks the experience to tell the builder.
class SnackbarControl final : public Control<ISnackbarPresentation, SnackbarAbstraction>,
                              public virtual ISnackbarControl {
public:
    using Control::Control;

    void ShowNotification(const std::string& message, const std::string& iconId, bool instant) override {
        Presentation->ShowNotification(message, iconId, instant);
    }
    void HideNotification(bool instant) override { Presentation->HideNotification(instant); }

    // Show and Hide switch the whole view, not a message, and leave the view's own record of a
    // showing message as it is.
    void Show(Action<> onComplete) override { Presentation->Show(std::move(onComplete)); }
    void Hide(Action<> onComplete) override { Presentation->Hide(std::move(onComplete)); }
    void ShowImmediate(Action<>) override { Presentation->ShowImmediate(); }
    void HideImmediate(Action<>) override { Presentation->HideImmediate(); }

protected:
    // The view stays on; the bar's container comes and goes with each message.
    void Construct() override {
        Control::Construct();
        // The base class runs its own construction first. The empty callback is allowed because
        // the presentation tests it before calling.
        Presentation->Show({});
    }
};

const AgentKind<ISnackbarControl, CreateSnackbarOptions, VarnelAgentFactory> KIND([](VarnelAgentFactory& factory,
                                                                                     auto& request) {
    auto* view = factory.View<SnackbarPresentation>(request);
    return Make<SnackbarControl>(view, Make<SnackbarAbstraction>(request.Options), request.Parent);
});

} // namespace
} // namespace QudaPlatform::CoBuilding
