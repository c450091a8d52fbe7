/*
 * Joins the modular debug panel's interface to its view: the control adds no state of its own and
 * hands every addition to the presentation, which builds the elements. The agent kind at the end
 * holds the recipe that turns a request into view, abstraction and control. The element references
 * that the presentation returns are dropped here, so an owner works through the callbacks it
 * passes in.
 */
#include "framework/agents/AgentFactory.h"
#include "framework/agents/ShowHideControl.h"
#include "tools/debug-panels/ModularDebugPanelPresentation.h"

namespace QudaPlatform {
namespace {

/// Holds nothing; the panel's pages are its owner's.
struct ModularDebugPanelAbstraction final : Abstraction {
    explicit ModularDebugPanelAbstraction(ModularDebugPanelCreateOptions) {}
};

/// Passes its owner's additions on to its view.
class ModularDebugPanelControl final
    : public ShowHideControl<ModularDebugPanelPresentation, ModularDebugPanelAbstraction>,
      public virtual IModularDebugPanelControl {
public:
    using ShowHideControl::ShowHideControl;

    // Asks the view each time and keeps no flag here, because the view's close button and keyboard
    // shortcut change its state without passing through this control.
    bool IsShowing() const override { return Presentation->IsShowing(); }

    void AddElement(const std::string& viewName, const std::string& categoryName, DebugPanelElement& element,
                    const CreateDebugPanelElementOptions& options) override {
        Presentation->AddElement(viewName, categoryName, element, options);
    }
    // Text lines have no method of their own in the interface and come in here with the type Text.
    void AddElement(const std::string& viewName, const std::string& categoryName, DebugPanelElementType type,
                    const CreateDebugPanelElementOptions& options) override {
        Presentation->AddElement(viewName, categoryName, type, options);
    }
    void AddButton(const std::string& viewName, const std::string& categoryName, CreateDebugPanelElementOptions options,
                   Action<> onClick) override {
        // The options are this call's own copy, so they can be moved on; the presentation then
        // stores onClick in them, over any OnClick already set.
        Presentation->AddButton(viewName, categoryName, std::move(options), std::move(onClick));
    }
    void AddToggle(const std::string& viewName, const std::string& categoryName,
                   const CreateDebugPanelElementOptions& options, Action<bool> onValueChanged) override {
        Presentation->AddToggle(viewName, categoryName, options, std::move(onValueChanged));
    }
    void AddValueWidget(const std::string& viewName, const std::string& categoryName,
                        const CreateDebugPanelValueElementOptions& options, Action<float> onValueChanged) override {
        Presentation->AddValueWidget(viewName, categoryName, options, std::move(onValueChanged));
    }
    void AddInputField(const std::string& viewName, const std::string& categoryName,
                       const CreateDebugPanelElementOptions& options,
                       Action<const std::string&> onValueChanged) override {
        Presentation->AddInputField(viewName, categoryName, options, std::move(onValueChanged));
    }
    void SetViewVisibility(const std::string& viewName, bool enable) override {
        Presentation->SetViewVisibility(viewName, enable);
    }
};

const AgentKind<IModularDebugPanelControl, ModularDebugPanelCreateOptions> KIND([](AgentFactory& factory,
                                                                                   auto& request) {
    // The view comes first because the control is constructed around it.
    auto* view = factory.View<ModularDebugPanelPresentation>(request);
    return Make<ModularDebugPanelControl>(view, Make<ModularDebugPanelAbstraction>(request.Options), request.Parent);
});

} // namespace
} // namespace QudaPlatform
