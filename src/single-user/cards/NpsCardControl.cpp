/*
 * Shows the survey card and carries its tap through to a recorded answer. A tap builds the
 * survey's address, raises the parental gate and then the request to open the address, which takes
 * a callback along. When that is called, a success is saved in the progress, and the closing event
 * goes out either way.
 */
#include "framework/agents/AgentFactory.h"
#include "services/tracking/TrackingService.h"
#include "single-user/cards/INpsCardControl.h"

namespace QudaPlatform {
namespace {

/// A card that its picture fills.
class NpsCardPresentation final : public BaseCardPresentation {
public:
    static Ui::Node Template() { return Face(Root(), "SurveyCard"); }

    void SetCoverImage(Texture2D* coverImage) override {
        BaseCardPresentation::SetCoverImage(coverImage);
        // The picture has to be set first, as the card takes its shape from it.
        ResizeMainImage(true);
    }
};

const Ui::ViewTemplate<NpsCardPresentation> TEMPLATE{"Presentations/NpsCard"};

struct NpsCardAbstraction final : BaseCardAbstraction {
    NpsCardAbstraction(const NpsCardCreateOptions& options, ITrackingService* trackingService)
        : BaseCardAbstraction(options), Nps(options.Nps), TrackingService(trackingService) {}

    const Ref<NetPromoterScoreController> Nps;
    const Ref<ITrackingService> TrackingService;

    Texture2D* GetCoverImage() const override { return Require(Nps->NpsConfiguration).AvailableNpsCard; }

    void SetNpsCompleted() const {
        Options.SkuProgressController->CompleteNps();
        Options.SkuProgressController->Save();
    }
};

class NpsCardControl final : public INpsCardControl {
public:
    NpsCardControl(NpsCardPresentation* presentation, NpsCardAbstraction* abstraction, IMediator* parent)
        : INpsCardControl(presentation, abstraction, parent), _survey(abstraction) {}

private:
    void CardClicked() override {
        const std::string url = _survey->Nps->BuildUrl(*_survey->TrackingService);
        Raise(ShowParentalGateEventArgument{});
        Raise(OpenUrlEventArgument(url, true, Bind(this, &NpsCardControl::OnParentalGateFinished)));
    }

    void OnParentalGateFinished(bool success) {
        // A failure leaves the progress untouched, so the survey does not count as done.
        if (success) _survey->SetNpsCompleted();
        Raise(CloseNpsEventArgument(success, _survey->Nps->Completion()));
    }

    // The same object that the base class is given, kept under its own type to reach the survey's
    // members.
    Ref<NpsCardAbstraction> _survey;
};

const AgentKind<INpsCardControl, NpsCardCreateOptions> KIND([](AgentFactory& factory, auto& request) {
    auto* view = factory.View<NpsCardPresentation>(request);
    const auto data = Make<NpsCardAbstraction>(request.Options, factory.Get<ITrackingService>());
    return Make<NpsCardControl>(view, data, request.Parent);
});

} // namespace
} // namespace QudaPlatform
