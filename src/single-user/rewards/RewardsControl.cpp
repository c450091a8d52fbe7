/*
 * Connects the badge view to the rest of the program: calls to show or hide go down to the
 * presentation together with the confetti, and clicks come back up as a tracking event followed by
 * a raised event. The control keeps no state of its own about the badge. `KIND` puts view,
 * tracking service and parent together for whoever asks for an `IRewardsControl`.
 */
#include "framework/agents/AgentFactory.h"
#include "services/tracking/TrackingEvents.h"
#include "services/tracking/TrackingService.h"
#include "single-user/rewards/RewardsPresentation.h"

namespace QudaPlatform {
namespace {

struct RewardsAbstraction final : Abstraction {
    explicit RewardsAbstraction(ITrackingService* trackingService) : TrackingService(trackingService) {}

    Handle<ITrackingService> TrackingService;
};

/// Shows the badge with confetti, and reports what the builder did with it.
class RewardsControl final : public Control<RewardsPresentation, RewardsAbstraction>, public virtual IRewardsControl {
public:
    using Control::Control;

    void Show(RewardBadgeType rewardBadgeType, Action<> onComplete) override {
        Presentation->Show(rewardBadgeType, std::move(onComplete));
        Presentation->PlayConfetti();
    }

    // The presentation's immediate calls take no callback, so `onComplete` is run here, after the
    // confetti has started. `Show` hands it on instead.
    void ShowImmediate(Action<> onComplete) override {
        Presentation->ShowImmediate();
        Presentation->PlayConfetti();
        onComplete();
    }

    // The confetti is stopped before the hiding begins, not when it completes.
    void Hide(Action<> onComplete) override {
        Presentation->StopConfetti();
        Presentation->Hide(std::move(onComplete));
    }

    void HideImmediate(Action<> onComplete) override {
        Presentation->StopConfetti();
        Presentation->HideImmediate();
        onComplete();
    }

private:
    void Construct() override {
        Control::Construct();
        Presentation->CollectClicked += Bind(this, &RewardsControl::OnCollectFinished);
        Presentation->SkipClicked += Bind(this, &RewardsControl::OnSkipFinished);
    }

    // Only reports the click and raises the event; the badge is not hidden here. `StepID` is still
    // empty at this point.
    void OnCollectFinished() {
        Abstraction->TrackingService->TrackEvent(ButtonClick{.Label = "RewardsCollectButton"});
        Raise(RewardsCollectFinished{});
    }

    void OnSkipFinished() {
        Abstraction->TrackingService->TrackEvent(ButtonClick{.Label = "RewardsSkipButton"});
        Raise(RewardsSkipFinished{});
    }
};

const AgentKind<IRewardsControl> KIND([](AgentFactory& factory, auto& request) {
    auto* view = factory.View<RewardsPresentation>(request);
    return Make<RewardsControl>(view, Make<RewardsAbstraction>(factory.Get<ITrackingService>()), request.Parent);
});

} // namespace
} // namespace QudaPlatform
