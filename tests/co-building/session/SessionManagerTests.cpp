/*
 * Runs the session manager against a scripted server and checks which view it brings to the front,
 * in what order it switches, and what becomes of hand-overs, popups, tracking and reconnects
 * meanwhile. The fixture joins a device to a started session and replaces the host's factory, so
 * that the manager's views are recorders. Input comes in two ways: events raised through the hub,
 * and server messages, which a test waits for before it runs frames. Results are read from the
 * journal, from the events that reached the host and from the one timeline that the views share.
 * The journal and the held transitions are process-wide, so tests clear the journal before the
 * part they measure.
 */
#include "agents/popups/IPopupManagerControl.h"
#include "agents/step-screen/IBaseTimelineViewControl.h"
#include "agents/step-screen/StepDebugEvents.h"
#include "co-building/connection/BuildHistoryRequestHandler.h"
#include "co-building/connection/ConnectionManager.h"
#include "co-building/connection/HandoverQueueManager.h"
#include "co-building/handover/IHandoverControl.h"
#include "co-building/hub/IDuzeControl.h"
#include "co-building/manager/BuilderIdleTimer.h"
#include "co-building/protocol/Session.h"
#include "co-building/session/SessionManagerControl.h"
#include "co-building/step-views/ITimelineViewControl.h"
#include "co-building/step-views/StepViewEvents.h"
#include "co-building/themes/VarnelFranchiseFactory.h"
#include "co-building/timeline/TimelineStepExtensions.h"
#include "co-building/timeline/VarnelInstructionsTimeline.h"
#include "co-building/troubleshooter/ITroubleshooterTimelineViewControl.h"
#include "co-building/vocabulary/IVarnelDebugPanelControl.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "co-building/vocabulary/VarnelTrackingEvents.h"
#include "content/launch/QudaAppSettings.h"
#include "content/loading/SkuAssetAccessor.h"
#include "content/product/SkuInfo.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "services/events/PlatformDebugRequests.h"
#include "services/events/PlatformEvents.h"
#include "services/theming/FranchiseManager.h"
#include "support/co-building/ScriptedCoBuildingServer.h"
#include "support/engine/Pixels.h"
#include "support/services/ServicesHost.h"
#include "support/timeline/SampleTimeline.h"
#include "timeline/TimelineContext.h"
#include "timeline/data/BiStep.h"

#include <gmock/gmock.h>

// The session manager between recording views: each view writes what it is asked into one journal, and can hold back
// the end of its transitions so that a test sees what happens while a switch is under way.

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;
using testing::ElementsAre;
namespace Frames = ServerFrames;

// One list for all views, the panel and the tests' own "released" callback. Because they append in
// the order of the calls, a single ElementsAre can check the order across several of them.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

/// While set, transitions wait until `ReleaseTransitions`.
bool HoldTransitions = false;
// Endings that views were given while the flag was set, oldest first. A view whose ending lies
// here has already written its call but has not yet told the manager that it is done.
std::vector<Action<>>& HeldTransitions() {
    static std::vector<Action<>> held;
    return held;
}
// The flag goes down first, so a transition that one of these endings starts completes at once
// instead of being held again. The list is emptied before the calls, so an ending that adds to it
// cannot disturb the loop. Releasing the hub's held TransitionOut, for example, can run through
// HideImmediate and the next view's Restore within this one call.
void ReleaseTransitions() {
    HoldTransitions = false;
    for (const Action<>& done : std::exchange(HeldTransitions(), {})) done();
}

// A bare node, enough to build a control on. The recorders and the panel share it, since nothing
// here looks at what they draw.
struct RecordedViewPresentation : Presentation {
    static Ui::Node Template() { return Ui::Node().Screen(); }
};

/// What every recorded view does: it hands the 3D view over and back, shows, hides and takes hand-overs.
template <class TInterface>
class RecordedView : public Control<RecordedViewPresentation>, public virtual TInterface {
public:
    // The view and the parent go on to the control, which makes the recorder a child of the
    // manager that asked for it; the name serves the journal alone.
    RecordedView(RecordedViewPresentation* view, IMediator* parent, std::string name)
        : Control(view, Make<QudaPlatform::Abstraction>(), parent), Name(std::move(name)) {}

    // Starts each journal entry of this view, as "hub" does in "hub Restore".
    const std::string Name;
    // What IsHandoverActive answers. A test sets it to act as a hand-over on screen; no call on
    // the view changes it, and nothing is raised when it changes.
    bool HandoverActive = false;
    /// The device's timeline, as the options gave it.
    Handle<VarnelInstructionsTimeline> Timeline;

    // Leaves the showing state alone: the view still counts as showing until it is hidden, also
    // while its ending is held.
    void TransitionOut(Action<> onComplete, bool) override {
        Write("TransitionOut");
        Finish(std::move(onComplete));
    }
    // The view counts as showing from the call on, before its ending runs, so IsShowing is true
    // even while the restore is held. The two spellings let a test tell an immediate restore from
    // an animated one.
    void Restore(Action<> onComplete, bool immediate) override {
        Write(immediate ? "Restore immediate" : "Restore");
        _showing = true;
        Finish(std::move(onComplete));
    }
    // Both ways of showing complete at once, even while transitions are held, and leave no journal
    // entry. Hide, in contrast, writes the same "HideImmediate" entry as the immediate form, so
    // the journal does not tell those two apart.
    void Show(Action<> onComplete) override { ShowImmediate(std::move(onComplete)); }
    void ShowImmediate(Action<> onComplete) override {
        _showing = true;
        onComplete();
    }
    void Hide(Action<> onComplete) override { HideImmediate(std::move(onComplete)); }
    void HideImmediate(Action<> onComplete) override {
        _showing = false;
        Write("HideImmediate");
        onComplete();
    }
    bool IsShowing() const override { return _showing; }
    void HandlePassHandover(std::shared_ptr<HandoverInfo> info) override { Write("Pass " + info->StepId); }
    void HandleHandoverAcknowledged(std::shared_ptr<HandoverInfo> info) override {
        Write("Acknowledged " + info->StepId);
    }
    bool IsHandoverActive() const override { return HandoverActive; }
    // Writes down an event that was handed to this view and then passes it on as a plain control
    // does. Send takes the same way without the entry, so an event that a test raises through the
    // hub is not mistaken for one that the manager gave it.
    void Notify(EventArgument& event) override {
        Write("Heard " + TypeOf(event).Name());
        Control::Notify(event);
    }
    /// As if the view had raised it.
    void Send(EventArgument& event) { Control::Notify(event); }
    // Writes the step count at the moment of disposal, or -1 without a timeline, so that a test
    // can see whether the timeline was emptied before its readers went.
    void OnDispose() override { Write("Dispose with " + std::to_string(Timeline ? Timeline->StepCount() : -1)); }

protected:
    void Write(const std::string& call) const { Journal().push_back(Name + " " + call); }

private:
    // The flag is read when the transition starts. Lowering it later does not end what is already
    // held; that takes a call of the stored ending. Tests use this to hold one transition while
    // the next ones run straight through.
    static void Finish(Action<> onComplete) {
        if (HoldTransitions)
            HeldTransitions().push_back(std::move(onComplete));
        else
            onComplete();
    }

    bool _showing = false;
};

/// The parts of a step screen that the session manager never touches.
template <class TInterface>
class RecordedStepScreen : public RecordedView<TInterface> {
public:
    using RecordedView<TInterface>::RecordedView;
    bool MultiBuildActive = false;

    void GoToStep(const std::string&) override {}
    bool GoToStep(TimelineStep*) override { return false; }
    void GoToStepWithId(const std::string&) override {}
    void OpenTimeline(IInstructionsTimeline*) override {}
    void RefreshContext(std::shared_ptr<TimelineOptions>) override {}
    // The explicit this-> is needed, because Write belongs to a base that depends on TInterface,
    // and an unqualified name would not be looked up there.
    void InstantNextPressed() override { this->Write("InstantNext"); }
    void InstantBackPressed() override { this->Write("InstantBack"); }
    bool IsMultiBuildActive() const override { return MultiBuildActive; }
    // Null, so tests read the timeline through the Timeline handle that the creation options
    // filled.
    VarnelInstructionsTimeline* GetVnTimeline() const override { return nullptr; }
};

// The getters for the parts of the screen return null and the toggles do nothing, so this view's
// journal holds only the entries shared with the other recorders.
class RecordedStepView final : public RecordedStepScreen<ITimelineViewControl> {
public:
    using RecordedStepScreen::RecordedStepScreen;

    void ToggleWaitingState(bool) override {}
    void EnableBackButton(bool) override {}
    IElementOverviewControl* GetEopControl() const override { return nullptr; }
    IBagService* GetBagService() const override { return nullptr; }
    IBagVisualizerControl* GetBagVisualizerControl() const override { return nullptr; }
    IVideoPlayerControl* GetVideoPlayerControl() const override { return nullptr; }
    IStepNavigationControl* GetStepNavigationControl() const override { return nullptr; }
    ITopPanelControl* GetTopPanelControl() const override { return nullptr; }
    void HandleSelectTransition(bool) override {}
};

class RecordedTroubleshooter final : public RecordedStepScreen<ITroubleshooterTimelineViewControl> {
public:
    using RecordedStepScreen::RecordedStepScreen;
    // Set by a test and returned by reference from CurrentSubBuildId. The troubleshooter's
    // tracking is expected to report it as "sub_build_id".
    std::string SubBuildId;

    // A null step is accepted and written as "none", which is what the test sees when it opens the
    // troubleshooter before a step was added to the timeline.
    void ShowSubBuilds(TimelineStep* currentStep) override {
        Write("ShowSubBuilds " + (currentStep ? currentStep->Id() : std::string("none")));
    }
    const std::string& CurrentSubBuildId() const override { return SubBuildId; }
};

class RecordedHub final : public RecordedView<IDuzeControl> {
public:
    using RecordedView::RecordedView;
    // Raised by ShowNoMoreSteps and left up by ShowHome, ShowCelebration and ShowCompleted, so a
    // hub that once showed that state goes on reporting it for the rest of its life.
    bool NoMoreStepsActive = false;

    bool DisableBrickAnimation() const override { return _disableBrickAnimation; }
    // Writes each call, also one that changes nothing. That is why closing the troubleshooter can
    // show "hub EnableBrickAnimation" twice in a row.
    void SetDisableBrickAnimation(bool disable) override {
        _disableBrickAnimation = disable;
        Write(disable ? "DisableBrickAnimation" : "EnableBrickAnimation");
    }
    // Active means the same as showing here; the real hub's finer states are not modelled.
    bool IsActive() const override { return IsShowing(); }
    void ShowHome(bool firstShow) override { Write(firstShow ? "ShowHome first" : "ShowHome"); }
    void ShowNoMoreSteps() override {
        NoMoreStepsActive = true;
        Write("ShowNoMoreSteps");
    }
    // Only the rotation is recorded. "rotating" marks the celebration of a model finished while
    // the manager was there to hear it, the plain form that of a session opened as completed; the
    // second argument leaves no trace.
    void ShowCelebration(bool rotateModel, bool) override {
        Write(rotateModel ? "ShowCelebration rotating" : "ShowCelebration");
    }
    void PlayCelebrationSound() override {}
    bool IsCelebrationActive() const override { return false; }
    bool IsNoMoreStepsActive() const override { return NoMoreStepsActive; }
    void SetTimelineContext(TimelineContext*) override {}
    void InstantNextPressed() override { Write("InstantNext"); }
    void EnableShadows(bool enable) override { Write(enable ? "Shadows on" : "Shadows off"); }
    Ref<BiStep> GetEoahStep() override { return nullptr; }
    void ShowCompleted() override { Write("ShowCompleted"); }

private:
    bool _disableBrickAnimation = false;
};

/// The developer's panel, as far as the session manager links itself and its step view to it.
class RecordedDebugPanel final : public Control<RecordedViewPresentation>, public virtual IVarnelDebugPanelControl {
public:
    // Unlike the views, the panel is no RecordedView: it has no name, and its entries start with a
    // fixed "panel".
    RecordedDebugPanel(RecordedViewPresentation* view, IMediator* parent)
        : Control(view, Make<QudaPlatform::Abstraction>(), parent) {}

    void Show() override {}
    void Hide() override {}
    void Toggle() override {}
    void SetState(State state) override { Journal().push_back("panel " + EnumName(state)); }
    // The handle itself is not kept, only whether it was set, which is enough to check linking and
    // unlinking.
    void SetSessionManagerControl(Handle<ISessionManagerControl> control) override {
        Journal().push_back(control ? "panel knows the session manager" : "panel lost the session manager");
    }
    void SetTimelineViewControl(Handle<IBaseVarnelTimelineViewControl> control) override {
        Journal().push_back(control ? "panel knows the step view" : "panel has no step view");
    }
};
// Carries no data. Its type ties the Create call for the panel to the PANEL kind below.
struct RecordedPanelOptions {};

/// The experience's factory, with the recorded views in place of the real ones.
class RecordingFactory final : public VarnelAgentFactory {
public:
    using VarnelAgentFactory::VarnelAgentFactory;
};

// One template serves all the recorders, because each creator below asks the factory for a view of
// this same presentation.
const Ui::ViewTemplate<RecordedViewPresentation> RECORDED_VIEW{"Presentations/CoBuilding/RecordedView"};

// Makes a kind that answers a request for TInterface with TOptions by building TControl. The
// creator captures the name by value, since it runs after this function has returned and a
// reference would dangle by then.
template <class TControl, class TInterface, class TOptions>
const AgentKind<TInterface, TOptions, RecordingFactory> RecordedKind(std::string name) {
    return AgentKind<TInterface, TOptions, RecordingFactory>([name](RecordingFactory& factory, auto& request) {
        const auto control = Make<TControl>(factory.View<RecordedViewPresentation>(request), request.Parent, name);
        // Only a VarnelInstructionsTimeline is kept. A timeline of another type makes the cast
        // give null, and the disposal entry would then read -1.
        control->Timeline = dynamic_cast<VarnelInstructionsTimeline*>(request.Options.Timeline.Get());
        return control;
    });
}
// The names given here are the prefixes that the expected journals spell out, so changing one
// means changing those lists as well.
const auto STEP_VIEW = RecordedKind<RecordedStepView, ITimelineViewControl, VarnelTimelineOptions>("step view");
const auto TROUBLESHOOTER =
    RecordedKind<RecordedTroubleshooter, ITroubleshooterTimelineViewControl, CreateTroubleshooterTimelineViewOptions>(
        "troubleshooter");
const auto HUB = RecordedKind<RecordedHub, IDuzeControl, CreateDuzeViewOptions>("hub");
// Written out instead of going through RecordedKind, which passes a name and reads a Timeline from
// the options; the panel takes no name and its options have no timeline.
const AgentKind<IVarnelDebugPanelControl, RecordedPanelOptions, RecordingFactory> PANEL([](RecordingFactory& factory,
                                                                                           auto& request) {
    return Make<RecordedDebugPanel>(factory.View<RecordedViewPresentation>(request), request.Parent);
});

// The constructor stops short of making the manager, so that a test can first set the panel or the
// session's state and then call Create or Start.
struct SessionManagerTest : GraphicsTest {
    SessionManagerTest() {
        // The test before, in the same process, wrote its views' disposal here as it ended.
        Journal().clear();
        // The new factory is built from the host's present one and takes its place. This has to
        // happen before Create, or the manager would get the real views instead of recorders.
        Host->Factory = Make<RecordingFactory>(*Host->Factory);
        Device->Connection->SetConnectionMonitor(false);
        // The device is builder "b-1" in "party-1". The scripted server messages repeat these ids,
        // together with the "install-a" given to the device below.
        Device->JoinStartedSession("party-1", "b-1");
    }
    // Runs before the members are destroyed, so the manager and its views are disposed while the
    // host, the server and the device still exist. A test that disposes the manager itself sets
    // Manager to null, which skips this.
    ~SessionManagerTest() override {
        if (Manager) Manager->Dispose();
    }

    // Leaves the session in its loading state: no screen is opened until LoadingFinished. Popups
    // is not assigned in this fixture, so the manager is given a null popup manager, and the tests
    // recognise popups by the PopupEventArgument that reaches the host.
    void Create() {
        Manager = Host->Create<ISessionManagerControl>(SessionManagerCreateOptions{
            .FranchiseManager = Themes,
            .AppSettings = AppSettings,
            .ConnectionManager = Device->Manager.Get(),
            .PopupManager = Popups,
            .VarnelDebugPanelControl = Panel,
            .SkuInfo = Sample.Product.Accessor->SkuInfo,
            .TimelineContext = Sample.Context,
            .OldScalingRootCanvas = Host->Root,
            .NaturalScaleRootCanvas = Host->Root,
        });
        ASSERT_NE(Manager, nullptr);
        Control = Manager.As<SessionManagerControl>();
    }

    /// Created, with the first view shown and the journal cleared.
    void Start(bool isNewSession = true) {
        // With the default argument the session counts as new and opens on the hub, so tests that
        // call Start begin with the hub in front. The entries of that opening, from "hub Restore"
        // to "hub ShowHome first", are cleared away.
        Create();
        Manager->LoadingFinished(isNewSession, [] { Journal().push_back("released"); });
        Journal().clear();
    }

    // Gives the first direct child of the asked type, or null. Hub and StepView dereference the
    // result without a check, so they may be used only between Create and the manager's disposal.
    template <class TControl>
    TControl* Child() const {
        for (IControl* child : Control->GetChildren())
            if (auto* match = dynamic_cast<TControl*>(child)) return match;
        return nullptr;
    }
    RecordedHub& Hub() const { return *Child<RecordedHub>(); }
    RecordedStepView& StepView() const { return *Child<RecordedStepView>(); }

    CoBuilding::Session& Session() const { return *Device->Manager->Session(); }
    // Sends from the hub whichever view is in front, because the hub is merely a way in: the event
    // goes up from a child to the manager. The rvalue parameter lets a test pass a temporary, or
    // move in an event whose fields it has filled.
    void Raise(EventArgument&& event) const { Hub().Send(event); }
    // Builds a pass hand-over to "b-2" whose sub-build id comes from the step: "first" gives
    // "sub-first". An acknowledgement in the tests repeats exactly that sub-build and receiver.
    std::shared_ptr<HandoverInfo> Handover(const std::string& stepId) const {
        auto info = std::make_shared<HandoverInfo>();
        info->StepId = stepId;
        info->IsPassHandover = true;
        info->Receiver = std::make_shared<Builder>();
        info->Receiver->Id = "b-2";
        info->SubBuildId = "sub-" + stepId;
        return info;
    }
    IHandoverQueueHandler& Handovers() const { return Device->Manager->HandoverQueueHandler(); }
    // Looks through the names of the events that came as far as the host. Clearing the journal
    // does not clear them, so a name stays heard until the end of the test.
    bool Heard(std::string_view name) const { return std::ranges::count(Host->EventNames, name) > 0; }
    // Takes ids from the sample product's own timeline data, so the steps that tests add or let
    // the server send exist there. An index outside the data throws.
    const std::string& StepId(int index) const { return Sample.Context->TimelineData->Steps.at(index)->Id(); }

    // The order of the members matters: later ones are built from earlier ones, as Device is from
    // Server, and they are destroyed in reverse. The log capture comes first and therefore spans
    // the lives of all the others.
    LogCapture Log;
    SampleTimeline Sample{Sku::CO_BUILDING};
    Ref<ServicesHost> Host = Make<ServicesHost>();
    ScriptedCoBuildingServer Server;
    Ref<TestDevice> Device = Make<TestDevice>(Server, "install-a");
    Ref<FranchiseManager> Themes = Make<FranchiseManager>(Make<VarnelFranchiseFactory>());
    std::shared_ptr<QudaAppSettings> AppSettings = std::make_shared<QudaAppSettings>();
    Ref<IPopupManagerControl> Popups;
    Ref<ISessionManagerControl> Manager;
    // The same manager as its concrete type, which Child needs to reach the children. It owns
    // nothing, is set by Create and must not be used once Manager has been let go.
    SessionManagerControl* Control = nullptr;
    /// Null unless a test wants the developer's panel.
    Ref<IVarnelDebugPanelControl> Panel;
};

TEST_F(SessionManagerTest, MakesTheOne3DViewAndKeepsEveryScreenHiddenUntilTheSessionHasLoaded) {
    // The panel has to exist before Create, which passes it on to the manager.
    Panel = Host->Create<IVarnelDebugPanelControl>(RecordedPanelOptions{});
    Create();
    ASSERT_NE(Manager->GetStepVisualizerControl(), nullptr);
    EXPECT_EQ(Manager->GetTimelineContext(), Sample.Context.Get());
    // Compared by address: the connection manager must work on the very timeline data of the
    // context, not on an equal copy.
    EXPECT_EQ(Device->Manager->TimelineData.Get(), Sample.Context->TimelineData.Get());
    EXPECT_FALSE(StepView().IsShowing());
    EXPECT_FALSE(Child<RecordedTroubleshooter>()->IsShowing());
    EXPECT_THAT(Journal(),
                ElementsAre("step view HideImmediate", "panel knows the session manager", "panel SessionOnline",
                            "panel knows the step view", "troubleshooter HideImmediate"))
        << "against a real server the panel offers the session's online pages";
    EXPECT_TRUE(Heard("DebugValidateExplodedPartsArgument"));
    EXPECT_TRUE(Heard("DebugValidateVumoArgument"));
    const SceneObject* focus = SceneObject::Find("VNApplicationFocusHandler");
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->GetScene(), Scene::Lasting()) << "the focus watcher outlives a scene load under the session";

    // One step goes into the shared timeline so that the disposal entries mean something: 1 says
    // the timeline was intact, 0 would say it was emptied first, and -1 that the view had none.
    auto step = std::make_shared<BuildStep>();
    step->StepId = StepId(0);
    Hub().Timeline->AddNewBuildStep(step);
    Journal().clear();
    Manager->Dispose();
    Manager = nullptr;
    EXPECT_THAT(Journal(),
                ElementsAre("step view Dispose with 1", "troubleshooter Dispose with 1", "hub Dispose with 1"))
        << "the views go in the order of their making, while the timeline that they read still holds its steps";
}

/// Which screen opens the building phase, and what it is then asked to show.
struct FirstView {
    std::string Situation;
    bool IsNewSession;
    // Runs before Create, so the manager finds the session already in the state of the case.
    std::function<void(SessionManagerTest&)> Arrange;
    std::vector<std::string> Expected;
};

TEST_F(SessionManagerTest, OpensTheFirstViewThatTheSessionsStateCallsFor) {
    // Being new outranks what the session holds: the same finished sub-builds and step in hand
    // open the step view when resumed, but the hub when new. In each case "released" follows the
    // restore and precedes what the hub is asked to show, so the loading screen goes only when a
    // view is in place.
    const std::vector<FirstView> cases{
        {"a new session", true, [](SessionManagerTest&) {}, {"hub Restore", "released", "hub ShowHome first"}},
        {"a resumed session with finished sub-builds",
         false,
         [](SessionManagerTest& test) {
             test.Session().AnyCompletedSubBuilds = true;
             test.Device->Manager->CurrentBuildStep = std::make_shared<BuildStep>();
         },
         {"step view Restore", "released"}},
        {"a new session, whatever it has built",
         true,
         [](SessionManagerTest& test) {
             test.Session().AnyCompletedSubBuilds = true;
             test.Device->Manager->CurrentBuildStep = std::make_shared<BuildStep>();
         },
         {"hub Restore", "released", "hub ShowHome first"}},
        {"no more steps",
         false,
         [](SessionManagerTest& test) { test.Session().StateData.NoMoreSteps = true; },
         {"hub Restore", "released", "hub ShowNoMoreSteps"}},
        {"a completed session",
         false,
         [](SessionManagerTest& test) { test.Session().State = "Completed"; },
         {"hub Shadows off", "hub Restore", "released", "hub ShowCelebration"}},
    };
    for (const FirstView& view : cases) {
        SCOPED_TRACE(view.Situation);
        // One device and one session serve the cases in turn, so whatever an earlier case changed
        // is put back before the next one arranges its own state.
        Session().AnyCompletedSubBuilds = false;
        Session().StateData.NoMoreSteps = false;
        Session().State = "Started";
        Device->Manager->CurrentBuildStep = nullptr;
        view.Arrange(*this);
        Create();
        Journal().clear();
        Manager->LoadingFinished(view.IsNewSession, [] { Journal().push_back("released"); });
        EXPECT_EQ(Journal(), view.Expected);
        Manager->Dispose();
        Manager = nullptr;
        RunFrames(1);
    }
}

// Follows one round trip: hub to step view, back to the hub, the hub asked for again while in
// front, and the hub left. The leaving view always hands over and hides before the next one is
// restored.
TEST_F(SessionManagerTest, HandsThe3DViewFromScreenToScreenAndSendsOnOnlyWhatTheExperienceNeeds) {
    Start();
    DuzeContinueButtonClickedEventArgument resume;
    resume.TimeSpent = 2.5;
    Raise(std::move(resume));
    EXPECT_THAT(Journal(), ElementsAre("hub TransitionOut", "hub HideImmediate", "step view Restore"));
    EXPECT_FALSE(Heard("DuzeContinueButtonClickedEventArgument"));
    // Collecting starts after the resume event has already caused its own time-spent event. The
    // one entry expected at the end is therefore that of leaving the hub's home.
    const auto times = Host->Collect<TimeSpentTrackingEventArgument>();

    Journal().clear();
    Raise(DuzeShowEventArgument{});
    EXPECT_THAT(Journal(),
                ElementsAre("step view TransitionOut", "step view HideImmediate", "hub Restore", "hub ShowHome"));
    EXPECT_TRUE(Heard("DuzeShowEventArgument"));
    EXPECT_TRUE(Heard("TimeSpentTrackingEventArgument"));

    // The view in front already: only the event goes on.
    Journal().clear();
    Raise(DuzeShowEventArgument{});
    EXPECT_THAT(Journal(), ElementsAre("hub ShowHome")) << "the show is asked again, the hub is not switched";

    // One event goes in and two come out: a DuzeExitEventArgument with the same time, and a
    // tracking event in which the number 4 has become the text "4.00".
    DuzeHomeExitEventArgument leave;
    leave.TimeSpent = 4;
    const auto exits = Host->Collect<DuzeExitEventArgument>();
    Raise(std::move(leave));
    ASSERT_EQ(exits->size(), 1u);
    EXPECT_EQ(exits->front().TimeSpent, 4);
    ASSERT_EQ(times->size(), 1u);
    EXPECT_EQ(times->front().EventIdentifier, "vn-duze_home_button_clicked");
    EXPECT_EQ((*times->front().Arguments)["time_spent"].AsString(), "4.00");
    EXPECT_EQ((*times->front().Arguments)["path_name"].AsString(), "EOAH") << "decorated as the hub's";
    EXPECT_EQ((*times->front().Arguments)["session_id"].AsString(), "none");
}

// The hold lasts from the start of a switch until the new view is restored. It is checked on both
// sides: a hand-over before the switch reaches the hub directly, and an acknowledgement after it
// reaches the step view.
TEST_F(SessionManagerTest, HoldsPassHandoversBackWhileAViewChangesAndHandsThemOnOnceItIsRestored) {
    Start();
    Handovers().AddHandover(Handover("at-hub"));
    EXPECT_THAT(Journal(), ElementsAre("hub Pass at-hub"));

    Journal().clear();
    // From here the hub's TransitionOut does not end, so the manager stays in the middle of the
    // switch while the hand-overs arrive.
    HoldTransitions = true;
    Raise(DuzeContinueButtonClickedEventArgument{});
    Handovers().AddHandover(Handover("first"));
    Handovers().AddHandover(Handover("second"));
    // An acknowledgement carries the sub-build and the receiver rather than the step. "sub-second"
    // with "b-2" picks out the second of the two waiting hand-overs, and "first" alone is left to
    // deliver.
    HandoverAcknowledgedData acknowledged;
    acknowledged.SubBuildId = "sub-second";
    acknowledged.HandedoverToBuilderId = "b-2";
    Handovers().HandoverAcknowledged(acknowledged);
    EXPECT_THAT(Journal(), ElementsAre("hub TransitionOut")) << "nothing reaches a view while they change";

    ReleaseTransitions();
    EXPECT_THAT(Journal(),
                ElementsAre("hub TransitionOut", "hub HideImmediate", "step view Restore", "step view Pass first"))
        << "the acknowledged one is dropped from the hold";

    Journal().clear();
    // This hand-over has been delivered, so its acknowledgement goes to the view in front instead
    // of taking something out of the hold.
    acknowledged.SubBuildId = "sub-first";
    Handovers().HandoverAcknowledged(acknowledged);
    EXPECT_THAT(Journal(), ElementsAre("step view Acknowledged first"));
}

TEST_F(SessionManagerTest, ASwitchAskedForDuringAnotherRestoresTheViewThatIsCurrentWhenTheHideEnds) {
    Start();
    HoldTransitions = true;
    // The first switch stops at the hub's held TransitionOut, and the second then makes the hub
    // current again. When the hide ends, the manager must restore the view that is current by then
    // and not the one that the first switch was started for; otherwise the step view would appear
    // for a moment.
    Raise(DuzeContinueButtonClickedEventArgument{});
    Raise(DuzeShowEventArgument{});
    while (!HeldTransitions().empty()) ReleaseTransitions();
    EXPECT_THAT(Journal(), testing::Contains("hub Restore"));
    EXPECT_THAT(Journal(), testing::Not(testing::Contains("step view Restore")));
    EXPECT_TRUE(Hub().IsShowing());
}

TEST_F(SessionManagerTest, NoViewTakesThe3DViewWhileTheLeavingOneStillHandsItOver) {
    // The hub's flight back to the step is under way when the building phase switches back to the hub.
    Start();
    // Only the first TransitionOut is held. With the flag down again, whatever the second switch
    // starts would complete immediately, so a manager that did not wait for the hub would leave a
    // Restore in the journal before the check below.
    HoldTransitions = true;
    Raise(DuzeContinueButtonClickedEventArgument{});
    HoldTransitions = false;
    Raise(DuzeShowEventArgument{});
    EXPECT_THAT(Journal(), testing::Not(testing::Contains(testing::HasSubstr("Restore"))))
        << "the hub still holds the 3D view";

    ReleaseTransitions();
    // Counts restores by any view. Exactly one means that the first switch's target was dropped,
    // not restored and then left again. An entry "Restore immediate" ends differently and would
    // not be counted.
    EXPECT_EQ(std::ranges::count_if(Journal(), [](const std::string& call) { return call.ends_with("Restore"); }), 1);
    EXPECT_THAT(Journal(), testing::Contains("hub Restore"));
    EXPECT_THAT(Journal(), testing::Contains("hub ShowHome")) << "the later switch's own ending";
    EXPECT_TRUE(Hub().IsShowing());
}

// Opens the troubleshooter over the step view, checks how interactions are tracked while it is in
// front, and then closes it under three states of the session.
TEST_F(SessionManagerTest, TheTroubleshooterOpensOverAShowingViewTracksAsItselfAndClosesIntoWhatTheSessionAllows) {
    Start();
    Raise(DuzeContinueButtonClickedEventArgument{});
    auto& troubleshooter = *Child<RecordedTroubleshooter>();
    troubleshooter.SubBuildId = "tower";
    Journal().clear();
    // The brick animation is turned off before the step view starts to hand over, and the
    // sub-builds are asked for only after the troubleshooter has been restored.
    Raise(TroubleShooterButtonClickedEventArgument{});
    EXPECT_THAT(Journal(),
                ElementsAre("hub DisableBrickAnimation", "step view TransitionOut", "step view HideImmediate",
                            "troubleshooter Restore", "troubleshooter ShowSubBuilds none"));
    EXPECT_EQ(Host->Tracking->ScreenState.CurrentScreen->Name, "Troubleshooter Screen");

    // The general rotate event leaves under the troubleshooter's own name, with the sub-build it
    // shows and the number of builders, 1 in this session. The experience above thus need not know
    // which screen is in front.
    const auto tracked = Host->Collect<VarnelTrackingEventArgument>();
    Raise(VarnelTrackingEventArgument("quda-interaction-rotate"));
    ASSERT_EQ(tracked->size(), 1u);
    EXPECT_EQ(tracked->front().EventIdentifier, "vn-troubleshooter_model_rotated");
    EXPECT_EQ((*tracked->front().Arguments)["sub_build_id"].AsString(), "tower");
    EXPECT_EQ((*tracked->front().Arguments)["builders_count"].AsInt(), 1);

    // Where closing it leads.
    struct Close {
        std::string Situation;
        std::function<void()> Arrange;
        std::vector<std::string> Expected;
    };
    // The session's state picks the target: the step view while building goes on, otherwise the
    // hub. A complete session gets ShowCompleted here, not the celebration. In each case the brick
    // animation comes back on only after the new view has been restored and told what to show.
    const std::vector<Close> closes{
        {"building goes on",
         [] {},
         {"troubleshooter TransitionOut", "troubleshooter HideImmediate", "step view Restore",
          "hub EnableBrickAnimation", "hub EnableBrickAnimation"}},
        {"no more steps",
         [this] { Session().StateData.NoMoreSteps = true; },
         {"troubleshooter TransitionOut", "troubleshooter HideImmediate", "hub Restore", "hub ShowNoMoreSteps",
          "hub EnableBrickAnimation", "hub EnableBrickAnimation"}},
        {"a complete session",
         [this] { Session().State = "Completed"; },
         {"troubleshooter TransitionOut", "troubleshooter HideImmediate", "hub Restore", "hub ShowCompleted",
          "hub EnableBrickAnimation", "hub EnableBrickAnimation"}},
    };
    for (const Close& close : closes) {
        SCOPED_TRACE(close.Situation);
        // The state is reset before the troubleshooter is opened again, so that it opens in a
        // session still being built. The first close finds it open already; the later ones reopen
        // it from wherever the close before led, first the step view, then the hub.
        Session().StateData.NoMoreSteps = false;
        Session().State = "Started";
        if (!troubleshooter.IsShowing()) {
            Raise(TroubleShooterButtonClickedEventArgument{});
            ASSERT_TRUE(troubleshooter.IsShowing());
        }
        close.Arrange();
        Journal().clear();
        Raise(CloseTroubleshooterEvent{});
        EXPECT_EQ(Journal(), close.Expected);
    }
}

TEST_F(SessionManagerTest, TheNoMoreStepsStateWaitsForAShowingHandoverAndComesOnce) {
    Start();
    Raise(DuzeContinueButtonClickedEventArgument{});
    StepView().HandoverActive = true;
    Journal().clear();
    // The message arrives by way of the connection, so the test first waits until the connection
    // manager knows the state. The frames after it give the session manager the chance to act,
    // which it must not take while the hand-over shows.
    Server.Send(Server.Last(), Frames::Message("nostepsavailable", "{}"));
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Manager->HasNoMoreSteps(); }));
    RunFrames(3);
    EXPECT_THAT(Journal(), testing::IsEmpty()) << "the hand-over on screen keeps the step view in front";

    StepView().HandoverActive = false;
    // Changing the field raises no event. The manager can notice it only by asking the step view
    // again, so frames have to pass before the switch is expected.
    RunFrames(2);
    EXPECT_THAT(Journal(), ElementsAre("step view TransitionOut", "step view HideImmediate", "hub Restore",
                                       "hub ShowNoMoreSteps"));
    EXPECT_TRUE(Heard("PopupEventArgument"));
    // Collecting starts after the first popup, so an empty list at the end proves that there was
    // no second one.
    const auto popups = Host->Collect<PopupEventArgument>();

    // Handovers stay held until the popup closes.
    Journal().clear();
    Handovers().AddHandover(Handover("later"));
    EXPECT_THAT(Journal(), testing::IsEmpty());
    // A second start while the state shows changes nothing.
    Session().StateData.NoMoreSteps = false;
    // The session's flag was lowered just above, so this wait ends with the second message and not
    // with what the first one left behind.
    Server.Send(Server.Last(), Frames::Message("nostepsavailable", "{}"));
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Manager->HasNoMoreSteps(); }));
    RunFrames(2);
    EXPECT_THAT(Journal(), testing::IsEmpty());
    EXPECT_THAT(*popups, testing::IsEmpty());
}

// A builder who joins a party late hears that no step is free while its session still loads: that is told once the
// hub is in. The popup came over the loading screen, and over its back button.
TEST_F(SessionManagerTest, NoStepsHeardWhileTheSessionLoadsAreToldOnceTheHubIsIn) {
    // Create without LoadingFinished keeps the session loading. The hub recorder exists by then
    // but has not been restored, so the message finds no view in place.
    Create();
    Journal().clear();
    const auto popups = Host->Collect<PopupEventArgument>();
    Server.Send(Server.Last(), Frames::Message("nostepsavailable", "{}"));
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Manager->HasNoMoreSteps(); }));
    RunFrames(3);
    EXPECT_THAT(Journal(), testing::IsEmpty());
    EXPECT_THAT(*popups, testing::IsEmpty());

    // The order matters to the child: the hub comes in, the loading screen is released, and only
    // then does the state show, with its single popup.
    Manager->LoadingFinished(false, [] { Journal().push_back("released"); });
    RunFrames(3);
    EXPECT_THAT(Journal(), ElementsAre("hub Restore", "released", "hub ShowNoMoreSteps"));
    ASSERT_EQ(popups->size(), 1u);
    EXPECT_EQ(popups->front().PopupArguments.PopupName, "StartNoMoreStepsPopup");
}

// A builder who comes back into a party in which no step is left hears that while its session loads, and then that the
// other builder has finished the model: the celebration goes on once the loading ends, with no "no steps" over it,
// which left the finished model under the hub's waiting build button.
TEST_F(SessionManagerTest, TheEndHeardWhileTheSessionLoadsAfterNoStepsIsNotCutShortByThem) {
    Create();
    Journal().clear();
    const auto popups = Host->Collect<PopupEventArgument>();
    Server.Send(Server.Last(), Frames::Message("nostepsavailable", "{}"));
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Manager->HasNoMoreSteps(); }));
    const std::string me = Frames::Builder("b-1", "install-a", 0);
    // The message is put together from ready-made JSON pieces: the session, in the state
    // "Completed" with this one builder, and then the builder again as its own field.
    Server.Send(Server.Last(),
                Frames::Message("buildcomplete", R"({"Session":)" + Frames::Session("party-1", "Completed", {me}) +
                                                     R"(,"Builder":)" + me + "}"));
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Manager->IsComplete(); }));
    RunFrames(3);
    Manager->LoadingFinished(false, [] { Journal().push_back("released"); });
    RunFrames(3);
    // The celebration rotates and comes before "released". A session that was already completed
    // when it opened celebrates without rotating and after "released"; here the end was heard
    // while the manager was loading.
    EXPECT_THAT(Journal(), ElementsAre("hub Restore", "hub ShowCelebration rotating", "released"));
    EXPECT_THAT(*popups, testing::IsEmpty());
}

// The server had nothing for this builder while a hand-over was on screen, and then freed a step for it before the
// hand-over hid: the builder has a step, so the hand-over leaves it where it is. Were the hub's "no more steps" to come
// now, the child would wait for a step that it holds, and the others for the sub-build that only it can build.
TEST_F(SessionManagerTest, AStepThatComesWhileAHandoverShowsCancelsTheWaitingNoMoreSteps) {
    // The step must arrive while the hand-over still shows. Lowering HandoverActive first would
    // let the waiting state through, and the test would then show the ordinary switch to the hub.
    Start();
    Raise(DuzeContinueButtonClickedEventArgument{});
    StepView().HandoverActive = true;
    Server.Send(Server.Last(), Frames::Message("nostepsavailable", "{}"));
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Manager->HasNoMoreSteps(); }));
    RunFrames(2);
    Journal().clear();
    const auto popups = Host->Collect<PopupEventArgument>();
    // A build step from the server ends the state, as the wait on HasNoMoreSteps shows. The
    // hand-over may hide only after that.
    Server.Send(Server.Last(), Frames::BuildStep(StepId(1)));
    ASSERT_TRUE(Server.WaitFor([&] { return !Device->Manager->HasNoMoreSteps(); }));
    StepView().HandoverActive = false;
    RunFrames(3);
    EXPECT_THAT(Journal(), testing::Not(testing::Contains("hub ShowNoMoreSteps")));
    EXPECT_THAT(Journal(), testing::Not(testing::Contains("hub Restore")));
    EXPECT_THAT(*popups, testing::IsEmpty());

    // A later "no steps" is heard again.
    Server.Send(Server.Last(), Frames::Message("nostepsavailable", "{}"));
    // The cancel dropped one waiting request, not the state for good: the same message leads to
    // the hub again now that no hand-over is in the way.
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Manager->HasNoMoreSteps(); }));
    RunFrames(2);
    EXPECT_THAT(Journal(), testing::Contains("hub ShowNoMoreSteps"));
}

// The same while the step view gives way to the hub: the hub that comes shows its home, from which the child builds on.
TEST_F(SessionManagerTest, AStepThatComesWhileTheHubComesForNoMoreStepsLeavesItsHome) {
    Start();
    Raise(DuzeContinueButtonClickedEventArgument{});
    Journal().clear();
    const auto popups = Host->Collect<PopupEventArgument>();
    // Set before the message, so the switch that the message starts stops at the step view's
    // TransitionOut, and the step arrives in the gap.
    HoldTransitions = true;
    Server.Send(Server.Last(), Frames::Message("nostepsavailable", "{}"));
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Manager->HasNoMoreSteps(); }));
    RunFrames(2);
    EXPECT_THAT(Journal(), ElementsAre("step view TransitionOut"));
    Server.Send(Server.Last(), Frames::BuildStep(StepId(1)));
    ASSERT_TRUE(Server.WaitFor([&] { return !Device->Manager->HasNoMoreSteps(); }));
    // Releasing runs the rest of the switch at once. The switch itself is not called back, but
    // what the hub shows is decided when it is in: there is a step again, so its home comes and no
    // popup.
    ReleaseTransitions();
    RunFrames(2);
    EXPECT_THAT(Journal(),
                ElementsAre("step view TransitionOut", "step view HideImmediate", "hub Restore", "hub ShowHome"));
    EXPECT_THAT(*popups, testing::IsEmpty());

    // Pass hand-overs reach the hub again.
    Journal().clear();
    Handovers().AddHandover(Handover("later"));
    EXPECT_THAT(Journal(), ElementsAre("hub Pass later"));
}

// The builder finished a sub-build and waited in the hub, longer than the step view waits for its next step; a step
// came then. The build button goes on with that step, and does not play the finished one again with its confetti.
TEST_F(SessionManagerTest, BuildingOnFromTheHubGoesToTheStepInHandAndNotBackToTheFinishedOne) {
    Start();
    VarnelInstructionsTimeline& timeline = *Hub().Timeline;
    // Adds two steps and leaves the second as the step in hand. Moving the cursor back to 0
    // afterwards reproduces a view that still stands on the finished step.
    for (int index : {0, 1}) {
        auto step = std::make_shared<BuildStep>();
        step->StepId = StepId(index);
        timeline.AddNewBuildStep(step);
        Device->Manager->CurrentBuildStep = step;
    }
    timeline.SetCursor(0);
    Raise(DuzeContinueButtonClickedEventArgument{});
    RunFrames(2);
    ASSERT_NE(timeline.GetCurrentStep(), nullptr);
    // Building on has moved the cursor from the finished step to the one in hand before the step
    // view shows it.
    EXPECT_EQ(TimelineStepExtensions::GetId(*timeline.GetCurrentStep()), StepId(1));
    EXPECT_THAT(Journal(), testing::Contains("step view Restore"));

    // Looked at again from the hub, the step in hand stays where it is.
    Raise(DuzeShowEventArgument{});
    RunFrames(2);
    // Remembered so that the second visit can be compared with it: with the cursor already on the
    // step in hand, building on must not move it any further.
    const int cursor = timeline.Cursor();
    Raise(DuzeContinueButtonClickedEventArgument{});
    RunFrames(2);
    EXPECT_EQ(timeline.Cursor(), cursor);
}

TEST_F(SessionManagerTest, TheEndOfTheBuildBringsTheHubsCelebrationFromAnyView) {
    Start();
    Raise(DuzeContinueButtonClickedEventArgument{});
    Journal().clear();
    const std::string me = Frames::Builder("b-1", "install-a", 0);
    Server.Send(Server.Last(),
                Frames::Message("buildcomplete", R"({"Session":)" + Frames::Session("party-1", "Completed", {me}) +
                                                     R"(,"Builder":)" + me + "}"));
    // Waits for the views instead of the session's state: it ends once something has followed the
    // TransitionOut. The emptiness check comes first, because back() must not be called on an
    // empty journal.
    ASSERT_TRUE(Server.WaitFor([&] { return !Journal().empty() && Journal().back() != "step view TransitionOut"; }));
    EXPECT_THAT(Journal(), ElementsAre("step view TransitionOut", "step view HideImmediate", "hub Restore",
                                       "hub ShowCelebration rotating"));
}

// Back after a lost link, the device goes to the hub's home, and the other device finishes the model while the hub
// still takes the 3D view over: the celebration waits until the hub is in, and comes after the home that was asked
// for first, which would otherwise cut it short.
TEST_F(SessionManagerTest, TheEndThatComesWhileTheHubComesInAfterAReconnectIsCelebratedOnceItIsIn) {
    Start();
    Raise(DuzeContinueButtonClickedEventArgument{});
    Journal().clear();
    HoldTransitions = true;
    // A null step means that the device holds none. The hub then comes to its home, as it does
    // after other reconnects in a session that is still being built.
    Manager->SyncHistoryAfterReconnect(nullptr);
    // The step view hands the 3D view over; the hub's own arrival is still held.
    for (const Action<>& done : std::exchange(HeldTransitions(), {})) done();
    // The loop above calls the held endings but leaves the flag up, unlike ReleaseTransitions. The
    // hub's Restore, started by those endings, is therefore held in its turn, and the hub is on
    // its way without being in.
    ASSERT_EQ(Journal().back(), "hub Restore");
    const std::string me = Frames::Builder("b-1", "install-a", 0);
    Server.Send(Server.Last(),
                Frames::Message("buildcomplete", R"({"Session":)" + Frames::Session("party-1", "Completed", {me}) +
                                                     R"(,"Builder":)" + me + "}"));
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Manager->IsComplete(); }));
    RunFrames(2);
    EXPECT_EQ(Journal().back(), "hub Restore") << "nothing is shown on a hub that is still coming";
    // The hub's arrival ends only here, with two things waiting for it: its home from the
    // reconnect and the celebration from the message. They must run in the order in which they
    // were asked for.
    ReleaseTransitions();
    EXPECT_THAT(Journal(), ElementsAre("step view TransitionOut", "step view HideImmediate", "hub Restore",
                                       "hub ShowHome", "hub ShowCelebration rotating"));
}

// The server had no step for this builder while a hand-over was on screen, and then the model was finished: the
// finished model's celebration stays, and no "no more steps" comes over it, neither from the waiting check nor from a
// hand-over that hides later.
TEST_F(SessionManagerTest, AFinishedModelLeavesNoMoreStepsUnsaid) {
    Start();
    Raise(DuzeContinueButtonClickedEventArgument{});
    StepView().HandoverActive = true;
    Server.Send(Server.Last(), Frames::Message("nostepsavailable", "{}"));
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Manager->HasNoMoreSteps(); }));
    RunFrames(2);
    // The no-more-steps request is waiting behind the hand-over by now, and the journal and the
    // popups are followed from here on.
    Journal().clear();
    const auto popups = Host->Collect<PopupEventArgument>();
    const std::string me = Frames::Builder("b-1", "install-a", 0);
    Server.Send(Server.Last(),
                Frames::Message("buildcomplete", R"({"Session":)" + Frames::Session("party-1", "Completed", {me}) +
                                                     R"(,"Builder":)" + me + "}"));
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Manager->IsComplete(); }));
    StepView().HandoverActive = false;
    RunFrames(3);
    // Hiding a hand-over is a second occasion for the waiting state to come up, besides the check
    // made over the frames. It is raised after the end of the build to show that neither brings it
    // back.
    Raise(HandoverHideEventArgument{});
    RunFrames(3);
    EXPECT_THAT(Journal(), ElementsAre("step view TransitionOut", "step view HideImmediate", "hub Restore",
                                       "hub ShowCelebration rotating"));
    EXPECT_THAT(*popups, testing::IsEmpty());
}

// The server has no step for this builder, and the hub comes for its no-more-steps state; the other builder finishes
// the model before the hub is in, while the step view still hands the 3D view over or, with the parameter set, while
// the hub still takes it. The hub comes in to the celebration, with no "No steps are free right now" over it.
struct TheEndWhileTheHubComesForNoMoreSteps : SessionManagerTest, testing::WithParamInterface<bool> {};

// Both runs expect the same journal, so the moment at which the end arrives must make no
// difference to what the hub finally shows.
TEST_P(TheEndWhileTheHubComesForNoMoreSteps, IsCelebratedWithoutThem) {
    Start();
    Raise(DuzeContinueButtonClickedEventArgument{});
    Journal().clear();
    const auto popups = Host->Collect<PopupEventArgument>();
    HoldTransitions = true;
    Server.Send(Server.Last(), Frames::Message("nostepsavailable", "{}"));
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Manager->HasNoMoreSteps(); }));
    RunFrames(2);
    // Without the parameter, the step view's TransitionOut is still held when the end arrives.
    // With it, that ending runs while the flag stays up, so the hub's Restore is the one being
    // held.
    if (GetParam()) {
        for (const Action<>& done : std::exchange(HeldTransitions(), {})) done();
        ASSERT_EQ(Journal().back(), "hub Restore");
    }
    const std::string me = Frames::Builder("b-1", "install-a", 0);
    Server.Send(Server.Last(),
                Frames::Message("buildcomplete", R"({"Session":)" + Frames::Session("party-1", "Completed", {me}) +
                                                     R"(,"Builder":)" + me + "}"));
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Manager->IsComplete(); }));
    RunFrames(2);
    while (!HeldTransitions().empty()) ReleaseTransitions();
    RunFrames(3);
    EXPECT_THAT(Journal(), ElementsAre("step view TransitionOut", "step view HideImmediate", "hub Restore",
                                       "hub ShowCelebration rotating"));
    EXPECT_THAT(*popups, testing::IsEmpty());
}

// Gives the parameter the values false and true, one run for each of the two moments.
INSTANTIATE_TEST_SUITE_P(HubOnItsWay, TheEndWhileTheHubComesForNoMoreSteps, testing::Bool());

// A link that drops after the model is finished brings the device back into a session that it knows as finished: the
// server tells of its end again, and the history comes after it. The celebration came once, as the model was finished
// or as the finished session opened, and the child may be in the model menu or its photo by then: neither takes the
// hub to its home or celebrates again.
TEST_F(SessionManagerTest, AFinishedSessionKeepsItsCelebrationThroughAReconnect) {
    const std::string me = Frames::Builder("b-1", "install-a", 0);
    const std::string finished =
        R"({"Session":)" + Frames::Session("party-1", "Completed", {me}) + R"(,"Builder":)" + me + "}";
    int ends = 0;
    // Counts how often the end of the session is announced. IsComplete cannot serve for that,
    // because it is already true when the repeated messages come.
    Device->Manager->OnSessionCompleted += [&](const std::shared_ptr<CoBuilding::Session>&) { ++ends; };
    // The order of the passes matters: the first needs a session still being built and leaves it
    // completed, and nothing in the loop sets it back to started.
    for (const bool opensFinished : {false, true}) {
        SCOPED_TRACE(opensFinished ? "opened as finished" : "finished in the step view");
        if (opensFinished) {
            Session().State = "Completed";
            Create();
            Manager->LoadingFinished(false, [] {});
        } else {
            Start();
            Raise(DuzeContinueButtonClickedEventArgument{});
            Server.Send(Server.Last(), Frames::Message("buildcomplete", finished));
            ASSERT_TRUE(Server.WaitFor([&] { return Device->Manager->IsComplete(); }));
        }
        RunFrames(3);
        // Matches the beginning only, since the two passes celebrate differently: rotating when
        // the end is heard during building, plain when the session opens as finished.
        ASSERT_THAT(Journal(), testing::Contains(testing::StartsWith("hub ShowCelebration")));
        Journal().clear();
        ends = 0;

        // Both messages carry the finished session, and each announces the end once, hence the
        // wait for 2. The frames and the sync after it then give the manager every occasion to
        // celebrate again or go to the home, and the journal has to stay empty.
        Server.Send(Server.Last(), Frames::Message("sessionjoined", finished));
        Server.Send(Server.Last(), Frames::Message("buildcomplete", finished));
        ASSERT_TRUE(Server.WaitFor([&] { return ends == 2; }));
        RunFrames(3);
        Manager->SyncHistoryAfterReconnect(nullptr);
        RunFrames(3);
        EXPECT_THAT(Journal(), testing::IsEmpty());
        Manager->Dispose();
        Manager = nullptr;
        RunFrames(1);
    }
}

TEST_F(SessionManagerTest, AfterAReconnectTheTimelineEndsWithTheStepInHandAndTheHubShows) {
    Start();
    IBuildHistoryRequestHandler& history = Device->Manager->BuildHistoryRequestHandler();
    // The request is made first and answered by the scripted message after it. HistoryIsUpToDate
    // tells that the answer, with the steps of index 1 and 0, has been taken in.
    history.RequestAsync({}, Action<RequestFailure>{}, false);
    Server.Send(Server.Last(), Frames::Message("stephistory", R"({"StepHistory":[{"StepId":")" + StepId(1) +
                                                                  R"(","MultiBuildIndex":-1},{"StepId":")" + StepId(0) +
                                                                  R"(","MultiBuildIndex":-1}]})"));
    ASSERT_TRUE(Server.WaitFor([&] { return history.HistoryIsUpToDate; }));
    Raise(DuzeContinueButtonClickedEventArgument{});
    Journal().clear();

    // This step is not part of the history that the server sent, so the sync itself has to bring
    // it into the timeline and put the cursor on it. The index -1 is the one with which it is
    // looked up below.
    auto cached = std::make_shared<BuildStep>();
    cached->StepId = StepId(2);
    cached->MultiBuildIndex = -1;
    Manager->SyncHistoryAfterReconnect(cached);

    EXPECT_THAT(Journal(),
                ElementsAre("step view TransitionOut", "step view HideImmediate", "hub Restore", "hub ShowHome"));
    VarnelInstructionsTimeline& timeline = *Hub().Timeline;
    ASSERT_EQ(StepView().Timeline.Get(), &timeline) << "every view reads the one timeline";
    ASSERT_NE(timeline.GetCurrentStep(), nullptr);
    EXPECT_EQ(timeline.GetCurrentStep()->Id(), StepId(2)) << "the cursor is on the step in hand";
    EXPECT_EQ(timeline.GetStepById(StepId(2), -1), timeline.GetCurrentStep());
    for (int index = timeline.Cursor() + 1; index < timeline.StepCount(); ++index)
        EXPECT_EQ(timeline.Timeline()[index]->As<ZemoraStep>(), nullptr) << "only its closing step may follow";

    Server.Cut(Server.Last());
    ASSERT_TRUE(Server.WaitFor([&] { return !Device->Manager->IsConnected(); }));
    Journal().clear();
    const int steps = Hub().Timeline->StepCount();
    // The same object now names a step that the timeline does not have. Had the sync gone ahead
    // without a link, both the step count and the journal would have changed.
    cached->StepId = StepId(3);
    Manager->SyncHistoryAfterReconnect(cached);
    EXPECT_THAT(Journal(), testing::IsEmpty()) << "without a link, nothing changes";
    EXPECT_EQ(Hub().Timeline->StepCount(), steps);
}

TEST_F(SessionManagerTest, RoutesTheDevelopersShortcutsAndStopsAJumpThatTheExperienceHandedDown) {
    Start();
    Raise(GoToStepEventArgument("3"));
    EXPECT_FALSE(Heard("GoToStepEventArgument")) << "it would come down again";

    // The shortcuts go to the view in front and end at the manager. The hub answers only the one
    // for going forward; in the step view, going back arrives as well.
    Raise(InstantNextPressedEventArgument{});
    EXPECT_THAT(Journal(), ElementsAre("hub InstantNext"));
    Raise(InstantBackPressedEventArgument{});
    EXPECT_THAT(Journal(), ElementsAre("hub InstantNext")) << "the hub has no step before";
    EXPECT_FALSE(Heard("InstantNextPressedEventArgument"));

    Raise(DuzeContinueButtonClickedEventArgument{});
    Journal().clear();
    Raise(InstantBackPressedEventArgument{});
    Raise(HandoverShowEventArgument{});
    EXPECT_THAT(Journal(), ElementsAre("step view InstantBack", "step view Heard HandoverShowEventArgument"));
    EXPECT_EQ(std::ranges::count(Host->EventNames, "HandoverShowEventArgument"), 1)
        << "handed to the step view, which passes it back up, and sent on once";

    // A result other than null says that the manager took the request, which it turns into the
    // event that leaves the building phase.
    EXPECT_NE(Manager->HandleDebugRequest(ExitTimelineDebugRequest()), nullptr);
    EXPECT_TRUE(Heard("ExitTimelineEventArgument"));
}

TEST_F(SessionManagerTest, TheFinalIdleLeavesTheBuildingPhaseOnceAndRestoresTheFrameRate) {
    Start();
    // The hub's idle time, then the kick time after the idle popup.
    RunFor(std::chrono::minutes(10) + std::chrono::minutes(2) + std::chrono::seconds(2));
    // The time run above is the ten and two minutes plus two seconds to spare. These further
    // frames would let a final idle that repeats itself raise the counts below above 1.
    RunFrames(5);
    EXPECT_EQ(std::ranges::count(Host->EventNames, "PopupEventArgument"), 1);
    EXPECT_EQ(std::ranges::count(Host->EventNames, "BuilderIdleFinalTimerElapsed"), 1) << "not again on every frame";
    const auto exit = std::ranges::find(Host->EventNames, "ExitTimelineEventArgument");
    // The distance counts the exit event itself, so 3 guarantees the two entries read after it. If
    // there was no exit event, the distance is 0 and the test stops here instead of reading past
    // the end.
    ASSERT_GE(std::distance(exit, Host->EventNames.end()), 3);
    // The order is fixed: the building phase is left first, then the refresh rate is set, and the
    // final idle is announced last.
    EXPECT_EQ(*std::next(exit), "SetScreenRefreshEventArgument");
    EXPECT_EQ(*std::next(exit, 2), "BuilderIdleFinalTimerElapsed");
}

TEST_F(SessionManagerTest, TimesEachStepOnlyWhileTheBuilderIsInTheStepView) {
    Start();
    // Of the three exits raised in this test only "built" may be timed: this one happens in the
    // hub, and the last one has no step name.
    Raise(StepExitedEventArgument("in the hub"));
    Raise(DuzeContinueButtonClickedEventArgument{});
    RunFor(std::chrono::seconds(3));
    Raise(StepExitedEventArgument("built"));
    Raise(StepExitedEventArgument(""));
    EXPECT_FALSE(Heard("StepExitedEventArgument"));

    const std::vector<JsonValue> steps = Host->TrackedData("timespentinstep");
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0]["step_name"].AsString(), "built");
    EXPECT_EQ(steps[0]["product_number"].AsString(), Sample.Product.Accessor->SkuInfo->Id);
    // The time is sent as text, so it is parsed before the comparison. The bound of 2.9 leaves a
    // tenth of a second below the three that were run.
    EXPECT_GE(std::stof(steps[0]["time_spent"].AsString()), 2.9f);
}

} // namespace
} // namespace QudaPlatform::CoBuilding
