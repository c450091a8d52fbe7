#pragma once

#include "framework/agents/AgentFactory.h"
#include "support/engine/Frames.h"

namespace Testing {

using namespace QudaPlatform;

/// Stands where the experience does: a canvas, the managers and a factory for real agents, and an ear for their events.
/// A unit of its canvas is a point of the device that is described when it is made.
class AgentHost : public Object, public virtual IMediator {
public:
    Ref<UISortingManager> Sorting = Make<UISortingManager>();
    Ref<HighRefreshRateManager> RefreshRate = Make<HighRefreshRateManager>();
    /// Fill in the services that the agent under test needs.
    Ref<AgentFactory> Factory;
    Ref<ControlFactory> Children;
    Handle<RectTransform> Root;

    /// Every event that reaches the root, creation requests apart.
    Event<EventArgument&> Heard;
    /// Their short class names.
    std::vector<std::string> EventNames;

    template <class TControl>
    Ref<TControl> Create() {
        return Children->Create<TControl>(SortOrderArgument::Top(), Root);
    }
    template <class TControl, class TOptions>
    Ref<TControl> Create(TOptions options) {
        return Children->Create<TControl>(std::move(options), SortOrderArgument::Top(), Root);
    }

    /// Copies of the events of one class that arrive from now on.
    template <class TEvent>
    std::shared_ptr<std::vector<TEvent>> Collect() {
        const auto events = std::make_shared<std::vector<TEvent>>();
        Heard += [events](EventArgument& event) {
            if (const auto* match = event.As<TEvent>()) events->push_back(*match);
        };
        return events;
    }

    void UseLocalization(Ref<ILocalizationService> localization);
    void Notify(EventArgument& event) override;

protected:
    void Construct() override;
    void OnDestroy() override;
};

} // namespace Testing
