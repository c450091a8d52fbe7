// The plain session manager: it takes over the session that has loaded and keeps the device's timeline in step with
// what the server sends, but shows nothing yet. The step view, the troubleshooter and the hub come with the full
// session manager, which takes its place.

#include "agents/step-screen/StepDebugEvents.h"
#include "co-building/connection/BuildHistoryRequestHandler.h"
#include "co-building/connection/BuildStep.h"
#include "co-building/connection/IConnectionManager.h"
#include "co-building/experience/VarnelAgentFactory.h"
#include "co-building/session/ISessionManagerControl.h"
#include "co-building/session/VarnelInstructionsTimeline.h"
#include "engine/core/Log.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform::CoBuilding {
namespace {

class SessionManagerPresentation final : public Presentation {
public:
    static Ui::Node Template() { return Ui::Node().Screen(); }
};

class SessionManagerControl final : public Control<SessionManagerPresentation, Abstraction>,
                                    public virtual ISessionManagerControl {
public:
    SessionManagerControl(SessionManagerPresentation* presentation, QudaPlatform::Abstraction* abstraction,
                          IMediator* parent, SessionManagerCreateOptions options)
        : Control(presentation, abstraction, parent), _options(std::move(options)) {}

    void Construct() override {
        Control::Construct();
        IConnectionManager& connection = *_options.ConnectionManager;
        _timeline = Make<VarnelInstructionsTimeline>(_options.TimelineContext.Get());
        SetHistory();
        connection.OnBuildMessage += Bind(this, &SessionManagerControl::OnBuildMessage);
        connection.OnSessionMessage += Bind(this, &SessionManagerControl::OnSessionMessage);
    }

    void Notify(EventArgument& event) override {
        // A jump to a step ends here: the experience hands it down, and handing it back up would never end.
        if (event.Is<GoToStepEventArgument>()) return;
        Control::Notify(event);
    }

    void SyncHistoryAfterReconnect(std::shared_ptr<BuildStep> cachedCurrentStep) override {
        SetHistory();
        // The history lacks the step in hand when the link dropped before it was finished.
        if (cachedCurrentStep) _timeline->AddNewBuildStep(cachedCurrentStep);
        Log::Info("The session manager resumes at step " + (cachedCurrentStep ? cachedCurrentStep->StepId : "none"));
    }

    void LoadingFinished(bool isNewSession, Action<> onComplete) override {
        Log::Info(std::string("The session manager takes over a ") + (isNewSession ? "new" : "resumed") + " session");
        if (onComplete) onComplete();
    }

    void NotifySessionExit() override { Log::Info("The session manager leaves the session"); }

private:
    void SetHistory() {
        const IBuildHistoryRequestHandler::History history =
            _options.ConnectionManager->BuildHistoryRequestHandler().GetBuildHistory();
        _timeline->SetHistory(history ? *history : std::vector<HistoricalBuildStep>{});
    }

    void OnBuildMessage(const std::string&, const std::shared_ptr<BuildStep>& step) {
        _timeline->AddNewBuildStep(step);
        Log::Info("The session manager received step " + step->StepId);
    }
    void OnSessionMessage(const std::string& operation, const std::shared_ptr<Session>&,
                          const std::shared_ptr<Builder>&) {
        Log::Info("The session manager received " + operation);
    }

    SessionManagerCreateOptions _options;
    Ref<VarnelInstructionsTimeline> _timeline;
};

const Ui::ViewTemplate<SessionManagerPresentation> TEMPLATE{"Presentations/CoBuilding/SessionManager"};

const AgentKind<ISessionManagerControl, SessionManagerCreateOptions, VarnelAgentFactory>
    KIND([](VarnelAgentFactory& factory, auto& request) {
        auto* view = factory.View<SessionManagerPresentation>(request);
        return Make<SessionManagerControl>(view, Make<Abstraction>(), request.Parent, request.Options);
    });

} // namespace
} // namespace QudaPlatform::CoBuilding
