/*
 * Plays a co-building party inside the test's process: the real experience as the builder under
 * test, and bare connections as the others, all talking to the sample server. The waits go through
 * PlayUntil, which calls Tend on each frame before it looks at its condition; Tend makes the
 * others build, releases a stalled link and answers popups. Event handlers meanwhile append to
 * Heard, Steps and Popups, and the conditions poll those lists and the connection's state. Launch
 * has to make the experience before anything uses Connection(), which reaches through it. Awaited
 * is set ahead of a wait so that Story can tell what a failed one was waiting for.
 */
#include "journeys/faults/CoBuildingParty.h"

#include "agents/popups/IPopupManagerControl.h"
#include "co-building/launcher/ILauncherControl.h"
#include "co-building/manager/IdentityHandler.h"
#include "co-building/web-socket/WebSocketActionsHandler.h"
#include "content/launch/QudaAppSettings.h"
#include "engine/async/FrameLoop.h"
#include "engine/async/Time.h"
#include "engine/core/Collections.h"
#include "engine/device/Device.h"
#include "engine/graphics/Display.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/input/ScreenSearch.h"
#include "engine/storage/Files.h"
#include "engine/storage/Settings.h"
#include "engine/text/Strings.h"
#include "services/events/PlatformDebugRequests.h"
#include "support/co-building/TestEndpoints.h"

namespace Testing {

using namespace Engine;
using Samples::CoBuildingServer;

namespace {

/// A popup stays this long before the builder answers it, as long as a child takes to read it.
constexpr int FRAMES_TO_READ_A_POPUP = 180;
/// An answered popup that is still there is answered again after this long.
constexpr int FRAMES_TO_ANSWER_AGAIN = 600;
/// The others take this long over each of their steps, so that the model outlasts a journey.
constexpr Seconds TIME_TO_BUILD_A_STEP = 4s;

} // namespace

OtherBuilder::OtherBuilder(const std::string& restUrl, const std::string& socketUrl, std::string installId)
    : InstallId(std::move(installId)) {
    _identity = Make<ManualIdentityHandler>("", "", "Builder", true, InstallId);
    _endpoints = EndpointsAt(restUrl, socketUrl);
    WebSocketConnectionOptions options;
    options.IdentityHandler = _identity;
    options.VarnelEndpoints = _endpoints;
    _connection = Make<CoBuilding::WebSocketConnection>(options);
    Manager = Make<ConnectionManager>(_connection, nullptr);
    Manager->AddListeners();
    Manager->OnSessionMessage += [this](const std::string& type, const auto&, const auto&) {
        // Back after its link dropped, it asks for its step again, as the reconnect handler of the screens does.
        if (type == "sessionjoined" && Contains(Heard, "buildstarted"))
            Manager->ActionsHandler().SendIdleBuilder().Forget();
        Heard.push_back(type);
    };
    // A step that is given again, as after a dropped link, is appended again. That makes Steps
    // longer than _built once more, so Build finishes the step a second time.
    Manager->OnBuildMessage += [this](const std::string&, const std::shared_ptr<BuildStep>& step) {
        Steps.push_back(step->StepId);
        if (step->Receive)
            for (const SubbuildData& handover : *step->Receive) _received.push_back(handover);
    };
}

// The handlers above hold a bare this, so both are disposed while the lists that they append to
// still exist.
OtherBuilder::~OtherBuilder() {
    Manager->Dispose();
    _connection->Dispose();
}

// Only asks to join. GatherAndStart finds out whether it worked by polling Manager->Session().
void OtherBuilder::Join(const std::string& sessionId, const std::string& product) {
    Manager->JoinSessionWithSessionId(sessionId, product);
}

// Called on every frame by Tend, so it returns early until something is due. The first call that
// finds an unanswered step starts the clock, and a call at least four seconds later finishes it.
void OtherBuilder::Build() {
    const std::shared_ptr<BuildStep> step = Manager->CurrentBuildStep;
    // These returns leave a clock that is already running as it is: time spent holding or offline
    // counts towards the four seconds.
    if (Holds || Steps.size() == _built || !step || !Manager->IsConnected()) return;
    const double now = Time::UnscaledNow();
    if (!_givenAt) _givenAt = now;
    if (now - *_givenAt < TIME_TO_BUILD_A_STEP.count()) return;
    _givenAt.reset();
    // _confirmed is a cursor into _received, which is never emptied. With three handovers received
    // and two confirmed, only the one at index 2 is sent, and all are confirmed before the step is
    // completed.
    for (; _confirmed < _received.size(); ++_confirmed) {
        const SubbuildData& handover = _received[_confirmed];
        Manager->ActionsHandler().SendAcknowledgeHandover(handover.SubBuildId, handover.FromBuilderId,
                                                          handover.InstallId);
    }
    // Takes the whole count instead of adding one. If Steps grew from 4 to 6 during the wait, the
    // single completion of the current step answers for both entries.
    _built = Steps.size();
    Manager->ActionsHandler().SendCompleteStep(step->StepId);
}

// Members are initialised in the order of their declaration, and Server is declared before
// _options, so the lifetime is read from the options before they are moved away.
CoBuildingParty::CoBuildingParty(PartyOptions options)
    : Server(Make<CoBuildingServer>(std::make_shared<Samples::ProductPlans>(Samples::Catalogue()),
                                    Samples::CoBuildingServerOptions{.PartyCodeLifetime = options.PartyCodeLifetime})),
      _options(std::move(options)),
      _keeper([this](const VarnelExperienceParts& parts) {
          // Runs when the manager has its experience made, not here. Until then _installId is
          // empty and Experience is not set.
          _installId = parts.IdentityHandler->GetInstallId();
          const Ref<VarnelExperience> experience = Make<VarnelExperience>(parts);
          Experience = experience;
          return Ref<BaseQudaExperience>(experience);
      }) {
    Content.TakeMadeMedia();
    Content.AddRoutes([server = Server.Get()](std::string_view path) { return server->AnswerRest(path); });
    // The service's own document names other servers; the built-in one takes the settings'.
    Content.Inject({.Route = "varnel_config", .Status = 500});
    // The endpoints and the device must be in place before Launch below, which starts the
    // experience and plays frames until its first loading is done.
    Settings::Set("coBuilding.services.PRODUCTION.rest", Content.Origin());
    Settings::Set("coBuilding.services.PRODUCTION.webSocket", Server->WebSocketUrl());
    if (const char* device = std::getenv("QUDA_DEVICE"); device && std::string_view(device) == "tablet")
        Device::Describe(Device::SimulatedTablet());
    Launch();
}

void CoBuildingParty::Picture(const std::string& name) {
    if (const char* folder = std::getenv("QUDA_PICTURES"))
        Files::WriteBytes(std::filesystem::path(folder) / (name + ".png"), ImageCodec::EncodePng(Display::Capture()));
}

void CoBuildingParty::Launch(bool continues) {
    const auto settings = std::make_shared<QudaAppSettings>();
    settings->SetDefaultRenderPipelineAsset = _options.DrawsTheModel;
    VarnelExperienceLoadArgs args;
    args.SkuId = _options.Product;
    args.Continue = continues;
    args.Locale = _options.Locale;
    // Launch may be called again after Kill, so the count starts from zero; otherwise the wait
    // below would pass on the loading of the earlier start.
    _firstLoadings = 0;
    _listens = false;
    Manager = Make<VarnelManager>(args, settings, nullptr);
    // Subscribed before the start, so that a loading that ends at once is counted too.
    Manager->ExperienceFirstLoadingDoneEvent += [this] { ++_firstLoadings; };
    Manager->StartExperienceAsync().Forget();
    EXPECT_TRUE(PlayUntil([&] { return _firstLoadings > 0; }));
    if (!std::exchange(_listens, true)) {
        // The connection is reached through the experience that this start makes, so the handler
        // is added only after the loading. Messages that came before that are not in Heard.
        Connection().OnSessionMessage +=
            [this](const std::string& type, const auto&, const auto&) { Heard.push_back(type); };
    }
}

// Expects the builder to have a link on the server. The manager is destroyed as soon as the device
// has noticed the drop, before more frames could bring the link back.
void CoBuildingParty::Kill() {
    Server->LinkOf(_installId)->Cut();
    EXPECT_TRUE(PlayUntil([&] { return !Connection().IsConnected(); }, 5s));
    Manager->DestroyImmediate();
    // Tells the destructor that there is nothing left to destroy, unless Launch makes a new
    // manager first.
    Manager = nullptr;
    RunFrames(2);
}

CoBuildingParty::~CoBuildingParty() {
    Others.clear();
    if (Manager) Manager->DestroyImmediate();
}

std::string CoBuildingParty::InstallId() const { return _installId; }

bool CoBuildingParty::GatherAndStart(int others) {
    // Counts from those already there, so a test may add its own first: with one present and two
    // wanted, only install-other-2 is made.
    for (int index = static_cast<int>(Others.size()); index < others; ++index) {
        Others.push_back(std::make_unique<OtherBuilder>(Content.Origin(), Server->WebSocketUrl(),
                                                        Format("install-other-{0}", index + 1)));
    }
    constexpr int ATTEMPTS = 3;
    std::string sessionId;
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
        const std::size_t popupsBefore = Popups.size();
        // A popup that was answered on the launcher leaves the builder where it can host or continue again.
        const auto sentBack = [&] {
            // All of it must hold: a popup new to this attempt, now closed, with the launcher
            // showing and no link. An older popup does not count, as popupsBefore is taken afresh
            // in each attempt.
            return Popups.size() > popupsBefore && Popup().empty() && Experience->Launcher() &&
                   !Experience->IsInBuildingExperience() && !Connection().IsConnected();
        };
        // False both when the time runs out and when the builder was sent back, even if the
        // condition held on that same frame. Either way the caller moves on to its next attempt.
        const auto await = [&](const std::function<bool()>& condition) {
            return PlayUntil([&] { return condition() || sentBack(); }) && !sentBack();
        };
        // Read before the list is cleared, since it decides whether this attempt joins the running
        // session or hosts a new one.
        const bool hasStarted = Contains(Heard, "buildstarted");
        Heard.clear();
        if (hasStarted) {
            // Back on the launcher of a session that is under way, the builder continues it.
            Connection().JoinSessionWithSessionId(sessionId, _options.Product);
            Awaited = "the session to be joined again";
            if (!await([this] { return Contains(Heard, "sessionjoined") && Connection().IsConnected(); })) continue;
            // Put back by hand because the clear above removed it: if this attempt is sent back as
            // well, the next one must again join and not host.
            Heard.push_back("buildstarted");
        } else {
            Connection().HostSession(_options.Product);
            Awaited = "the session to be hosted";
            if (!await([this] { return Contains(Heard, "sessionjoined") && Connection().IsConnected(); })) continue;
            sessionId = Connection().Session()->Id;
            for (const auto& other : Others) other->Join(sessionId, _options.Product);
            const auto allIn = [&] {
                // The host's list includes the host itself, so one other makes two builders.
                return Connection().Session()->Builders().size() == Others.size() + 1 &&
                       std::ranges::all_of(Others, [&](const auto& other) {
                           // The others' own view is checked too, by id: after an earlier attempt
                           // they may still hold the session of that attempt.
                           return other->Manager->Session() && other->Manager->Session()->Id == sessionId;
                       });
            };
            Awaited = "the others to join";
            if (!await(allIn)) continue;
            Connection().ActionsHandler().SendStartBuilding().Forget();
            Awaited = "the build to start";
            if (!await([this] { return Contains(Heard, "buildstarted"); })) continue;
            // Asks for the others' first steps. The branch that joins again leaves this out, as
            // they asked when the build started.
            for (const auto& other : Others) other->Manager->ActionsHandler().SendIdleBuilder().Forget();
        }
        // The lobby, or the launcher of a session that has started, asks for this.
        if (!Experience->IsSessionLoaded()) {
            StartSessionEventArgument start;
            Experience->Notify(start);
        }
        Awaited = "the first step";
        if (await([this] { return IsBuilding(); })) return true;
    }
    return false;
}

void CoBuildingParty::Tend() {
    if (EachFrame) EachFrame();
    for (const auto& other : Others) other->Build();
    // No waiting fault is taken to mean that the fault has struck, so it must be injected before
    // frames run with StallLength set. With a length of 20 seconds, the link is released 20
    // seconds after the first frame that finds none waiting.
    if (StallLength && Server->WaitingFaults() == 0) {
        const double now = Time::UnscaledNow();
        if (!_struckAt) _struckAt = now;
        if (now - *_struckAt >= StallLength->count()) {
            Server->Release(_installId);
            StallLength.reset();
        }
    }
    const std::string popup = Popup();
    if (popup != _shownPopup) {
        _shownPopup = popup;
        _shownFrames = 0;
        // Only a change of name is recorded. A popup that closes and comes back is listed twice,
        // but one replaced by another of the same name between two frames is listed once.
        if (!popup.empty()) Popups.push_back(popup);
    } else if (AnswersPopups && !popup.empty() && ++_shownFrames % FRAMES_TO_ANSWER_AGAIN == FRAMES_TO_READ_A_POPUP) {
        // Pressed on frames 180, 780 and 1380 after the popup appeared. While AnswersPopups is
        // false the count stands still, and it goes on from there if answering is switched on
        // again.
        PressPrimary();
    }
}

// Returns false when the limit passes and records no failure itself, so the caller has to check
// the result where it matters.
bool CoBuildingParty::PlayUntil(const std::function<bool()>& condition, Seconds limit) {
    const BackgroundWork talking;
    return RunUntil(
        [&] {
            Tend();
            return condition();
        },
        limit);
}

// Does nothing without a step in hand. The next step comes later as a message from the server, so
// callers have to play frames before they look for it.
void CoBuildingParty::FinishStep() {
    if (const std::shared_ptr<BuildStep> step = Connection().CurrentBuildStep)
        Connection().ActionsHandler().SendCompleteStep(step->StepId).Forget();
}

testing::AssertionResult CoBuildingParty::FinishSteps(int count) {
    for (int step = 0; step < count && !Connection().HasNoMoreSteps() && !Connection().IsComplete(); ++step) {
        // Needs a step in hand, so the party must already be building when this is called.
        const std::string finished = Connection().CurrentBuildStep->StepId;
        FinishStep();
        const auto next = [&] {
            // A new step counts only once IsBuilding holds, that is with the link up and no popup
            // in the way.
            return Connection().IsComplete() || Connection().HasNoMoreSteps() ||
                   (IsBuilding() && Connection().CurrentBuildStep->StepId != finished);
        };
        Awaited = "the step after " + finished;
        // A completion that was lost with the link is lost for good: given the step again, the builder finishes it
        // again.
        if (!PlayUntil(next, 40s) && IsBuilding() && Server->StepOf(_installId) == finished) FinishStep();
        // Up to 120 seconds on top of the 40 above. The step was sent again only if the server
        // still held it; otherwise the completion had arrived and just the news of the next step
        // is awaited.
        if (!PlayUntil(next)) return testing::AssertionFailure() << Story();
    }
    Awaited = "the party to settle";
    // Tend clears StallLength when it releases the link, so a stall whose fault never strikes
    // makes this wait run out and fail.
    if (!PlayUntil([&] { return !StallLength && (IsBuilding() || Connection().HasNoMoreSteps()); }))
        return testing::AssertionFailure() << Story();
    return testing::AssertionSuccess();
}

testing::AssertionResult CoBuildingParty::FinishModel(const std::function<bool()>& until) {
    std::string finished;
    Awaited = "the model to be finished";
    const bool isFinished = PlayUntil(
        [&] {
            // The condition runs on every frame, so the id of the last finished step is kept to
            // send each completion once.
            if (IsBuilding() && Connection().CurrentBuildStep->StepId != finished) {
                finished = Connection().CurrentBuildStep->StepId;
                FinishStep();
            }
            // When a condition is given it alone ends the wait; a finished model does not.
            return until ? until() : Connection().IsComplete();
        },
        10min);
    return isFinished ? testing::AssertionSuccess() : testing::AssertionFailure() << Story();
}

testing::AssertionResult CoBuildingParty::GoesOn(std::size_t stepsOfOthersBefore) {
    /// What may show: the popups for a lost link, an answer that could not be read or a failed start, whose primary
    /// button tries again or goes back, and the one that says that there is nothing to build for the moment.
    static const std::string NAMED_POPUPS[] = {
        "ReconnectPopup", "PartyUnreachablePopup",    "ConnectionErrorPopup", "UnreadableAnswerPopup",
        "SkuFailedPopup", "SkuFailedNoInternetPopup", "StartNoMoreStepsPopup"};
    for (const std::string& popup : Popups)
        if (!Contains(NAMED_POPUPS, popup)) return testing::AssertionFailure() << "it showed " << popup;
    // Compared only while there is a step to build; a builder with no more steps may still hold
    // its last one.
    if (Connection().CurrentBuildStep && !Connection().HasNoMoreSteps() &&
        Connection().CurrentBuildStep->StepId != Server->StepOf(_installId))
        return testing::AssertionFailure() << "its step is not the one that the server holds for it\n" << Story();
    // Asks for at least two further steps: with 3 before, the count must reach 5. A finished model
    // also counts, as no more steps may come. Others must not be empty here.
    const bool othersBuilt =
        PlayUntil([&] { return StepsOfOthers() > stepsOfOthersBefore + 1 || Others[0]->Manager->IsComplete(); });
    if (!othersBuilt) return testing::AssertionFailure() << "the others built nothing more\n" << Story();
    return testing::AssertionSuccess();
}

bool CoBuildingParty::IsBuilding() const {
    // The experience and its session manager are checked before the connection is asked for its
    // state.
    return Experience->IsInBuildingExperience() && Experience->SessionManager() && Connection().IsConnected() &&
           Connection().CurrentBuildStep && Popup().empty();
}

bool CoBuildingParty::IsOnTheLauncher() const {
    return Experience->Launcher() && !Experience->IsInBuildingExperience() && Popup().empty();
}

/// The experience keeps its popup queue to itself; a journey reads the name of what it shows, as a child reads it.
struct PopupQueueOf : BaseQudaExperience {
    // A protected member may be named through the derived class, and the resulting member pointer
    // applies to any BaseQudaExperience. No PopupQueueOf object is ever made.
    static IPopupManagerControl* Of(BaseQudaExperience& experience) {
        return (experience.*&PopupQueueOf::PopupManager).Get();
    }
};

std::string CoBuildingParty::Popup() const {
    // Launch plays frames through Tend, which asks for the popup, and the experience may not have
    // been made by then.
    if (!Experience) return "";
    const IPopupManagerControl* popups = PopupQueueOf::Of(*Experience);
    return popups && popups->HasActivePopup() ? popups->CurrentPopUp()->Arguments.PopupName : "";
}

std::shared_ptr<const int> CoBuildingParty::CountPopupsAskedFor() const {
    auto asked = std::make_shared<int>(0);
    // The handler shares ownership of the counter, so it can still be raised after the test's own
    // frame is gone. Without an experience or a queue the count stays at zero.
    if (IPopupManagerControl* popups = Experience ? PopupQueueOf::Of(*Experience) : nullptr)
        popups->OnPopupShown += [asked] { ++*asked; };
    return asked;
}

testing::AssertionResult CoBuildingParty::LetGoLinkEnds(int closesBefore) {
    Awaited = "the link that was let go to end";
    // closesBefore has to be read from LinkCloses() before the link is let go. If it was 1, the
    // log must show a second close, and the server must have no link left for this builder.
    const bool ends = PlayUntil([&] { return !Server->LinkOf(InstallId()) && LinkCloses() > closesBefore; },
                                std::chrono::seconds(30));
    return ends ? testing::AssertionSuccess() : testing::AssertionFailure() << Story();
}

testing::AssertionResult CoBuildingParty::ToldOnce(int closesBefore, const std::shared_ptr<const int>& asked,
                                                   int told) {
    // Waits first, because the close itself may ask for a popup; a count taken earlier could miss
    // it.
    if (testing::AssertionResult ends = LetGoLinkEnds(closesBefore); !ends) return ends;
    if (*asked == told) return testing::AssertionSuccess();
    return testing::AssertionFailure() << *asked << " popups asked for, not " << told
                                       << ": told more than once, or of a lost link, maybe behind the popup" << Story();
}

void CoBuildingParty::PressPrimary() const { Experience->HandleDebugRequest(DebugRequestPrimaryPopupAction()); }

std::string CoBuildingParty::Story() const {
    constexpr std::size_t LINES = 40;
    const std::shared_ptr<BuildStep> step = Connection().CurrentBuildStep;
    std::string story = Format("Waiting for {0}; popups: {1}; heard: {2}\n", Awaited, Strings::Join(Popups, ", "),
                               Strings::Join(Heard, ", "));
    story += Format("Connected {0}, in session {1}, building {2}, no more steps {3}, popup '{4}', step {5}, the "
                    "server's {6}\n",
                    Connection().IsConnected(), Connection().Session() && !Connection().Session()->Id.empty(),
                    Experience->IsInBuildingExperience(), Connection().HasNoMoreSteps(), Popup(),
                    step ? step->StepId : "none", Server->StepOf(_installId));
    for (const auto& other : Others) {
        const std::shared_ptr<BuildStep> its = other->Manager->CurrentBuildStep;
        story += Format("{0}: connected {1}, {2} steps, step {3}, the server's {4}, heard {5}\n", other->InstallId,
                        other->Manager->IsConnected(), other->Steps.size(), its ? its->StepId : "none",
                        Server->StepOf(other->InstallId), Strings::Join(other->Heard, ", "));
    }
    // Starts 40 entries from the end: at 60 out of 100, or at 0 when there are only 12. The
    // comparison comes first because the sizes are unsigned and the subtraction would wrap around.
    for (std::size_t index = Log.Entries.size() > LINES ? Log.Entries.size() - LINES : 0; index < Log.Entries.size();
         ++index)
        story += "  " + Log.Entries[index].Message.substr(0, 300) + "\n";
    return story;
}

std::size_t CoBuildingParty::StepsOfOthers() const {
    std::size_t steps = 0;
    for (const auto& other : Others) steps += other->Steps.size();
    return steps;
}

bool IsDrawnWhole(std::string_view popup) {
    for (const Engine::SceneObject* shown : Engine::ScreenSearch::FindActive(popup)) {
        for (const Engine::SceneObject* title : Engine::ScreenSearch::FindActive("Title")) {
            // The search finds active titles anywhere on the screen, so those that do not belong
            // to this popup are passed over.
            if (!title->GetTransform()->IsChildOf(shown->GetTransform())) continue;
            // A title that yields no drawn state, or one still at an opacity of 0.5, does not
            // count, and the search goes on to the next.
            const std::optional<Engine::ScreenSearch::Drawn> drawn = Engine::ScreenSearch::LookAt(title, false);
            if (drawn && drawn->Opacity >= 0.99f) return true;
        }
    }
    return false;
}

} // namespace Testing
