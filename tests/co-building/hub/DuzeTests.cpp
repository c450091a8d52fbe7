/*
 * Takes the hub of a co-building session through its screens and checks the outcome in the running
 * scene: bricks, light, camera, touch targets, events and sounds. The fixture joins a session on a
 * scripted server and fills a short timeline; a test then calls Create and, where it needs them,
 * Enter and Complete, before or between the calls that show a screen. Server messages reach the
 * hub through the connection manager, while events the hub raises travel up to the stage's host,
 * which passes popup requests on to the queue. The 3D view and its camera outlive a hub, so
 * several tests compare poses taken before and after it. Animations and messages advance only
 * while frames run, which is why checks follow RunFor, RunUntil or WaitFor.
 */
#include "agents/popups/IPopupManagerControl.h"
#include "co-building/connection/CompletedSubBuildsRequestHandler.h"
#include "co-building/hub/CelebrationDuzeScreenPresentation.h"
#include "co-building/hub/HomeDuzeScreenPresentation.h"
#include "co-building/hub/ICelebrationDuzeScreenControl.h"
#include "co-building/hub/IDuzeControl.h"
#include "co-building/photo/model-menu/IModelMenuControl.h"
#include "co-building/photo/model-menu/ModelMenuPresentation.h"
#include "co-building/themes/AvatarDataManager.h"
#include "co-building/themes/VarnelFranchiseData.h"
#include "co-building/themes/VarnelFranchiseFactory.h"
#include "co-building/timeline/VarnelInstructionsTimeline.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "co-building/vocabulary/VarnelDebugRequests.h"
#include "directing/contracts/IVideoPlayerControl.h"
#include "engine/async/Time.h"
#include "engine/device/Device.h"
#include "engine/device/Screen.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/input/EventSystem.h"
#include "engine/storage/Files.h"
#include "engine/ui/Canvas.h"
#include "rendering/cameras/PlatformMainCamera.h"
#include "support/co-building/CoBuildingScreens.h"
#include "support/co-building/ScriptedCoBuildingServer.h"
#include "support/engine/Gestures.h"
#include "support/engine/LoopbackServer.h"
#include "support/engine/Videos.h"
#include "support/visualizer/StepViewStage.h"
#include "timeline/TimelineContext.h"
#include "timeline/data/ViewInfo.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;
namespace Frames = ServerFrames;

/// The hub of the co-building sample over the real shared 3D view, a real connection manager with a scripted
/// server, the real screens and popup queue. The device has built the first steps of the quay.
struct Hub : GraphicsTest {
    // Prepares everything around the hub but not the hub itself. Create is left to the test, so
    // that it can first fill Listed, clear the timeline, finish the session or start a film
    // server, all of which the hub may look at as soon as it is made.
    Hub() {
        Localization->AddSource("Varnel");
        Stage.Host->UseLocalization(Localization);
        // The new factory is built from the one it replaces, and it stands before the popup queue
        // and the hub are created through the host.
        Stage.Host->Factory = Make<VarnelAgentFactory>(*Stage.Host->Factory);
        Stage.View->Setup(Data().SceneBricksList);
        Device->Connection->SetConnectionMonitor(false);
        Device->JoinStartedSession("party-1", "b-1");
        // Picks the first sub-build that is a real part of the model. With ten steps in the
        // sample, a parent holding all ten is passed over and one holding four is taken; after
        // that First is no longer empty and later steps change nothing. If no parent qualifies,
        // First stays empty.
        for (const Ref<ZemoraStep>& step : Data().Steps)
            if (step->ParentSubBuild && !step->ParentSubBuild->Steps.empty() && First.empty() &&
                step->ParentSubBuild->Steps.size() < Data().Steps.size())
                First = step->ParentSubBuild->Id();
        // Answers the hub's question about finished sub-builds. Listed is read when the request
        // arrives, so a test must fill it before the hub asks.
        Server.OnAction = [this](ScriptedCoBuildingServer::Peer& peer, const std::string& action, const JsonValue&) {
            if (action != "requestcompletedsubbuilds") return;
            std::string entries;
            // The comma goes in front of an entry only when another stands before it: one id gives
            // one object, two give two objects with a comma between them, and an empty Listed
            // gives an empty array, which is still valid JSON.
            for (const std::string& id : Listed)
                entries +=
                    std::string(entries.empty() ? "" : ",") + R"({"SubBuildId":")" + id + R"(","CompletedBy":"b-1"})";
            Server.Send(peer, Frames::Message("completedsubbuilds", R"({"SubBuilds":[)" + entries + "]}"));
        };
        Popups = Stage.Host->Create<IPopupManagerControl>(CreatePopupManagerOptions());
        // Stands in for the parent that would normally hear popup requests: without this handler a
        // request raised by the hub would be heard but no popup would open.
        Stage.Host->Heard += [this](EventArgument& event) {
            if (auto* request = event.As<PopupEventArgument>()) Popups->ShowPopup(request->PopupArguments);
        };
        // The timeline gets the first three steps of the sample, and cursor 2 is the index of the
        // last of them. The at() call throws if the sample is ever cut to fewer than three.
        for (int i = 0; i < 3; ++i) Timeline->Timeline().push_back(Data().Steps.at(i));
        Timeline->SetCursor(2);
    }

    // Makes the hub over the fixture's services and keeps it in Duze. With the default argument
    // the hub has no film to play, so a celebration goes straight to its turn; a test that wants
    // the film passes a URL. A second call replaces the hub, so the old one should be disposed of
    // first.
    void Create(std::string assemblyVideo = {}) {
        auto* theme = dynamic_cast<VarnelFranchiseData*>(Themes->CurrentFranchiseData());
        Duze = Stage.Host->Create<IDuzeControl>(CreateDuzeViewOptions{
            .ConnectionManager = Device->Manager,
            .VarnelFranchiseData = theme,
            .StepVisualizerControl = Stage.View,
            .TimelineContext = Context,
            .AudioManager = Sounds,
            .PlatformAppSettingsController = Stage.Host->Factory->PlatformAppSettingsController,
            .LocalizationService = Localization,
            .PopupManagerControl = Popups,
            .FranchiseManager = Themes,
            .ExperienceOptions = {.AssemblyVideoUrl = std::move(assemblyVideo)},
            .Timeline = Timeline,
        });
    }

    TimelineData& Data() const { return *Context->TimelineData; }
    BiStep* Current() const { return Timeline->GetCurrentStep()->As<BiStep>(); }
    Transform& Eye() const { return Stage.CameraPose(); }
    PlatformMainCamera& MainCamera() const { return *Stage.View->GetStepCamera()->GetComponent<PlatformMainCamera>(); }
    // The sort order interface is the only way the view hands out its presentation here, so it is
    // cast across to reach the scene object. The cast is by reference and throws if the view is
    // something else.
    SceneObject& ViewObject() const {
        return *dynamic_cast<Presentation&>(*Stage.View->GetUIPresentationSortOrder()).GetSceneObject();
    }
    // Reads 3D input from the raycaster on the shared view: while that component is disabled,
    // drags and taps on the model find no target there.
    bool InputOn() const {
        auto* view = dynamic_cast<Presentation*>(Stage.View->GetUIPresentationSortOrder());
        return view->GetComponent<GraphicRaycaster>()->Enabled();
    }
    template <class T>
    T* View() const {
        // The true asks for inactive objects as well, since a screen or menu has to be found while
        // it is still hidden.
        return Stage.Host->Root->GetComponentInChildren<T>(true);
    }
    std::vector<IRefreshable*> FullRateRequests() const {
        return Stage.Host->RefreshRate->GetAllHighRefreshRateRefreshables();
    }
    /// Restores the hub over the step view and waits until it has taken the 3D view over.
    void Enter() {
        // Restore reports through its callback, so frames and messages have to run until it comes.
        // A failed ASSERT ends only this helper, not the test that called it.
        bool restored = false;
        Duze->Restore([&] { restored = true; }, false);
        ASSERT_TRUE(Server.WaitFor([&] { return restored; }));
    }
    // Starts the way out, hides the screens at once and then waits for the callback, which comes
    // only when the 3D view has been given up. The fade therefore still runs after HideImmediate
    // has returned.
    void Leave() {
        bool left = false;
        Duze->TransitionOut([&] { left = true; }, false);
        Duze->HideImmediate();
        ASSERT_TRUE(Server.WaitFor([&] { return left; }));
    }
    // Ends the session from the server's side and waits until the manager has taken it in. It
    // shows nothing by itself: the test still has to ask for the celebration or the finished
    // model.
    void Complete() {
        Server.Send(Server.Last(),
                    Frames::Message("buildcomplete", R"({"Session":)" +
                                                         Frames::Session("party-1", "Completed",
                                                                         {Frames::Builder("b-1", "install-a", 0)}) +
                                                         "}"));
        ASSERT_TRUE(Server.WaitFor([&] { return Device->Manager->IsComplete(); }));
    }
    SceneBrickList BricksOf(const std::string& id) const {
        SceneBrickList bricks;
        for (const Ref<ZemoraStep>& step : Data().GetSubBuildByIdFromRoot(id)->Steps)
            for (const Handle<SceneBrick>& brick : step->Bricks) bricks.push_back(brick);
        return bricks;
    }
    // True when the given state holds for the whole list. An empty list counts as false, because
    // std::all_of is true on nothing and a check on a sub-build without bricks would then pass
    // unnoticed.
    static bool All(SceneBrickSpan bricks, bool (SceneBrick::*state)() const) {
        return !bricks.empty() &&
               std::all_of(bricks.begin(), bricks.end(), [&](const auto& b) { return (*b.*state)(); });
    }

    /// A child of a child, by its interface.
    template <class T>
    static T* Find(IControl* control) {
        // Searches depth first, starting with the control itself. Only a ControlBase can list
        // children, so the search goes no deeper below other controls; a null control ends in a
        // null result.
        if (auto* found = dynamic_cast<T*>(control)) return found;
        if (auto* parent = dynamic_cast<ControlBase*>(control))
            for (const Ref<IControl>& child : parent->GetChildren())
                if (T* found = Find<T>(child.Get())) return found;
        return nullptr;
    }

    // Members are built in this order, and it matters: the context comes from the stage's sample,
    // the device needs the server, and the timeline needs the context. Duze stands last, so it is
    // released before the things it was given.
    StepViewStage Stage{Sku::CO_BUILDING};
    Ref<VexelLocalizationService> Localization = Make<VexelLocalizationService>();
    Ref<TimelineContext> Context = Stage.Sample.BuildContext(Stage.Sample.Product.LoadAllBricks(0));
    ScriptedCoBuildingServer Server;
    Ref<TestDevice> Device = Make<TestDevice>(Server, "install-a");
    Ref<FranchiseManager> Themes =
        Make<FranchiseManager>(Make<VarnelFranchiseFactory>(AvatarDataManager::LoadFromResources()));
    Ref<VarnelInstructionsTimeline> Timeline = Make<VarnelInstructionsTimeline>(Context.Get());
    Ref<IPopupManagerControl> Popups;
    Ref<SoundRecorder> Sounds = Make<SoundRecorder>();
    // Ids of the sub-builds the server will report as finished, all by builder b-1. Empty means
    // that nothing has been built yet.
    std::vector<std::string> Listed;
    // Id of a sub-build smaller than the whole model, set by the constructor.
    std::string First;
    Ref<IDuzeControl> Duze;
};

// Creating the hub must not show a screen or ask for the full frame rate. ShowNoMoreSteps is then
// called without Enter, which shows that the waiting state and its debug answer do not depend on
// the hub having taken the 3D view.
TEST_F(Hub, StartsHiddenWithTheHomeScreenCurrentAndAnswersItsDebugRequests) {
    Create();
    EXPECT_FALSE(Duze->IsShowing());
    EXPECT_FALSE(Duze->IsActive());
    EXPECT_FALSE(Duze->IsCelebrationActive());
    EXPECT_TRUE(FullRateRequests().empty());
    EXPECT_FALSE(DebugRequestResult<bool>::In(Duze->HandleDebugRequest(VarnelCelebrationScreenStateRequest{})));
    Duze->ShowNoMoreSteps();
    EXPECT_TRUE(DebugRequestResult<bool>::In(Duze->HandleDebugRequest(DebugRequestHasActiveNoMoreSteps{})));
    EXPECT_TRUE(Duze->IsActive());
}

TEST_F(Hub, DrawsTheFinishedSubBuildsSolidAndTheRestGhostedAndLightsTheModelFromItsOwnDirection) {
    ASSERT_FALSE(First.empty());
    // Listed is set before the hub exists, so the answer to its first request already names the
    // sub-build.
    Listed = {First};
    Create();
    Enter();
    Duze->ShowHome(true);
    // The list of finished sub-builds comes over the connection, so the bricks turn solid some
    // time after ShowHome and have to be waited for.
    ASSERT_TRUE(Server.WaitFor([&] { return All(BricksOf(First), &SceneBrick::IsVisible); }));
    const auto& whole = Duze->GetEoahStep()->CurrentView->ActiveBricks;
    const auto ghosted = std::count_if(whole.begin(), whole.end(), [](const auto& b) { return b->IsGhosted(); });
    EXPECT_GT(ghosted, 0) << "the rest of the model waits, ghosted";
    EXPECT_TRUE(Duze->IsActive());

    // Comparing the angle between the two rotations leaves room for rounding, which a comparison
    // of the components would not.
    const Quaternion light = MainCamera().MainLight->GetTransform()->Rotation();
    EXPECT_LT(Quaternion::Angle(light, Quaternion::Euler({60, -115, 2})), 0.01f);
    EXPECT_EQ(MainCamera().MainLight->ShadowStrength, 0.3f);
    // Slightly longer than the half second of the fade, so that the strength has reached its end
    // value of 1.
    RunFor(0.6s);
    EXPECT_FLOAT_EQ(MainCamera().ShadowStrength, 1) << "the shadows come in over half a second";
    EXPECT_TRUE(Server.WaitFor([&] { return Server.CountOf("buildersinsession") >= 1; }));
}

TEST_F(Hub, ItsButtonsTakeRealTouchesOverTheSharedViewWhileTheModelBetweenThemStillTurns) {
    const auto continued = Stage.Host->Collect<DuzeContinueButtonClickedEventArgument>();
    Create();
    Enter();
    Duze->ShowHome(true);
    // Lets the panels come to rest first; a button still on its way in could be missed by the
    // touch test.
    RunFor(1.2s);
    for (const char* button : {"BackButton", "ElementListButton", "SettingsButton", "AddToParty", "BuildButton"})
        EXPECT_TRUE(FindTappable(button)) << button << " lies under the shared view's gesture field";
    // Casts a ray at the exact middle of the screen, where no panel should lie. The first hit is
    // the one that would receive the touch, so an invisible full-screen graphic of the hub in
    // front of the gesture field would fail here.
    const auto middle =
        EventSystem::RaycastAll(Vector2(Engine::Screen::Width() / 2.0f, Engine::Screen::Height() / 2.0f));
    ASSERT_FALSE(middle.empty());
    EXPECT_EQ(middle.front().Target->Name, "GestureInputField") << "a drag on the model still turns it";
    Tap("BuildButton");
    EXPECT_EQ(continued->size(), 1);

    Complete();
    Duze->ShowCompleted();
    RunFor(1.2s);
    for (const char* button : {"FinishedButton", "TroubleshooterButton", "ElementListButton"})
        EXPECT_TRUE(FindTappable(button)) << button << " on the finished model";
}

// Compares local brick positions and the camera with the step's own data. The positions are taken
// before Enter, because afterwards the hub may already have moved them.
TEST_F(Hub, LeavingPutsTheStepBackAtItsRestPoseAndLeavesNoFullRateRequest) {
    Create();
    std::vector<Vector3> rest;
    for (const auto& brick : Current()->MainView->ActiveBricks) rest.push_back(brick->GetTransform()->LocalPosition());
    Enter();
    Duze->ShowHome(true);
    RunFor(1s);
    Leave();
    EXPECT_FALSE(Duze->IsShowing());
    // Runs on after leaving, so that a leftover animation which still moved bricks or camera would
    // show up in the checks below.
    RunFor(1s);
    const auto& bricks = Current()->MainView->ActiveBricks;
    for (size_t i = 0; i < bricks.size(); ++i)
        EXPECT_LT(Vector3::Distance(bricks[i]->GetTransform()->LocalPosition(), rest[i]), 1e-4f);
    EXPECT_LT(Vector3::Distance(Eye().Position(), Current()->MainView->CameraData->position), 1e-3f)
        << "the camera is back at the step's pose";
    EXPECT_TRUE(FullRateRequests().empty()) << "no request for the full frame rate is left behind";
}

TEST_F(Hub, HandsThe3DViewBackAlsoWhenItsFadeIsCutShort) {
    // An instant change of the shared view, or the view switched off, stops the fade of the hub's model.
    const std::vector<std::pair<std::string, std::function<void()>>> cuts{
        {"bricks ghosted at once", [this] { Stage.View->GhostBricks({}, 0); }},
        {"the view switched off", [this] { ViewObject().SetActive(false); }},
    };
    // Each round makes and disposes of its own hub on the same stage, so the second cut also runs
    // against a view that an earlier hub has given back.
    for (const auto& [cut, apply] : cuts) {
        SCOPED_TRACE(cut);
        Create();
        Enter();
        Duze->ShowHome(true);
        RunFor(1s);
        bool left = false;
        Duze->TransitionOut([&] { left = true; }, false);
        Duze->HideImmediate();
        // A few frames let the fade begin before it is cut; applied at once, the cut might find no
        // fade to stop.
        RunFrames(3);
        apply();
        EXPECT_TRUE(RunUntil([&] { return left; }, 5s)) << "the session manager waits for this to switch views";
        // The second cut switches the view off, and the next use of the stage needs it on again.
        ViewObject().SetActive(true);
        Duze->Dispose();
        RunFrames(1);
    }
}

// Follows the camera frame by frame instead of only looking at the end, because a full turn ends
// where it began and would look the same as no turn at all.
TEST_F(Hub, AFinishedModelTurnsOnceInTwoSecondsAndCelebratesFromTheFirstSecond) {
    Create();
    Complete();
    Enter();
    const Vector3 start = Eye().Position();
    const double begun = Time::Now();
    Duze->ShowCelebration(true, false);
    EXPECT_FALSE(InputOn()) << "no 3D input until the end";
    auto* celebration = View<CelebrationDuzeScreenPresentation>();
    std::optional<double> confetti;
    float farthest = 0;
    // Runs a little past the two seconds, so the last sample lies after the end of the turn and
    // the distance to the start can be checked.
    while (Time::Now() - begun < 2.05) {
        RunFrames(1);
        farthest = std::max(farthest, Vector3::Distance(Eye().Position(), start));
        // Keeps the first moment at which the confetti is fully opaque. Once the optional holds a
        // value, later frames leave it alone, so a moment of 1.01 seconds stays 1.01 and lies
        // within the allowed 0.95 to 1.05.
        if (!confetti && celebration->ConfettiImages()[0]->GetColor().a == 1) confetti = Time::Now() - begun;
    }
    EXPECT_GT(farthest, 1) << "the camera went round";
    EXPECT_LT(Vector3::Distance(Eye().Position(), start), 1e-2f) << "and ends where it began";
    ASSERT_TRUE(confetti.has_value());
    EXPECT_NEAR(*confetti, 1.0, 0.05) << "the celebration starts halfway through the turn";
    EXPECT_TRUE(Duze->IsCelebrationActive());
    ASSERT_TRUE(RunUntil([&] { return InputOn(); }, 8s)) << "input comes back at the end";
    // Begins a second celebration and asks for the finished model right away. That request must
    // not end the celebration, unlike ShowHome or ShowNoMoreSteps, which cut it short.
    Duze->ShowCelebration(true, false);
    Duze->ShowCompleted();
    EXPECT_TRUE(Duze->IsCelebrationActive());
}

TEST_F(Hub, AnInstantCelebrationGivesInputAndShadowsBackWithoutAnAnimation) {
    Create();
    Complete();
    // Shadows are turned off beforehand, so a strength of 1 later on can only come from the
    // celebration bringing them back.
    Duze->EnableShadows(false);
    Enter();
    Duze->ShowCelebration(false, true);
    EXPECT_TRUE(InputOn()) << "no video: input is back at once";
    EXPECT_TRUE(Duze->IsShowing());
    RunFor(0.6s);
    EXPECT_FLOAT_EQ(MainCamera().ShadowStrength, 1) << "and the shadows";
    EXPECT_FALSE(View<CelebrationDuzeScreenPresentation>()->IsCelebrationAnimationPlaying());
    EXPECT_FALSE(Duze->IsCelebrationActive() && !Duze->IsActive());
}

TEST_F(Hub, TheEndVideoComesFirstAndTheModelMenuAfterTheCelebration) {
    // A film that plays: one that cannot be played is skipped, and the celebration goes on at once.
    LoopbackServer films;
    films.Serve("/assembly.mp4", {Files::ReadText(WriteSampleVideo())});
    Create(films.Url("/assembly.mp4"));
    Complete();
    Enter();
    const Vector3 start = Eye().Position();
    Duze->ShowCelebration(true, false);
    // Longer than the two seconds of a turn. A turn that had started beside the film would have
    // moved the camera by now or played its sound, and the two checks below would see one or the
    // other.
    RunFor(2.5s);
    EXPECT_EQ(Eye().Position(), start) << "no turn while the video plays";
    EXPECT_TRUE(Sounds->Played.empty());
    auto* menu = Find<IModelMenuControl>(Duze.Get());
    ASSERT_TRUE(menu);
    // Tells the menu that the film was closed, as its player would, instead of waiting for the
    // film to end. The turn must follow from this event alone.
    VideoClosedEventArgument closed;
    menu->Notify(closed);
    ASSERT_TRUE(RunUntil([&] { return Vector3::Distance(Eye().Position(), start) > 1; }, 3s))
        << "the turn follows the video";
    EXPECT_EQ(Sounds->Played, std::vector<std::string>{"vn_model_complete_long"}) << "and the sound with it";
    auto* menuView = View<ModelMenuPresentation>();
    ASSERT_TRUE(menuView);
    // The turn is already under way here, so two more seconds fall within the celebration, when
    // the menu must still be hidden.
    RunFor(2s);
    EXPECT_FALSE(menuView->GetSceneObject()->ActiveSelf()) << "not during the celebration";
    ASSERT_TRUE(RunUntil([&] { return InputOn(); }, 8s));
    RunFor(1s);
    EXPECT_TRUE(menuView->GetSceneObject()->ActiveSelf()) << "the menu slides in after it, with its photo card";
    EXPECT_TRUE(menu->HasContent());
}

// A party continued after its end opens on the celebration as soon as the hub is made, while the model menu still
// slides away from its making; with no step in hand the hub comes in at once. The film plays to its end, and the
// child is given the model menu with its photo card and the model back.
TEST_F(Hub, ASessionThatOpensFinishedPlaysItsFilmThroughAndBringsTheModelMenu) {
    LoopbackServer films;
    films.Serve("/assembly.mp4", {Files::ReadText(WriteSampleVideo())});
    // Without steps there is no step in hand. Both this and Complete come before Create, so the
    // hub meets a session that is already finished when it is made.
    Timeline->Timeline().clear();
    Complete();
    Create(films.Url("/assembly.mp4"));
    const double made = Time::Now();
    Duze->EnableShadows(false);
    Enter();
    Duze->ShowCelebration(false, false);
    EXPECT_LT(Time::Now() - made, 0.5) << "the hub's first view follows it at once";
    auto* menu = Find<IModelMenuControl>(Duze.Get());
    ASSERT_TRUE(menu);
    // Here nothing closes the film by hand: the event has to come from the menu once the film has
    // run to its end.
    const auto ended = Stage.Host->Collect<ModelMenuHiddenEventArgument>();
    ASSERT_TRUE(RunUntil([&] { return !ended->empty(); }, 10s)) << "the film came to no end";
    ASSERT_TRUE(RunUntil([&] { return InputOn(); }, 10s)) << "the celebration came to no end";
    RunFor(1s);
    EXPECT_TRUE(View<ModelMenuPresentation>()->GetSceneObject()->ActiveInHierarchy());
    EXPECT_TRUE(menu->HasContent());
}

// Presses the instant next in three states. While the server has no step it does nothing, on the
// home screen it continues, and on a finished model it leaves the hub. The press takes its meaning
// from the session, not from the last screen asked for.
TEST_F(Hub, GoesOnAtOnceAsTheScreenAllows) {
    const auto continued = Stage.Host->Collect<DuzeContinueButtonClickedEventArgument>();
    const auto finished = Stage.Host->Collect<DuzeCelebrationFinishedClickedEventArgument>();
    const auto exits = Stage.Host->Collect<DuzeExitEventArgument>();
    Create();
    Server.Send(Server.Last(), Frames::Message("nostepsavailable", "{}"));
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Manager->HasNoMoreSteps(); }));
    Duze->ShowNoMoreSteps();
    Duze->InstantNextPressed();
    EXPECT_TRUE(continued->empty()) << "nothing while the server has no step";

    // A new step from the server lifts the waiting state without any call on the hub.
    Server.Send(Server.Last(), Frames::BuildStep("step-4"));
    ASSERT_TRUE(Server.WaitFor([&] { return !Duze->IsNoMoreStepsActive(); }));
    Duze->ShowHome(false);
    Duze->InstantNextPressed();
    ASSERT_EQ(continued->size(), 1);
    // The two calls above run back to back, so a measured time would be close to zero; an instant
    // next reports exactly 1 instead.
    EXPECT_EQ(continued->front().TimeSpent, 1.0);

    Complete();
    Enter();
    Duze->ShowCelebration(true, false);
    RunFor(0.2s);
    Duze->ShowHome(false);
    Duze->InstantNextPressed();
    EXPECT_EQ(continued->size(), 1) << "after the turn has begun, the finished event";
    EXPECT_EQ(finished->size(), 1);
    ASSERT_EQ(exits->size(), 1);
    EXPECT_EQ(exits->front().TimeSpent, 0);
    // EventNames keeps the order in which events arrived at the host, so the earlier position is
    // the earlier event. The size checks above make sure that the exit and the finished event were
    // really raised.
    const auto& names = Stage.Host->EventNames;
    const auto exitAt = std::find(names.begin(), names.end(), "DuzeExitEventArgument");
    const auto finishedAt = std::find(names.begin(), names.end(), "DuzeCelebrationFinishedClickedEventArgument");
    EXPECT_LT(exitAt, finishedAt) << "the exit travels up before the finished event";
    const std::vector<JsonValue> clicks = Stage.Host->TrackedData("button_click");
    // Three presses were made, but only the one that finished the celebration is tracked as a
    // button click.
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0]["label"].AsString(), "vn-celebration-done-click");
}

// The hub's screens go with it, so a celebration begun on them afterwards would run on nothing; the shared view stays,
// and the turn of its camera ends with the hub.
TEST_F(Hub, DisposedInTheFirstSecondOfTheTurnItCelebratesNothing) {
    LogCapture log;
    Create();
    Complete();
    Enter();
    Duze->ShowCelebration(true, false);
    // The celebration would start one second into the turn, so half a second leaves both the turn
    // and that start still pending when the hub goes.
    RunFor(0.5s);
    ASSERT_TRUE(Duze->IsCelebrationActive()) << "the turn is under way";
    Duze->Dispose();
    const Vector3 left = Eye().Position();
    // Long enough to pass the one-second mark and the end of the turn, where a callback left
    // behind would act.
    RunFor(2s);
    EXPECT_EQ(Eye().Position(), left) << "the camera stops where the turn left it";
    EXPECT_THAT(log.Errors(), testing::IsEmpty()) << "no celebration starts on the screens that went with the hub";
}

// Another screen, or the child's leaving, may cut a celebration short in the turn's first second or later. It is over
// then: no celebration starts on the hidden screen, and where the hub stays the model is the child's again at once.
TEST_F(Hub, ACelebrationCutShortIsOverAndLeavesTheModelToTheChild) {
    LogCapture log;
    Create();
    Complete();
    Enter();
    auto* celebration = View<CelebrationDuzeScreenPresentation>();
    // A cut at 200 ms falls before the celebration starts at one second, and one at 1200 ms falls
    // after it, while the camera is still turning. The cases share one hub, so a celebration must
    // also be able to begin again after a cut.
    const struct {
        const char* Cut;
        std::chrono::milliseconds At;
    } cases[] = {{"home", 200ms}, {"no more steps", 1200ms}, {"home", 1200ms}, {"leave", 200ms}};
    for (const auto& cut : cases) {
        SCOPED_TRACE(testing::Message() << cut.Cut << " at " << cut.At.count() << " ms");
        Duze->ShowCelebration(true, false);
        RunFor(cut.At);
        const std::string_view how = cut.Cut;
        if (how == "home") Duze->ShowHome(false);
        if (how == "no more steps") Duze->ShowNoMoreSteps();
        if (how == "leave") Leave();
        const bool stays = how != "leave";
        if (stays) EXPECT_TRUE(InputOn()) << "at once";
        bool celebrated = false;
        // Looks at the animation in each frame for five seconds and remembers whether it ever
        // played. A single look at the end would miss a celebration that started late and was
        // already over.
        for (const double until = Time::Now() + 5; Time::Now() < until;) {
            RunFrames(1);
            celebrated |= celebration->IsCelebrationAnimationPlaying();
        }
        EXPECT_FALSE(celebrated) << "no celebration after the cut";
        if (stays) EXPECT_TRUE(InputOn()) << "and later";
        EXPECT_THAT(log.Errors(), testing::IsEmpty());
        // Leaving gave the 3D view back, so the hub has to take it over again before it can show
        // the finished model and serve the next case.
        if (!stays) Enter();
        Duze->ShowCompleted();
        EXPECT_TRUE(celebration->IsActive()) << "the finished model's screen comes when asked";
    }
}

TEST_F(Hub, WithoutAStepTheFinishedModelIsSolidAndLeavingMovesNoCamera) {
    // With no steps there is no pose to return the camera to, so leaving must keep it exactly
    // where it is; hence the exact comparison at the end.
    Timeline->Timeline().clear();
    Create();
    Enter();
    Duze->ShowNoMoreSteps();
    const auto& whole = Duze->GetEoahStep()->CurrentView->ActiveBricks;
    EXPECT_TRUE(All(whole, &SceneBrick::IsVisible)) << "nothing known to be built: the whole model";
    const Vector3 before = Eye().Position();
    Leave();
    RunFor(0.5s);
    EXPECT_EQ(Eye().Position(), before);
}

TEST_F(Hub, AfterTheTroubleshooterTheFinishedModelComesBackWithoutANewTurn) {
    Create();
    Complete();
    Enter();
    Duze->ShowCompleted();
    auto* celebration = View<CelebrationDuzeScreenPresentation>();
    // The panel is found by its object name, inactive ones included. The assertion after the loop
    // stops the test if the name has changed, before the pointer is used.
    RectTransform* panel = nullptr;
    for (RectTransform* rect : celebration->GetSceneObject()->GetComponentsInChildren<RectTransform>(true))
        if (rect->ObjectName() == "TopLeftPanel") panel = rect;
    ASSERT_TRUE(panel);
    // Both values are taken before any frame has run since ShowCompleted: the panel is then still
    // at the start of its slide, and the camera has had no time to move.
    const Vector3 eye = Eye().Position();
    const float start = panel->AnchoredPosition().x;
    RunFor(0.6s);
    EXPECT_GT(panel->AnchoredPosition().x, start) << "the panels slide in";
    EXPECT_EQ(Eye().Position(), eye) << "no turn";
    EXPECT_FALSE(Duze->IsCelebrationActive() && celebration->IsCelebrationAnimationPlaying());
}

/// The hub's two screens as a phone and as a tablet show them, over the sample's whole model.
struct HubPictures : Hub, testing::WithParamInterface<bool> {};

TEST_P(HubPictures, HomeAndCelebration) {
    const bool tablet = GetParam();
    // The device and its orientation are set before the hub is created, so that its screens are
    // laid out for the right size from the start.
    if (tablet) Engine::Device::Describe(Engine::Device::SimulatedTablet());
    Engine::Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    const std::string device = tablet ? "tablet" : "phone";
    Listed = {First};
    Create();
    Enter();
    Duze->ShowHome(true);
    RunFor(1s);
    StepViewStage::Picture("hub-home-" + device);

    Complete();
    Duze->ShowCelebration(false, false);
    // The first picture is taken while the figures are still on the screen, the second four
    // seconds later. Equal pixels would mean that they never appeared or never left.
    RunFor(1.8s);
    const Bitmap celebrating = StepViewStage::Picture("hub-celebration-" + device);
    RunFor(4s);
    const Bitmap celebrated = StepViewStage::Picture("hub-celebrated-" + device);
    EXPECT_NE(celebrating.Pixels, celebrated.Pixels) << "the figures have left";
    const auto* menu = View<ModelMenuPresentation>();
    ASSERT_TRUE(menu && menu->GetSceneObject()->ActiveSelf()) << "the model menu follows the celebration";
    // Finds the highest corner of the close button in screen pixels, where y grows upwards. On a
    // screen 1080 high, corners at 980 and 1060 give 1060 and pass; a top edge at 1090 would be
    // cut off and fail. The very low start value gives way to the first corner.
    float closeTop = -1e9f;
    for (const Vector3& corner : menu->CloseButton()->GetComponent<RectTransform>()->WorldCorners())
        closeTop = std::max(closeTop, RectTransform::WorldToScreenPoint(corner, nullptr).y);
    EXPECT_LT(closeTop, static_cast<float>(Engine::Screen::Height())) << "its close button is wholly on the screen";
}

// Runs the pictures once per device kind: false is the phone, true the tablet. The lambda turns
// the flag into a readable suffix for the test name.
INSTANTIATE_TEST_SUITE_P(Devices, HubPictures, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Tablet" : "Phone"; });

} // namespace
} // namespace QudaPlatform::CoBuilding
