/*
 * Builds a canvas, a control factory and an agent factory, and acts as the mediator at the root:
 * events that reach Notify are either answered by the agent factory or recorded and passed on to
 * listeners.
 */
#include "support/framework/AgentHost.h"

#include "engine/input/EventSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

namespace Testing {

void AgentHost::Construct() {
    SceneObject* canvas = SceneObject::Create<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>()->UseConstantPixelSize(Screen::Density());
    canvas->AddComponent<EventSystem>();
    Root = canvas->GetComponent<RectTransform>();
    Children = Make<ControlFactory>(this, this);
    Factory = Make<AgentFactory>(AgentServices{.Container = Make<DependencyContainer>()});
    // Comes last because it writes through Factory. A later call replaces both the service and the
    // PresentationFactory.
    UseLocalization(nullptr);
}

void AgentHost::UseLocalization(Ref<ILocalizationService> localization) {
    Factory->LocalizationService = localization;
    Factory->Presentations = Make<PresentationFactory>(nullptr, Sorting, RefreshRate, localization, nullptr);
}

void AgentHost::Notify(EventArgument& event) {
    // Creation requests end here, so they show up neither in EventNames nor in Heard.
    if (auto* request = event.As<CreateControlEventArgument>()) return Factory->Create(*request);
    EventNames.push_back(TypeOf(event).Name());
    Heard(event);
}

void AgentHost::OnDestroy() {
    Children->Dispose();
    if (Root) Root->GetSceneObject()->Destroy();
}

} // namespace Testing
