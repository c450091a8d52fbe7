/*
 * Builds the statistics panel: a factory entry makes the view, the data holder and the control,
 * and the control then adds its cards to the view. The figures are split once in Construct and
 * handed to the cards as options, so later changes to the data don't reach them. A click on the
 * close button travels from the view to the control, which tracks it and raises a close event for
 * its surroundings.
 */
#include "framework/agents/AgentFactory.h"
#include "services/tracking/TrackingEvents.h"
#include "services/tracking/TrackingService.h"
#include "single-user/statistics/IStatisticsControl.h"
#include "single-user/statistics/StatisticsCards.h"
#include "single-user/statistics/StatisticsPresentation.h"

namespace QudaPlatform {
namespace {

struct StatisticsAbstraction final : Abstraction {
    StatisticsAbstraction(StatisticsData data, ITrackingService* trackingService)
        : Data(data), TrackingService(trackingService) {}

    StatisticsData Data;
    Handle<ITrackingService> TrackingService;
};

/// Fills the carousel with its four cards.
class StatisticsControl final : public Control<StatisticsPresentation, StatisticsAbstraction>,
                                public virtual IStatisticsControl {
public:
    using Control::Control;

    void Show() override { Presentation->Show({}); }

private:
    void Construct() override {
        Control::Construct();
        Presentation->CloseButtonClicked += Bind(this, &StatisticsControl::OnCloseButtonClicked);
        // Binds by position, so the names must follow the member order of StatisticsData. Swapping
        // two members of the same type there would still compile and put figures on the wrong
        // cards.
        const auto [time, steps, height, bricks] = Abstraction->Data;
        AddCard<IStatisticsCardSessionTimeControl>(StatisticsCardSessionTimeOptions{time});
        AddCard<IStatisticsCardStepsCountControl>(StatisticsCardStepsCountOptions{steps});
        AddCard<IStatisticsCardAverageSpeedControl>(StatisticsCardAverageSpeedOptions{time, steps, bricks});
        AddCard<IStatisticsCardHeightControl>(StatisticsCardHeightOptions{height});
        // Must follow the last AddCard, because the view makes one dot for each child it finds:
        // four cards, four dots.
        Presentation->RebuildLayout();
    }

    template <class TCard>
    void AddCard(auto options) {
        // Despite its name, GetScrollRect returns the row inside the scroll view, whose children
        // are counted as cards.
        CreateChild<TCard>(options, SortOrderArgument::NoOverride(), Presentation->GetScrollRect());
    }

    void OnCloseButtonClicked() {
        Abstraction->TrackingService->TrackEvent(ButtonClick{.Label = "StatisticsCloseButton"});
        Raise(StatisticsCloseArgument{});
    }
};

const AgentKind<IStatisticsControl, StatisticsOptions> KIND([](AgentFactory& factory, auto& request) {
    auto* view = factory.View<StatisticsPresentation>(request);
    const auto data = Make<StatisticsAbstraction>(request.Options.StatisticsData, factory.Get<ITrackingService>());
    return Make<StatisticsControl>(view, data, request.Parent);
});

} // namespace
} // namespace QudaPlatform
