/*
 * Lets the user choose one sub-model from a vertical list over a dimmed screen.
 * WaitForSubModelSelection fills the list and returns a task without waiting; a tap on an entry
 * raises OnSubModelSelected, which completes that task with the tapped sub-model.
 */
#include "content/product/SubModelInfo.h"
#include "engine/ui/widgets/Widgets.h"
#include "framework/agents/AgentFactory.h"
#include "single-user/model-selection/ISubModelSelectionControl.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform {
namespace {

using namespace Kit;

class SubModelSelectionPresentation final : public Presentation {
public:
    static Node Template() {
        // The column grows with its entries, which gives the scroll area a content that can be
        // longer than the screen.
        const Node entries =
            Node("Entries").Column({.Spacing = 8}).FitHeight().Into(&SubModelSelectionPresentation::_entryParent);
        return Node().Screen().Children(
            {Dimmer(), SafeArea().Children({ScrollArea("List", Axis::Vertical, entries).Stretch()})});
    }

    Event<Ref<SubModelInfo>> OnSubModelSelected;

    void SetOptions(const std::vector<Ref<SubModelInfo>>& subModels) {
        for (const Ref<SubModelInfo>& subModel : subModels) {
            const std::string caption = subModel->Name + "\n" + subModel->VxId + "\n";
            auto* entry =
                Panel(subModel->Name)
                    .Size(360, 72)
                    .With<Button>()
                    .Children(
                        {Label("Caption", caption, Typography::BodyMD, Colors::Text::Default, Align::Top).Stretch(12)})
                    .Build<Button>(_entryParent);
            // The closure holds its own reference to the sub-model, so a later tap does not depend
            // on the caller's list.
            entry->OnClick += Bind(this, [this, subModel] { OnSubModelSelected(subModel); });
        }
    }

private:
    Handle<RectTransform> _entryParent;
};

class SubModelSelectionControl final : public Control<SubModelSelectionPresentation>,
                                       public virtual ISubModelSelectionControl {
public:
    using Control::Control;

    Task<Ref<SubModelInfo>> WaitForSubModelSelection(std::vector<Ref<SubModelInfo>> subModels) override {
        const TaskCompletionSource<Ref<SubModelInfo>> selection;
        // Connected before the entries exist, so no tap can come before there is a task to
        // complete.
        Presentation->OnSubModelSelected += selection.Completer();
        Presentation->SetOptions(subModels);
        return selection.GetTask();
    }
};

const ViewTemplate<SubModelSelectionPresentation> TEMPLATE{"Presentations/SubModelSelection"};

const AgentKind<ISubModelSelectionControl> KIND([](AgentFactory& factory, auto& request) {
    return Make<SubModelSelectionControl>(factory.View<SubModelSelectionPresentation>(request), Make<Abstraction>(),
                                          request.Parent);
});

} // namespace
} // namespace QudaPlatform
