/*
 * Connects the attention panel's interface to its view and remembers which icons were last set.
 * Icons and positions go straight to the presentation, while a tap on the rotation icon comes back
 * as an event and runs the stored callback.
 */
#include "agents/attention-panel/AttentionPanelPresentation.h"
#include "framework/agents/AgentFactory.h"
#include "framework/agents/ShowHideControl.h"

namespace QudaPlatform {
namespace {

struct AttentionPanelAbstraction final : Abstraction {
    // Kept so that the active icons can be asked for without reading them back from the view.
    AttentionIcon ActiveAttentionIcons = AttentionIcon::None;
};

/// Shows the icons that it is given; the step screen decides which, and where.
class AttentionPanelControl final : public ShowHideControl<AttentionPanelPresentation, AttentionPanelAbstraction>,
                                    public virtual IAttentionPanelControl {
public:
    using ShowHideControl::ShowHideControl;

    AttentionIcon ActiveAttentionIcons() const override { return Abstraction->ActiveAttentionIcons; }

    void SetAttentionIcons(AttentionIcon attentionIcons) override {
        // Both are updated together, so the getter agrees with what the view was told.
        Abstraction->ActiveAttentionIcons = attentionIcons;
        Presentation->SetAttentionIcons(attentionIcons);
    }

    void SetPosition(Vector3 position) override { Presentation->SetPosition(position); }
    void SetDefaultPosition() override { Presentation->SetDefaultPosition(); }
    void SetRotateCallback(Action<> action) override { _rotateCallback = std::move(action); }

private:
    void Construct() override {
        Control::Construct();
        // The callback is looked up at the moment of the tap, so one that is set or replaced after
        // construction takes effect without subscribing again.
        Presentation->RotateButtonClicked += Bind(this, [this] { _rotateCallback(); });
    }

    Action<> _rotateCallback;
};

const AgentKind<IAttentionPanelControl> KIND([](AgentFactory& factory, auto& request) {
    auto* view = factory.View<AttentionPanelPresentation>(request);
    return Make<AttentionPanelControl>(view, Make<AttentionPanelAbstraction>(), request.Parent);
});

} // namespace
} // namespace QudaPlatform
