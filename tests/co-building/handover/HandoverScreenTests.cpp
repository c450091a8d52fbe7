#include <cmath>
#include <optional>

#include "co-building/avatars/IAvatarBubbleControl.h"
#include "co-building/connection/HandoverQueueManager.h"
#include "co-building/handover/HandoverDebugRequests.h"
#include "co-building/handover/HandoverPresentation.h"
#include "co-building/handover/IHandoverControl.h"
#include "co-building/hub/IHomeDuzeScreenControl.h"
#include "co-building/themes/AvatarDataManager.h"
#include "co-building/themes/VarnelFranchiseData.h"
#include "co-building/themes/VarnelFranchiseFactory.h"
#include "co-building/timeline/VarnelInstructionsTimeline.h"
#include "co-building/timeline/VnExperienceData.h"
#include "engine/core/Limits.h"
#include "engine/device/Device.h"
#include "framework/helpers/TextureExtensions.h"
#include "framework/logging/TavoLogger.h"
#include "rendering/TRPCamera.h"
#include "support/co-building/CoBuildingScreens.h"
#include "support/co-building/ScriptedCoBuildingServer.h"
#include "support/engine/Gestures.h"
#include "support/engine/Processes.h"
#include "support/rendering/BrickStage.h"
#include "support/services/ServicesHost.h"
#include "support/timeline/SampleTimeline.h"
#include "timeline/explosions/IExplosionsManager.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;
namespace Frames = ServerFrames;

/// The hand-over screen over a real connection manager and a sample path, wired to the session's queue of pass
/// hand-overs as the session manager wires the view in front. This device is builder b-1; b-2, b-3 and b-4 are in
/// the session too.
struct HandoverScreen : BrickStage {
    HandoverScreen() {
        UseCoBuildingScreens(*Host);
        Device->Connection->SetConnectionMonitor(false);
        Device->JoinStartedSession("party-1", "b-1");
        SendBuilders(Install(1));
        EXPECT_TRUE(Server.WaitFor([&] { return Device->Manager->GetUserById(Id(3), Install(3)) != nullptr; }));
        Open();
    }

    /// The session's four builders, as the server tells them when one joins; b-2's install id is the one given.
    void SendBuilders(const std::string& secondInstall) {
        std::vector<std::string> builders;
        for (int index = 0; index < 4; ++index)
            builders.push_back(
                Frames::Builder(Id(index), index == 1 ? secondInstall : Install(index), index, "Connected"));
        Server.Send(Server.Last(), Frames::Message("builderjoinedsession",
                                                   R"({"Session":)" + Frames::Session("party-1", "Started", builders) +
                                                       R"(,"Builder":)" + builders.back() + "}"));
    }

    ~HandoverScreen() override {
        if (Screen) Screen->Dispose();
        RunFrames(2);
    }

    static std::string Id(int index) { return "b-" + std::to_string(index + 1); }
    static std::string Install(int index) { return index == 0 ? "install-a" : "install-" + std::to_string(index); }

    void Open() {
        auto* theme = dynamic_cast<VarnelFranchiseData*>(Themes->CurrentFranchiseData());
        Screen = Host->Create<IHandoverControl>(HandoverScreenCreateOptions{
            .ConnectionManager = Device->Manager.Get(),
            .Timeline = Timeline.Get(),
            .VarnelFranchiseData = theme,
            .ExplosionManager = Lighthouse.Context->ExplosionsManager.Get(),
            .Camera = _main,
        });
        Screen->HideImmediate({});
        View = Host->Root->GetComponentInChildren<HandoverPresentation>(true);
        IHandoverQueueHandler& queue = Device->Manager->HandoverQueueHandler();
        queue.OnHandoverAdded += [this](const std::shared_ptr<HandoverInfo>& handover) {
            if (Screen) Screen->OnPassHandover(handover);
        };
        queue.OnHandoverRemoved += [this](const std::shared_ptr<HandoverInfo>& handover) {
            if (Screen) Screen->OnHandoverAcknowledged(handover);
        };
    }

    std::string StepId(int index) const { return Lighthouse.Data->Steps.at(index)->Id(); }

    /// A server step whose receive list holds these entries.
    Task<> ReceiveStep(std::vector<SubbuildData> entries) {
        auto step = std::make_shared<BuildStep>();
        step->StepId = StepId(2);
        step->Receive = std::make_shared<std::vector<SubbuildData>>(std::move(entries));
        _stepData.push_back(std::make_unique<HandoverBuildStepData>(step));
        return Screen->ProcessHandoverDataFromBuildStep(_stepData.back().get(), {});
    }

    /// A server step whose receive list holds one entry from each of the given builders.
    Task<> Receive(const std::vector<int>& senders, const std::string& count = "1", std::string stepId = {}) {
        std::vector<SubbuildData> entries;
        for (int sender : senders) {
            SubbuildData entry;
            entry.SubBuildId = "sub-" + std::to_string(sender);
            entry.StepId = stepId.empty() ? StepId(1) : stepId;
            entry.SubBuildName = "Lantern";
            entry.SubBuildCount = count;
            entry.FromBuilderId = Id(sender);
            entry.InstallId = Install(sender);
            entry.BuilderIndex = sender;
            entry.AvatarIndex = sender;
            entries.push_back(entry);
        }
        return ReceiveStep(std::move(entries));
    }

    /// A server step whose receive list hands over these sub-builds of b-2's.
    Task<> ReceiveMany(const std::vector<std::string>& subBuilds) {
        std::vector<SubbuildData> entries;
        for (const std::string& subBuild : subBuilds) {
            SubbuildData entry;
            entry.SubBuildId = subBuild;
            entry.StepId = StepId(1);
            entry.SubBuildCount = "1";
            entry.FromBuilderId = Id(1);
            entry.InstallId = Install(1);
            entry.AvatarIndex = 1;
            entries.push_back(entry);
        }
        return ReceiveStep(std::move(entries));
    }

    /// A server step whose receive list hands over that sub-build from each of these givers, whom the session does not
    /// hold.
    Task<> ReceiveFromGivers(const std::string& subBuild, const std::vector<std::string>& givers) {
        std::vector<SubbuildData> entries;
        for (const std::string& giver : givers) {
            SubbuildData entry;
            entry.SubBuildId = subBuild;
            entry.StepId = StepId(1);
            entry.SubBuildCount = "1";
            entry.FromBuilderId = giver;
            entry.InstallId = "install-away";
            entry.AvatarIndex = 2;
            entries.push_back(entry);
        }
        return ReceiveStep(std::move(entries));
    }

    void PassTo(int receiver, int stepIndex) {
        Server.Send(Server.Last(),
                    Frames::Message("handoversubbuild",
                                    R"({"SubBuildId":"sub-)" + std::to_string(stepIndex) + R"(","StepId":")" +
                                        StepId(stepIndex) + R"(","HandoverTo":")" + Id(receiver) +
                                        R"(","InstallId":")" + Install(receiver) + R"(","SubBuildCount":"1"})"));
    }

    /// The receiver's acceptance, by the install id given or else by its own.
    void Acknowledge(int receiver, int stepIndex, const std::optional<std::string>& installId = std::nullopt) {
        Server.Send(Server.Last(),
                    Frames::Message("handoveracknowledged", R"({"SubBuildId":"sub-)" + std::to_string(stepIndex) +
                                                                R"(","HandedoverToBuilderId":")" + Id(receiver) +
                                                                R"(","HandedoverToInstallId":")" +
                                                                installId.value_or(Install(receiver)) + R"("})"));
    }

    std::vector<JsonValue> Acknowledgements() const {
        std::vector<JsonValue> sent;
        for (const auto& peer : Server.Peers)
            for (std::size_t index = 0; index < peer.Actions.size(); ++index)
                if (peer.Actions[index] == "acknowledgehandover") sent.push_back(peer.Frames[index]);
        return sent;
    }

    /// The face of the giver who came from the waiting row, which stands beside the column and not in its slot.
    const Transform* NextGiversFace() const {
        for (const Transform* child : View->GetTransform()->FindDescendant("Fit")->Children())
            if (child->ObjectName() == "AvatarBubble(Clone)") return child->FindDescendant("Main");
        ADD_FAILURE() << "no giver came from the row";
        return View->GetTransform();
    }

    void TapConfirm() { Tap(View->GetTransform()->FindDescendant("ConfirmButton")); }

    int BubbleCount() const {
        int count = 0;
        for (const Ref<IControl>& child : dynamic_cast<ControlBase*>(Screen.Get())->GetChildren())
            if (dynamic_cast<IAvatarBubbleControl*>(child.Get())) ++count;
        return count;
    }

    ScriptedCoBuildingServer Server;
    Ref<TestDevice> Device = Make<TestDevice>(Server, "install-a");
    Ref<ServicesHost> Host = Make<ServicesHost>();
    Ref<FranchiseManager> Themes =
        Make<FranchiseManager>(Make<VarnelFranchiseFactory>(AvatarDataManager::LoadFromResources()));
    SampleTimeline Lighthouse{Sku::LIGHTHOUSE};
    Ref<VarnelInstructionsTimeline> Timeline = Make<VarnelInstructionsTimeline>(Lighthouse.Context);
    Ref<IHandoverControl> Screen;
    Handle<HandoverPresentation> View;

private:
    std::vector<std::unique_ptr<HandoverBuildStepData>> _stepData;
};

TEST_F(HandoverScreen, AReceivedSubBuildShowsBothBuildersAndItsPictureAndHoldsStepsUntilConfirmed) {
    const auto shows = Host->Collect<HandoverShowEventArgument>();
    const auto hides = Host->Collect<HandoverHideEventArgument>();
    int stepsHeard = 0;
    Device->Manager->OnBuildMessage += [&](const std::string&, const std::shared_ptr<BuildStep>&) { ++stepsHeard; };

    Await(Receive({1}));
    EXPECT_TRUE(Screen->IsShowing());
    EXPECT_TRUE(Screen->IsHandoverActive());
    EXPECT_EQ(shows->size(), 1u);
    EXPECT_EQ(BubbleCount(), 2) << "the local builder on the left, the giver on the right";
    EXPECT_FALSE(View->IsModal()) << "a receive hand-over fills the screen";
    ASSERT_TRUE(View->Picture());
    EXPECT_EQ(View->Picture()->Size(), HandoverPresentation::GetSubBuildImageSize());
    EXPECT_TRUE(FindOpaqueBox(dynamic_cast<RenderTexture*>(View->Picture())->ReadBitmap()));
    EXPECT_TRUE(View->IsConfirmButtonLocked()) << "until the picture has flown once";
    EXPECT_EQ(FindTappable("ConfirmButton"), nullptr) << "a tap on the button is lost until then";
    EXPECT_EQ(View->ConfirmButtonText(), "Done") << "nothing else waits";
    EXPECT_TRUE(DebugRequestResult<bool>::In(Screen->HandleDebugRequest(DebugRequestHasActiveFullscreenHandover{})));
    EXPECT_EQ(DebugRequestResult<Handle<TimelineStep>>::In(
                  Screen->HandleDebugRequest(DebugRequestActiveFullscreenHandoverStep{}))
                  .Get(),
              Timeline->GetStepById(StepId(1), -1));

    Server.Send(Server.Last(), Frames::BuildStep(StepId(3)));
    Server.Send(Server.Last(), Frames::BuildStep(StepId(4)));
    // Both have reached the device, which holds the latest, before the picture has flown and the child confirms.
    ASSERT_TRUE(Server.WaitFor([&] {
        const auto held = Device->Manager->GetQueuedBuildMessage();
        return held && held->StepId == StepId(4);
    }));
    RunFor(2.2s);
    EXPECT_EQ(stepsHeard, 0) << "the step change waits for the confirmation";
    EXPECT_TRUE(View->IsPictureFlying());
    EXPECT_FALSE(View->IsConfirmButtonLocked());
    EXPECT_NE(FindTappable("ConfirmButton"), nullptr);

    TapConfirm();
    ASSERT_TRUE(Server.WaitFor([&] { return Acknowledgements().size() == 1; }));
    const JsonValue data = Acknowledgements()[0]["data"];
    EXPECT_EQ(data["SubBuildId"].AsString(), "sub-1");
    EXPECT_EQ(data["HandoverFromBuilderId"].AsString(), "b-2");
    EXPECT_EQ(data["HandoverFromInstallId"].AsString(), "install-1");
    EXPECT_FALSE(Screen->IsHandoverActive());
    EXPECT_EQ(hides->size(), 1u);
    RunFor(0.5s);
    EXPECT_FALSE(Screen->IsShowing());
    EXPECT_EQ(BubbleCount(), 0);
    EXPECT_EQ(stepsHeard, 1) << "once hidden, only the latest held step comes through";
    RunFor(1s);
    EXPECT_EQ(Acknowledgements().size(), 1u);
}

TEST_F(HandoverScreen, EveryWayOfConfirmingSendsOneAcknowledgementAndAPassSendsNone) {
    const std::vector<std::function<void()>> confirmations{
        [&] { TapConfirm(); },
        [&] { Screen->CloseCurrentHandover(); },
        [&] { Screen->OnNextClicked(); },
        // The device's back key, as the screen's only button.
        [&] { PressKey(KeyCode::Escape); },
    };
    for (std::size_t way = 0; way < confirmations.size(); ++way) {
        Await(Receive({2}));
        RunFor(2.2s);
        confirmations[way]();
        ASSERT_TRUE(Server.WaitFor([&] { return Acknowledgements().size() == way + 1; })) << way;
        RunFor(0.5s);
    }
    PassTo(1, 1);
    ASSERT_TRUE(Server.WaitFor([&] { return Screen->IsHandoverActive(); }));
    EXPECT_TRUE(View->IsModal()) << "a pass hand-over is a panel over the overlay";
    RunFor(2.2s);
    TapConfirm();
    RunFor(1s);
    EXPECT_EQ(Acknowledgements().size(), confirmations.size());
}

TEST_F(HandoverScreen, ThreePassHandOversQueueAsBubblesAndLeaveWhenAcknowledged) {
    PassTo(1, 1);
    PassTo(2, 2);
    PassTo(3, 3);
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Manager->HandoverQueueHandler().HandoverQueue().size() == 3; }));
    RunFor(1s);
    EXPECT_TRUE(Screen->IsShowing());
    EXPECT_EQ(View->QueuedSlotCount(), 2) << "the second and third wait in the row";
    EXPECT_EQ(BubbleCount(), 4);
    EXPECT_EQ(View->ConfirmButtonText(), "Next") << "others wait";

    Acknowledge(2, 2);
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Manager->HandoverQueueHandler().HandoverQueue().size() == 2; }));
    RunFor(0.5s);
    EXPECT_EQ(View->QueuedSlotCount(), 1) << "its slot collapsed";
    EXPECT_EQ(BubbleCount(), 3);

    Acknowledge(1, 1);
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Manager->HandoverQueueHandler().HandoverQueue().size() == 1; }));
    RunFor(2.2s);
    EXPECT_TRUE(Screen->IsShowing()) << "the third replaces the first";
    EXPECT_EQ(View->QueuedSlotCount(), 0);
    EXPECT_TRUE(View->IsPictureFlying());

    Acknowledge(3, 3);
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Manager->HandoverQueueHandler().HandoverQueue().empty(); }));
    RunFor(0.5s);
    EXPECT_FALSE(Screen->IsShowing());
    EXPECT_EQ(BubbleCount(), 0);
    EXPECT_TRUE(Acknowledgements().empty());
}

TEST_F(HandoverScreen, AnUnknownStepShowsWithoutAPictureAndCanStillBeConfirmed) {
    Await(Receive({1}, "1", "no-such-step"));
    EXPECT_TRUE(Screen->IsShowing());
    EXPECT_FALSE(View->Picture());
    EXPECT_FALSE(DebugRequestResult<Handle<TimelineStep>>::In(
        Screen->HandleDebugRequest(DebugRequestActiveFullscreenHandoverStep{})));
    RunFor(2.2s);
    TapConfirm();
    ASSERT_TRUE(Server.WaitFor([&] { return Acknowledgements().size() == 1; }));
}

TEST_F(HandoverScreen, AnImmediateHideForgetsItsBubblesAndTheNextHandOverShows) {
    PassTo(1, 1);
    PassTo(2, 2);
    ASSERT_TRUE(Server.WaitFor([&] { return Screen->IsHandoverActive(); }));
    RunFor(0.1s);
    Screen->ClearHandoverQueue({});
    Screen->CloseCurrentHandover();
    Screen->HideImmediate({});
    EXPECT_FALSE(Screen->IsShowing()) << "an invisible screen does not count as showing";
    EXPECT_FALSE(View->IsPictureFlying());
    RunFrames(2);
    EXPECT_EQ(BubbleCount(), 0);

    Await(Receive({3}));
    EXPECT_TRUE(Screen->IsShowing());
    EXPECT_EQ(BubbleCount(), 2);
    RunFor(2.2s);
    TapConfirm();
    ASSERT_TRUE(Server.WaitFor([&] { return Acknowledgements().size() == 1; }));
    EXPECT_EQ(Acknowledgements()[0]["data"]["HandoverFromBuilderId"].AsString(), "b-4");
}

TEST_F(HandoverScreen, ReceivedEntriesFromThisBuilderOrWithoutAGiverShowNothing) {
    LogCapture log;
    TavoLogger::Instance().SetLogLevel(TavoLogger::LogCategory::Debug);
    Await(Receive({0}));
    EXPECT_FALSE(Screen->IsShowing());
    EXPECT_TRUE(log.Has("Ignore handovers to self"));
    Await(Screen->ProcessHandoverDataFromBuildStep(nullptr, {}));
    EXPECT_FALSE(Screen->IsHandoverActive());
}

// However many of the model's sub-builds a step hands over, each waits once and is confirmed in its turn: the server
// gives each once, and waits for its confirmation. Each bubble in the waiting row took longer than the one before it to
// come, so the row draws the first few, and the others take their place as it makes room; what the model lacks is junk.
TEST_F(HandoverScreen, AStepThatHandsOverManySubBuildsKeepsEachOnceAndDrawsTheFirstInTheRow) {
    const std::size_t most = Limits::MOST_WAITING_HANDOVER_BUBBLES;
    const std::size_t count = 3 * most;
    std::vector<std::string> model;
    for (std::size_t index = 0; index < count; ++index) model.push_back("sub-" + std::to_string(index));
    Device->Manager->HandoverQueueHandler().SetModelSubBuilds(model);
    std::vector<std::string> received = model;
    received.insert(received.begin() + 7, "sub-3");
    received.push_back("no-such-sub-build");
    Await(ReceiveMany(received));
    RunFor(1s);
    EXPECT_TRUE(Screen->IsShowing());
    EXPECT_EQ(View->QueuedSlotCount(), static_cast<int>(most)) << "the first wait as bubbles";
    EXPECT_EQ(BubbleCount(), static_cast<int>(most + 2));
    Screen->OnNextClicked();
    RunFor(2s);
    EXPECT_EQ(View->QueuedSlotCount(), static_cast<int>(most))
        << "the next came from the row, and another took its slot";

    for (std::size_t confirmed = 1; confirmed < count; ++confirmed) {
        Screen->OnNextClicked();
        RunFrames(2);
        ASSERT_LE(BubbleCount(), static_cast<int>(most + 2));
    }
    ASSERT_TRUE(Server.WaitFor([&] { return Acknowledgements().size() == count; }));
    RunFor(2s);
    EXPECT_FALSE(Screen->IsHandoverActive());
    EXPECT_FALSE(Screen->IsShowing());
    std::vector<std::string> confirmed;
    for (const JsonValue& sent : Acknowledgements()) confirmed.push_back(sent["data"]["SubBuildId"].AsString());
    EXPECT_EQ(confirmed, model) << "each of the model's once, in the order given";
}

// One sub-build handed over by three givers is three hand-overs, each confirmed to its own giver; handed over again by
// one of them, it is the one that waits already.
TEST_F(HandoverScreen, OneSubBuildFromThreeGiversWaitsOnceForEach) {
    Device->Manager->HandoverQueueHandler().SetModelSubBuilds({"sub-1"});
    Await(ReceiveFromGivers("sub-1", {"away-1", "away-2", "away-3", "away-2"}));
    for (int shown = 0; shown < 3; ++shown) {
        RunFor(2.2s);
        Screen->OnNextClicked();
    }
    ASSERT_TRUE(Server.WaitFor([&] { return Acknowledgements().size() == 3; }));
    RunFor(1s);
    EXPECT_FALSE(Screen->IsHandoverActive());
    std::vector<std::string> givers;
    for (const JsonValue& sent : Acknowledgements()) givers.push_back(sent["data"]["HandoverFromBuilderId"].AsString());
    EXPECT_THAT(givers, testing::ElementsAre("away-1", "away-2", "away-3"));
}

// A session update that takes a waiting giver's install id away leaves nothing of that hand-over once it has been
// shown and confirmed: the same sub-build from the giver, by the install id that it came with, waits again.
TEST_F(HandoverScreen, AHandOverWhoseGiverChangedAsItWaitedWaitsAgainOnceConfirmed) {
    Await(Receive({2, 1}));
    ASSERT_TRUE(Screen->IsHandoverActive());
    SendBuilders("");
    ASSERT_TRUE(Server.WaitFor([&] {
        const auto giver = Device->Manager->GetUserById(Id(1), "");
        return giver && giver->InstallId.empty();
    }));
    for (int shown = 0; shown < 2; ++shown) {
        RunFor(2.2s);
        Screen->OnNextClicked();
    }
    ASSERT_TRUE(Server.WaitFor([&] { return Acknowledgements().size() == 2; }));
    RunFor(1s);
    ASSERT_FALSE(Screen->IsHandoverActive());
    Await(Receive({1}));
    EXPECT_TRUE(Screen->IsHandoverActive()) << "the sub-build handed over again was taken for the one confirmed";
}

// A session update that takes a waiting taker's install id away, and then the taker's acceptance by the id that is
// left, leave nothing of that pass: its slot collapses, and it does not show once the one before it has gone.
TEST_F(HandoverScreen, APassWhoseTakerChangedAsItWaitedLeavesWhenAcknowledged) {
    PassTo(2, 2);
    PassTo(1, 1);
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Manager->HandoverQueueHandler().HandoverQueue().size() == 2; }));
    RunFor(1s);
    ASSERT_EQ(View->QueuedSlotCount(), 1);
    SendBuilders("");
    ASSERT_TRUE(Server.WaitFor([&] {
        const auto taker = Device->Manager->GetUserById(Id(1), "");
        return taker && taker->InstallId.empty();
    }));

    Acknowledge(1, 1, "");
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Manager->HandoverQueueHandler().HandoverQueue().size() == 1; }));
    RunFor(0.5s);
    EXPECT_EQ(View->QueuedSlotCount(), 0) << "its slot collapsed";
    EXPECT_EQ(BubbleCount(), 2);
    Acknowledge(2, 2);
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Manager->HandoverQueueHandler().HandoverQueue().empty(); }));
    RunFor(0.5s);
    EXPECT_FALSE(Screen->IsHandoverActive()) << "the pass that was accepted came back";
    EXPECT_FALSE(Screen->IsShowing());
}

// A server may hand this builder one of the model's sub-builds from giver after giver that the session does not hold,
// each a hand-over of its own: each costs the same however many wait before it. Compared with all that waited, the
// late five hundred cost 10 times the early ones, and a step of 16,000 after 5,000 others held the main thread for 50 s
// under the sanitizers.
TEST_F(HandoverScreen, AHandOverFromAnotherGiverCostsTheSameAfterManyOthers) {
    Device->Manager->HandoverQueueHandler().SetModelSubBuilds({"sub-1"});
    std::size_t made = 0;
    const auto receive = [&](std::size_t count) {
        std::vector<std::string> givers;
        for (std::size_t index = 0; index < count; ++index) givers.push_back("away-" + std::to_string(made++));
        const double before = ThreadProcessorSeconds();
        Await(ReceiveFromGivers("sub-1", givers));
        return ThreadProcessorSeconds() - before;
    };
    constexpr std::size_t MEASURED = 500;
    // The first show the screen and fill the row of waiting bubbles.
    receive(MEASURED);
    const double early = receive(MEASURED);
    receive(9'000);
    const double late = receive(MEASURED);
    fmt::print("{} hand-overs after {}: {:.0f} ms; after {}: {:.0f} ms of the main thread\n", MEASURED, MEASURED,
               early * 1000, 10'000, late * 1000);
    EXPECT_LT(late, 4 * early + 0.1);
    EXPECT_TRUE(Screen->IsHandoverActive());
    EXPECT_EQ(View->QueuedSlotCount(), static_cast<int>(Limits::MOST_WAITING_HANDOVER_BUBBLES));
}

// The acknowledgement of a hand-over that this builder passed costs the same however many wait before it: compared with
// all that waited, 500 passes and their acknowledgements behind 16,000 cost 30 times what they cost behind 500.
TEST_F(HandoverScreen, AnAcknowledgedPassCostsTheSameBehindManyOthers) {
    Device->Manager->HandoverQueueHandler().SetModelSubBuilds({"sub-1", "sub-2"});
    std::size_t made = 0;
    const auto receive = [&](std::size_t count) {
        std::vector<std::string> givers;
        for (std::size_t index = 0; index < count; ++index) givers.push_back("away-" + std::to_string(made++));
        Await(ReceiveFromGivers("sub-1", givers));
    };
    // Each pass waits, and is dealt with once it is acknowledged.
    int dealtWith = 0;
    int astray = 0;
    const auto passAndAcknowledge = [&](int count) {
        const double before = ThreadProcessorSeconds();
        for (int index = 0; index < count; ++index) {
            const auto pass =
                std::make_shared<HandoverInfo>(HandoverInfo{.StepId = StepId(1),
                                                            .SubBuildId = "sub-2",
                                                            .Sender = Device->Manager->GetMyBuilder(),
                                                            .Receiver = Device->Manager->GetUserById(Id(2), Install(2)),
                                                            .IsPassHandover = true,
                                                            .OnShow = [&] { ++dealtWith; }});
            const int dealtBefore = dealtWith;
            Screen->OnPassHandover(pass);
            const bool waits = dealtWith == dealtBefore;
            Screen->OnHandoverAcknowledged(pass);
            astray += !waits || dealtWith != dealtBefore + 1;
        }
        return ThreadProcessorSeconds() - before;
    };
    constexpr int MEASURED = 500;
    receive(500);
    const double early = passAndAcknowledge(MEASURED);
    receive(15'500);
    const double late = passAndAcknowledge(MEASURED);
    fmt::print("{} passes acknowledged behind {}: {:.0f} ms; behind {}: {:.0f} ms of the main thread\n", MEASURED, 500,
               early * 1000, 16'000, late * 1000);
    EXPECT_LT(late, 4 * early + 0.1);
    EXPECT_EQ(astray, 0) << "passes that did not wait for their acknowledgement, or that it left waiting";
    EXPECT_TRUE(Screen->IsHandoverActive());
    EXPECT_EQ(View->QueuedSlotCount(), static_cast<int>(Limits::MOST_WAITING_HANDOVER_BUBBLES));
}

TEST_F(HandoverScreen, TheCountBadgeReadsWholeNumbersFromTwoUp) {
    const std::vector<std::pair<std::string, std::string>> cases{{"3", "3x"}, {"1", ""}, {"", ""}, {"many", ""}};
    for (const auto& [count, text] : cases) {
        Await(Receive({1}, count));
        EXPECT_EQ(View->CountText(), text) << count;
        Screen->OnNextClicked();
        ASSERT_TRUE(RunUntil([&] { return !Screen->IsShowing(); }, 2s)) << count;
    }
}

TEST_F(HandoverScreen, AnAcknowledgementDuringATransitionWaitsForItsEnd) {
    PassTo(1, 1);
    ASSERT_TRUE(Server.WaitFor([&] { return Screen->IsHandoverActive(); }));
    Screen->PauseHandovers(true, true);
    Acknowledge(1, 1);
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Manager->HandoverQueueHandler().HandoverQueue().empty(); }));
    RunFor(0.5s);
    EXPECT_TRUE(Screen->IsShowing()) << "the transition holds it on screen";
    Screen->ProcessQueuedHandovers();
    RunFor(0.5s);
    EXPECT_FALSE(Screen->IsShowing());
    EXPECT_FALSE(Screen->IsHandoverActive());
}

TEST_F(HandoverScreen, ConfirmingWhileThePictureFliesStopsItAtOnce) {
    Await(Receive({1}));
    RunFor(1.2s);
    ASSERT_TRUE(View->IsPictureFlying());
    Screen->OnNextClicked();
    EXPECT_FALSE(View->IsPictureFlying());
    EXPECT_EQ(View->PictureRect()->LocalScale(), Vector3::One);
    EXPECT_EQ(View->LeftUser() ? View->LeftUser()->LocalScale() : Vector3::One, Vector3::One);
}

// The taker looked at an empty arrow while its screen came in, until the picture had flown in from the giver's side,
// and again while the next hand-over's giver came: the picture comes with the screen and with each next giver, over
// the arrow, and flies on to the taker from there.
TEST_F(HandoverScreen, AReceivedSubBuildsPictureComesWithTheScreenAndWithEachNextGiver) {
    for (const bool tablet : {false, true}) {
        const std::string device = tablet ? "tablet" : "phone";
        Engine::Device::Describe(tablet ? Engine::Device::SimulatedTablet() : Engine::Device::SimulatedPhone());
        Engine::Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
        Screen->Dispose();
        RunFrames(2);
        Open();
        const auto standsOverTheArrow = [&] {
            const Vector2 arrow = ScreenCenterOf(View->GetTransform()->FindDescendant("MiddleArrow"));
            return View->IsPictureShown() && (ScreenCenterOf(View->PictureRect()) - arrow).Magnitude() < 1;
        };
        // Until the picture's loop begins, it stands over the arrow in every frame.
        const auto standsUntilItsLoop = [&] {
            int frames = 0;
            for (; !View->IsPictureFlying() && frames < 600; ++frames) {
                EXPECT_TRUE(standsOverTheArrow()) << device << ", frame " << frames;
                RunFrames(1);
            }
            return frames;
        };

        Await(Receive({1, 2}, "2"));
        ASSERT_TRUE(View->IsPictureShown()) << device << ": from the frame in which the screen shows";
        EXPECT_GT(standsUntilItsLoop(), 10) << device << ": while the builders come in";
        ASSERT_TRUE(View->IsPictureFlying()) << device;
        EXPECT_TRUE(standsOverTheArrow()) << device;
        EXPECT_EQ(View->PictureRect()->LocalScale(), Vector3::One * 2) << device << ": at its full size";
        SavePicture(Display::Capture(), "handover-receive-comes-" + device);
        EXPECT_TRUE(RunUntil([&] { return !View->IsConfirmButtonLocked(); }, 1s))
            << device << ": the child may confirm once the picture stands";
        EXPECT_TRUE(RunUntil([&] { return !View->IsPictureShown(); }, 3s)) << device << ": it flies on to the taker";
        EXPECT_TRUE(RunUntil(standsOverTheArrow, 3s)) << device << ": and comes again from the giver";

        // The waiting hand-over's giver comes: its picture comes with it.
        Screen->OnNextClicked();
        ASSERT_TRUE(RunUntil([&] { return !View->IsPictureFlying(); }, 2s)) << device;
        EXPECT_GT(standsUntilItsLoop(), 10) << device << ": while the next giver comes";
        EXPECT_TRUE(View->IsPictureFlying()) << device;
        // Nobody waits any more, and the builders go back to the middle: the picture goes with the arrow.
        RunFor(0.5s);
        EXPECT_TRUE(standsOverTheArrow()) << device;
        SavePicture(Display::Capture(), "handover-receive-next-comes-" + device);
        Screen->OnNextClicked();
        RunFor(1s);
        EXPECT_FALSE(Screen->IsShowing()) << device;
    }
}

TEST_F(HandoverScreen, TheArrowTurnsHalfWayRoundToTheSideOfEachNextHandOver) {
    // The icon points right (180) while this builder gives and left (0) while it receives; angles are read in
    // -180..180 from pointing left.
    const auto angle = [&] { return std::remainder(View->ArrowIconAngle(), 360.0f); };
    /// The lowest angle on the way.
    const auto turnFor = [&](float seconds) {
        float lowest = angle();
        for (float run = 0; run < seconds; run += 0.02f) {
            RunFor(0.02s);
            lowest = std::min(lowest, angle());
        }
        return lowest;
    };
    PassTo(1, 1);
    ASSERT_TRUE(Server.WaitFor([&] { return Screen->IsHandoverActive(); }));
    Await(Receive({2}));
    RunFor(1s);
    EXPECT_NEAR(std::abs(angle()), 180, 1);

    Acknowledge(1, 1);
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Manager->HandoverQueueHandler().HandoverQueue().empty(); }));
    const float lowest = turnFor(2.5f);
    EXPECT_NEAR(angle(), 0, 1) << "a receive hand-over points left";
    EXPECT_GT(lowest, -45) << "it swings back by half a turn, not round the whole way";

    PassTo(3, 3);
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Manager->HandoverQueueHandler().HandoverQueue().size() == 1; }));
    RunFor(0.5s);
    Screen->OnNextClicked();
    RunFor(2.5s);
    EXPECT_NEAR(std::abs(angle()), 180, 1) << "a pass hand-over points right";
}

TEST_F(HandoverScreen, APassHandOverThatArrivesWhileTheScreenHidesShowsOnceItHasHidden) {
    PassTo(1, 1);
    ASSERT_TRUE(Server.WaitFor([&] { return Screen->IsHandoverActive(); }));
    RunFor(1s);
    Acknowledge(1, 1);
    ASSERT_TRUE(Server.WaitFor([&] { return !Screen->IsHandoverActive(); }));
    ASSERT_TRUE(View->IsHiding());
    PassTo(2, 2);
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Manager->HandoverQueueHandler().HandoverQueue().size() == 1; }));
    RunFor(1s);
    EXPECT_TRUE(Screen->IsHandoverActive()) << "it does not wait for some later step change";
    EXPECT_TRUE(Screen->IsShowing());
    EXPECT_EQ(BubbleCount(), 2);
    EXPECT_EQ(View->QueuedSlotCount(), 0);
    Acknowledge(2, 2);
    ASSERT_TRUE(Server.WaitFor([&] { return !Screen->IsHandoverActive(); }));
    RunFor(0.5s);
    EXPECT_FALSE(Screen->IsShowing());
}

/// Where the waiting row stands against the button below it, the count badge above it and the panel around it, in
/// screen pixels (up is larger).
struct RowRoom {
    float AboveButton;
    float BelowBadge;
    float InsidePanel;
};

RowRoom RowRoomIn(const HandoverPresentation& view) {
    const auto rect = [&](std::string_view name) { return ScreenRectOf(view.GetTransform()->FindDescendant(name)); };
    const Rect row = rect("AvatarQueue");
    return {.AboveButton = row.YMin() - rect("ConfirmButton").YMax(),
            .BelowBadge = rect("CountBadge").YMin() - row.YMax(),
            .InsidePanel = row.YMin() - rect("ModalMask").YMin()};
}

// The phone held sideways has the least height: the waiting row must keep clear of the button and stay inside the
// modal panel of a pass hand-over, where it was cut off below the builders.
TEST_F(HandoverScreen, LooksFinishedOnAPhoneAndATablet) {
    for (const bool tablet : {false, true}) {
        Engine::Device::Describe(tablet ? Engine::Device::SimulatedTablet() : Engine::Device::SimulatedPhone());
        Engine::Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
        Screen->Dispose();
        RunFrames(2);
        Open();
        Await(Receive({1, 2}, "2"));
        RunFor(3.5s);
        const Bitmap picture = Display::Capture();
        SavePicture(picture, tablet ? "handover-receive-tablet" : "handover-receive-landscape-phone");
        EXPECT_EQ(View->CountText(), "2x");
        EXPECT_EQ(View->QueuedSlotCount(), 1);
        const RowRoom received = RowRoomIn(*View);
        EXPECT_GE(received.AboveButton, 16) << "tablet " << tablet;
        EXPECT_GE(received.BelowBadge, 4) << "tablet " << tablet;
        Screen->OnNextClicked();
        RunFor(3.5s);
        SavePicture(Display::Capture(), tablet ? "handover-next-tablet" : "handover-next-landscape-phone");
        // The next giver came from the row, which has gone, and the builders with it: the giver stands on the circle.
        const Rect circle = ScreenRectOf(View->GetTransform()->FindDescendant("RightCircle"));
        const Rect giver = ScreenRectOf(NextGiversFace());
        EXPECT_NEAR(giver.Center().x, circle.Center().x, 1) << "tablet " << tablet;
        EXPECT_NEAR(giver.Center().y, circle.Center().y, 1) << "tablet " << tablet;
        EXPECT_NEAR(giver.width, circle.width, 1) << "tablet " << tablet;
        Screen->OnNextClicked();
        RunFor(0.5s);
        PassTo(2, 2);
        PassTo(3, 3);
        ASSERT_TRUE(Server.WaitFor([&] { return Screen->IsHandoverActive(); }));
        RunFor(2.2s);
        SavePicture(Display::Capture(), tablet ? "handover-pass-tablet" : "handover-pass-landscape-phone");
        EXPECT_GE(View->QueuedSlotCount(), 1);
        EXPECT_GE(RowRoomIn(*View).InsidePanel, 4) << "tablet " << tablet;
        Acknowledge(2, 2);
        Acknowledge(3, 3);
        ASSERT_TRUE(Server.WaitFor([&] { return !Screen->IsHandoverActive(); }));
    }
}

// While nobody waits, a received hand-over's builders stand in the middle of the room above the button, not above an
// empty band that the row of waiting builders keeps; on a phone held sideways, which has not the height for both,
// they stood high on the screen. Once a builder comes to wait, the builders make room for the row, and the picture
// and the count badge follow them.
TEST_F(HandoverScreen, AReceivedHandOversBuildersStandInTheMiddleWhileNobodyWaits) {
    for (const bool tablet : {false, true}) {
        const std::string device = tablet ? "tablet" : "phone";
        Engine::Device::Describe(tablet ? Engine::Device::SimulatedTablet() : Engine::Device::SimulatedPhone());
        Engine::Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
        Screen->Dispose();
        RunFrames(2);
        Open();
        Await(Receive({1}, "2"));
        RunFor(2.5s);
        SavePicture(Display::Capture(), "handover-receive-alone-" + device);
        ASSERT_EQ(View->QueuedSlotCount(), 0);
        const auto rect = [&](std::string_view name) {
            return ScreenRectOf(View->GetTransform()->FindDescendant(name));
        };
        const Rect builders = rect("Builders");
        const Rect room = rect("ModalMask");
        const float emptyRow = std::abs((room.YMax() - builders.YMax()) - (builders.YMin() - room.YMin()));
        EXPECT_LE(emptyRow, 4) << device << ": as much room above the builders as below";
        EXPECT_GE(builders.YMin() - rect("CountBadge").YMax(), -builders.height / 2) << device;

        // A second hand-over comes to wait while the first shows.
        const Task<> second = Receive({2});
        RunFor(3s);
        SavePicture(Display::Capture(), "handover-receive-then-waiting-" + device);
        ASSERT_EQ(View->QueuedSlotCount(), 1) << device;
        const RowRoom waiting = RowRoomIn(*View);
        EXPECT_GE(waiting.AboveButton, 16) << device;
        EXPECT_GE(waiting.BelowBadge, 4) << device;
        const Rect moved = rect("Builders");
        EXPECT_GE(moved.YMin(), rect("AvatarQueue").YMax()) << device << ": the row stands below the builders";
        const Rect badge = rect("CountBadge");
        EXPECT_LE(badge.YMax(), moved.Center().y) << device << ": the badge stands below the arrow";
        EXPECT_GE(badge.YMin(), rect("AvatarQueue").YMax() - 4) << device << ": and above the row";
        const float arrow = ScreenCenterOf(View->GetTransform()->FindDescendant("MiddleArrow")).y;
        EXPECT_TRUE(RunUntil([&] { return std::abs(ScreenCenterOf(View->PictureRect()).y - arrow) < 1; }, 4s))
            << device << ": the picture flies along the arrow";

        // The waiting hand-over's turn comes: nobody waits any more, and the builders go back to the middle.
        Screen->OnNextClicked();
        RunFor(2s);
        SavePicture(Display::Capture(), "handover-receive-next-" + device);
        ASSERT_EQ(View->QueuedSlotCount(), 0) << device;
        const Rect back = rect("Builders");
        EXPECT_LE(std::abs((room.YMax() - back.YMax()) - (back.YMin() - room.YMin())), 4)
            << device << ": back in the middle";
        Screen->OnNextClicked();
        RunFor(1s);
    }
}

// On a phone held sideways the giver's panel stands between the round buttons in the corners of the screen under it:
// it covered the hub's back arrow, its parts list and its gear above, and the party and the build button below.
TEST_F(HandoverScreen, APassHandOversPanelLeavesTheCornerButtonsOfAPhoneHeldSidewaysClear) {
    Engine::Device::Describe(Engine::Device::SimulatedPhone());
    Engine::Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    Screen->Dispose();
    RunFrames(2);
    CreateHomeDuzeScreenOptions options;
    options.ConnectionManager = Device->Manager;
    options.VarnelFranchiseData = dynamic_cast<VarnelFranchiseData*>(Themes->CurrentFranchiseData());
    options.PlatformAppSettingsController = Host->Factory->PlatformAppSettingsController;
    const Ref<IHomeDuzeScreenControl> home = Host->Create<IHomeDuzeScreenControl>(options);
    home->ShowImmediate();
    Open();
    PassTo(2, 2);
    ASSERT_TRUE(Server.WaitFor([&] { return Screen->IsHandoverActive(); }));
    RunFor(2.2s);
    SavePicture(Display::Capture(), "handover-pass-over-the-hub-phone");

    const Rect panel = ScreenRectOf(View->GetTransform()->FindDescendant("ModalBackground"));
    for (const char* corner :
         {"BackButton", "ElementListButton", "SettingsButton", "PartyPanelParent", "BuildButton"}) {
        const Transform* button = Host->Root->GetTransform()->FindDescendant(corner);
        ASSERT_TRUE(button) << corner;
        EXPECT_FALSE(panel.Overlaps(ScreenRectOf(button))) << corner;
    }
    home->Dispose();
}

// A pass hand-over's panel holds its builders and their row, in the middle of the screen, and its button below them,
// whether it is the screen's first hand-over or follows a received one, which fills the screen: the panel kept the
// size that the received one had given it, and on a tablet it stood against the top of the screen. The button stood
// outside the panel, alone on the dimmed screen.
TEST_F(HandoverScreen, APassHandOversPanelHoldsItsBuildersInTheMiddleWithItsButtonBelow) {
    for (const bool tablet : {false, true}) {
        for (const bool afterAReceivedOne : {false, true}) {
            const std::string place = std::string(tablet ? "tablet" : "phone") + (afterAReceivedOne ? ", after" : "");
            Engine::Device::Describe(tablet ? Engine::Device::SimulatedTablet() : Engine::Device::SimulatedPhone());
            Engine::Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
            Screen->Dispose();
            RunFrames(2);
            Open();
            if (afterAReceivedOne) {
                Await(Receive({1}));
                RunFor(2s);
                Screen->OnNextClicked();
                RunFor(1s);
            }
            PassTo(2, 2);
            ASSERT_TRUE(Server.WaitFor([&] { return Screen->IsHandoverActive(); })) << place;
            RunFor(2.2s);
            SavePicture(Display::Capture(), "handover-pass-" + std::string(tablet ? "tablet" : "phone") +
                                                (afterAReceivedOne ? "-after-a-received-one" : ""));

            const auto rect = [&](std::string_view name) {
                return ScreenRectOf(View->GetTransform()->FindDescendant(name));
            };
            const Rect panel = rect("ModalBackground");
            const Rect room = rect("ModalMask");
            const Rect builders = rect("Builders");
            const Rect row = rect("AvatarQueue");
            const Rect button = rect("ConfirmButton");
            const auto screenHeight = static_cast<float>(Engine::Screen::Height());
            EXPECT_GE(screenHeight - panel.YMax(), 16) << place << ": room above the panel";
            EXPECT_GE(panel.XMin(), 16) << place;
            EXPECT_LE(panel.XMin(), builders.XMin()) << place << ": the builders lie in the panel";
            EXPECT_GE(panel.XMax(), builders.XMax()) << place;
            EXPECT_GE(panel.YMax(), builders.YMax()) << place;
            const float above = room.YMax() - builders.YMax(), below = builders.YMin() - room.YMin();
            EXPECT_NEAR(above, below, 4) << place << ": they stand in the middle of its room above the button";
            // While nobody waits, the row's band lies below the builders whether or not the panel holds it: the
            // builders make room for the row once a builder waits.
            EXPECT_LE(room.height, (2 * builders.YMax() - builders.YMin() - row.YMin()) * 1.3f)
                << place << ": and not much more than them with their row's room below and as much above";
            EXPECT_GE(room.YMin() - button.YMax(), 16) << place << ": the button stands below the builders' room";
            EXPECT_GE(button.YMin() - panel.YMin(), 16) << place << ": and inside the panel";
            EXPECT_GE(button.XMin(), panel.XMin()) << place;
            EXPECT_LE(button.XMax(), panel.XMax()) << place;
            EXPECT_GE(panel.YMin(), 16) << place << ": room below the panel";
            Acknowledge(2, 2);
            ASSERT_TRUE(Server.WaitFor([&] { return !Screen->IsHandoverActive(); })) << place;
        }
    }
}

// A screen hidden at once while it still comes in, as a step view does when it gives way to the hub, stays hidden,
// whether it gives or takes: the entrance, finished on the way out, drew the panel, its empty circles and the count
// again, without the builders or the picture.
TEST_F(HandoverScreen, HiddenAtOnceWhileItComesInItDrawsNothingOnAPhoneHeldSideways) {
    Engine::Device::Describe(Engine::Device::SimulatedPhone());
    Engine::Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    int step = 2;
    for (const bool pass : {true, false}) {
        for (const int frames : {1, 3, 10, 40}) {
            const std::string moment = std::string(pass ? "giving, " : "taking, ") + std::to_string(frames) + " frames";
            Screen->Dispose();
            RunFrames(2);
            Open();
            RunFrames(2);
            const Bitmap before = Display::Capture();
            if (pass) {
                PassTo(2, step++);
                ASSERT_TRUE(Server.WaitFor([&] { return Screen->IsHandoverActive(); })) << moment;
            } else {
                Await(Receive({1}, "2"));
            }
            RunFrames(frames);
            Screen->HideImmediate({});
            RunFor(2s);
            const Bitmap after = Display::Capture();
            SavePicture(after, "handover-hidden-while-coming-in-phone-" + std::string(pass ? "pass-" : "receive-") +
                                   std::to_string(frames));
            EXPECT_EQ(after.Pixels, before.Pixels) << moment << ": nothing of the screen is drawn";
            EXPECT_FALSE(Screen->IsShowing()) << moment;
        }
    }
}

} // namespace
} // namespace QudaPlatform::CoBuilding
