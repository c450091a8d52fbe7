/*
 * Passes a step's click connections to the view that draws their icons, after giving that view its
 * camera once at construction.
 */
#include "agents/click-icon/ClickIconPresentation.h"

#include "agents/click-icon/IClickIconControl.h"
#include "framework/agents/AgentFactory.h"

namespace QudaPlatform {
namespace {

// Inherits the options instead of holding them, so the control reads Abstraction->Camera directly.
struct ClickIconAbstraction final : Abstraction, ClickIconOptions {
    explicit ClickIconAbstraction(ClickIconOptions options) : ClickIconOptions(std::move(options)) {}
};

/// Gives the view its camera and the step's connections.
class ClickIconControl final : public Control<ClickIconPresentation, ClickIconAbstraction>,
                               public virtual IClickIconControl {
public:
    using Control::Control;

    void ShowClickIcon(const std::vector<ClickConnection>& clickConnections) override {
        Presentation->ShowClickIcon(clickConnections);
    }
    void Hide() override { Presentation->HideClickIcon(); }

private:
    // The camera is set here, before a caller can reach ShowClickIcon, so later calls need to
    // bring only the connections.
    void Construct() override {
        Control::Construct();
        Presentation->SetupCamera(Abstraction->Camera);
    }
};

// The options are copied out of the request into the abstraction, which the control then keeps.
const AgentKind<IClickIconControl, ClickIconOptions> KIND([](AgentFactory& factory, auto& request) {
    auto* view = factory.View<ClickIconPresentation>(request);
    return Make<ClickIconControl>(view, Make<ClickIconAbstraction>(request.Options), request.Parent);
});

} // namespace
} // namespace QudaPlatform
