#include <gmock/gmock.h>

#include "co-building/connection/ConnectionManager.h"
#include "co-building/connection/HandoverQueueManager.h"
#include "co-building/manager/IdentityHandler.h"
#include "co-building/web-socket/WebSocketActionsHandler.h"
#include "co-building/web-socket/WebSocketConnection.h"
#include "samples/co-building/CoBuildingServer.h"
#include "support/co-building/TestEndpoints.h"
#include "support/engine/Frames.h"
#include "support/samples/SampleService.h"
#include "support/timeline/SampleTimeline.h"
#include "timeline/data/SubBuildInfo.h"
#include "timeline/data/TimelineData.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;
using Samples::CoBuildingServer;

/// One device of the party: its own identity, connection and connection manager, which it drives as the co-building
/// screens would: it builds each step that it is given, and confirms each hand-over that it receives.
struct Device {
    Device(const std::string& restUrl, const std::string& socketUrl, std::string installId)
        : InstallId(std::move(installId)) {
        Identity = Make<ManualIdentityHandler>("", "", "Builder", true, InstallId);
        Endpoints = EndpointsAt(restUrl, socketUrl);
        WebSocketConnectionOptions options;
        options.IdentityHandler = Identity;
        options.VarnelEndpoints = Endpoints;
        Connection = Make<WebSocketConnection>(options);
        Manager = Make<ConnectionManager>(Connection, nullptr);
        Manager->AddListeners();
        Manager->OnSessionMessage += [this](const std::string& type, const auto&, const std::shared_ptr<Builder>&) {
            Heard.push_back(type);
            if (type == "buildcomplete") IsComplete = true;
        };
        Manager->OnBuildMessage += [this](const std::string&, const std::shared_ptr<BuildStep>& step) {
            Steps.push_back(step->StepId);
            for (const SubbuildData& handover : *step->Receive) Received.push_back(handover);
        };
        Manager->OnSubBuildMessage += [this](const std::string& type, const std::shared_ptr<SubbuildData>& data) {
            if (type == "handoversubbuild") HandedOver.push_back(*data);
            if (type == "subbuildcompleted") ++_finished;
        };
        Manager->OnHandoverAcknowledgedMessage +=
            [this](const std::string&, const std::shared_ptr<HandoverAcknowledgedData>& data) {
                Acknowledged.push_back(data->SubBuildId);
            };
    }

    ~Device() {
        Manager->Dispose();
        Connection->Dispose();
    }

    std::shared_ptr<Session> Party() const { return Manager->Session(); }

    /// Finishes the step in hand, and confirms what came with it; once for each step.
    void Build() {
        if (Steps.size() == _built) return;
        const std::shared_ptr<BuildStep> step = Manager->CurrentBuildStep;
        if (!step) return;
        if (const auto held = HeldSteps.find(step->StepName); held != HeldSteps.end() && _finished < held->second)
            return;
        for (; _confirmed < Received.size(); ++_confirmed) {
            const SubbuildData& handover = Received[_confirmed];
            Manager->ActionsHandler().SendAcknowledgeHandover(handover.SubBuildId, handover.FromBuilderId,
                                                              handover.InstallId);
        }
        _built = Steps.size();
        Manager->ActionsHandler().SendCompleteStep(step->StepId);
    }

    const std::string InstallId;
    /// Whenever the server deals the step of this name, the device stays on it until this many sub-builds of the party
    /// are finished.
    std::map<std::string, int, std::less<>> HeldSteps;
    Ref<ManualIdentityHandler> Identity;
    Ref<VarnelEndpoints> Endpoints;
    Ref<WebSocketConnection> Connection;
    Ref<ConnectionManager> Manager;

    std::vector<std::string> Heard;
    std::vector<std::string> Steps;
    std::vector<SubbuildData> Received;
    /// What the server told this device to hand over.
    std::vector<SubbuildData> HandedOver;
    std::vector<std::string> Acknowledged;
    bool IsComplete = false;

private:
    std::size_t _built = 0;
    std::size_t _confirmed = 0;
    int _finished = 0;
};

struct DevicesTogether : testing::Test {
    DevicesTogether() {
        Service.AddRoutes([server = Server.Get()](std::string_view path) { return server->AnswerRest(path); });
    }

    std::unique_ptr<Device> Add(const std::string& installId) {
        return std::make_unique<Device>(Service.Origin(), Server->WebSocketUrl(), installId);
    }

    bool Until(const std::function<bool()>& condition) {
        const BackgroundWork talking;
        return RunUntil(condition, std::chrono::seconds(60));
    }

    /// The host hosts, and every other device joins with the code that it was given.
    void Gather(const std::vector<std::unique_ptr<Device>>& devices) {
        devices[0]->Manager->HostSession(Sku::CO_BUILDING);
        ASSERT_TRUE(Until([&] { return devices[0]->Connection->GetPinCodeData() != nullptr; }));
        const std::string code = devices[0]->Connection->GetPinCodeData()->Value;
        for (std::size_t i = 1; i < devices.size(); ++i) {
            devices[i]->Manager->JoinSessionWithPin(code);
            ASSERT_TRUE(Until([&] { return devices[i]->Connection->IsInSession(); }));
        }
        const auto seeAll = [&] {
            return std::ranges::all_of(
                devices, [&](const auto& device) { return device->Party()->Builders().size() == devices.size(); });
        };
        ASSERT_TRUE(Until(seeAll)) << "every device sees every builder";
    }

    void Start(const std::vector<std::unique_ptr<Device>>& devices) {
        devices[0]->Manager->ActionsHandler().SendStartBuilding();
        ASSERT_TRUE(Until([&] {
            return std::ranges::all_of(devices,
                                       [](const auto& device) { return Contains(device->Heard, "buildstarted"); });
        }));
        for (const auto& device : devices) device->Manager->ActionsHandler().SendIdleBuilder();
    }

    /// Everyone builds what comes until the model is finished on every device.
    bool BuildToTheEnd(const std::vector<std::unique_ptr<Device>>& devices) {
        return Until([&] {
            for (const auto& device : devices) device->Build();
            return std::ranges::all_of(devices, [](const auto& device) { return device->IsComplete; });
        });
    }

    LogCapture Log;
    SampleService Service;
    Ref<CoBuildingServer> Server = Make<CoBuildingServer>(std::make_shared<Samples::ProductPlans>(Samples::Catalogue()),
                                                          Samples::CoBuildingServerOptions{});
};

TEST_F(DevicesTogether, TwoBuildOneModelAndOneComesBackAfterItsLinkIsCut) {
    std::vector<std::unique_ptr<Device>> devices;
    devices.push_back(Add("install-host"));
    devices.push_back(Add("install-guest"));
    Device& host = *devices[0];
    Device& guest = *devices[1];
    Gather(devices);
    const std::shared_ptr<Builder> hostBuilder = host.Manager->GetMyBuilder();
    const std::shared_ptr<Builder> guestBuilder = guest.Manager->GetMyBuilder();
    ASSERT_TRUE(hostBuilder && guestBuilder);
    EXPECT_FALSE(hostBuilder->IsSameBuilder(guestBuilder.get()));
    EXPECT_TRUE(guest.Party()->IsHost(*guest.Party()->GetUserById(hostBuilder->Id, hostBuilder->InstallId)));

    Start(devices);
    ASSERT_TRUE(Until([&] { return !host.Steps.empty() && !guest.Steps.empty(); }));
    EXPECT_NE(host.Steps.front(), guest.Steps.front()) << "each has steps of its own";

    // The guest's link drops without a word; it comes back by itself into its place, with the step it had.
    const std::string stepInHand = guest.Manager->CurrentBuildStep->StepId;
    Server->LinkOf("install-guest")->Cut();
    ASSERT_TRUE(Until([&] {
        const auto away = host.Party()->GetUserById(guestBuilder->Id, "install-guest");
        return Server->SessionOf("install-guest") &&
               Server->SessionOf("install-guest")->GetUserById(guestBuilder->Id, "install-guest")->IsDisconnected() &&
               away;
    }));
    ASSERT_TRUE(Until([&] {
        const auto link = Server->LinkOf("install-guest");
        return link && guest.Connection->IsInSession() &&
               Server->SessionOf("install-guest")->GetUserById(guestBuilder->Id, "install-guest")->IsConnected();
    }));
    EXPECT_TRUE(guest.Manager->GetMyBuilder()->IsSameBuilder(guestBuilder.get()));
    EXPECT_EQ(guest.Manager->CurrentBuildStep->StepId, stepInHand);

    ASSERT_TRUE(BuildToTheEnd(devices));
    std::vector<std::string> all = host.Steps;
    std::ranges::copy(guest.Steps, std::back_inserter(all));
    EXPECT_EQ(std::set(all.begin(), all.end()).size(), all.size()) << "no step is built twice";
    EXPECT_EQ(all.size(), 22u) << "every step of the quay";

    // Whatever one handed over the other received, confirmed, and the one who handed it over heard so.
    std::vector<std::string> received;
    for (const Device* receiver : {&host, &guest}) {
        for (const SubbuildData& handover : receiver->Received) received.push_back(handover.SubBuildId);
    }
    ASSERT_FALSE(received.empty());
    std::vector<std::string> handedOver;
    for (const Device* giver : {&host, &guest})
        for (const SubbuildData& handover : giver->HandedOver) handedOver.push_back(handover.SubBuildId);
    EXPECT_THAT(handedOver, testing::UnorderedElementsAreArray(received));
    ASSERT_TRUE(Until([&] { return host.Acknowledged.size() + guest.Acknowledged.size() == received.size(); }));
    std::vector<std::string> acknowledged = host.Acknowledged;
    std::ranges::copy(guest.Acknowledged, std::back_inserter(acknowledged));
    EXPECT_THAT(acknowledged, testing::UnorderedElementsAreArray(received));
    EXPECT_TRUE(host.Party()->IsCompleted());
    EXPECT_TRUE(guest.Party()->IsCompleted());
    EXPECT_THAT(Log.Errors(), testing::Each(testing::HasSubstr("End of file"))) << "only the cut link";
}

TEST_F(DevicesTogether, EightBuildOneModel) {
    std::vector<std::unique_ptr<Device>> devices;
    for (int i = 0; i < 8; ++i) devices.push_back(Add("install-" + std::to_string(i)));
    Gather(devices);
    Start(devices);
    ASSERT_TRUE(BuildToTheEnd(devices));
    std::size_t steps = 0;
    for (const auto& device : devices) steps += device->Steps.size();
    EXPECT_EQ(steps, 22u) << "each step of the quay once";
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());
}

/// Who handed what to whom, by install id, as the receivers heard it.
std::set<std::pair<std::string, std::string>> HandOvers(const std::vector<std::unique_ptr<Device>>& devices) {
    std::set<std::pair<std::string, std::string>> pairs;
    for (const auto& receiver : devices)
        for (const SubbuildData& handover : receiver->Received) pairs.emplace(handover.InstallId, receiver->InstallId);
    return pairs;
}

TEST_F(DevicesTogether, ThreeHandSubBuildsBothWaysAndNotOnlyToWhoeverBuildsTheQuay) {
    std::vector<std::unique_ptr<Device>> devices;
    for (const char* install : {"install-a", "install-b", "install-c"}) devices.push_back(Add(install));
    // The server deals the lever, the bollards and the barrels to the devices in the order in which they ask, which a
    // busy machine shuffles. So whoever is dealt the lever holds on to it until the five copies of the bollards and
    // barrels are finished, which the other two build: the seat then goes to one of those, and the quay to the
    // lever's builder, which mounts the work of both.
    for (const auto& device : devices) device->HeldSteps = {{"Lever 1", 5}};
    Gather(devices);
    Start(devices);
    ASSERT_TRUE(BuildToTheEnd(devices));

    std::set<std::string> givers;
    std::set<std::string> takers;
    const auto pairs = HandOvers(devices);
    EXPECT_TRUE(std::ranges::any_of(pairs, [&](const auto& pair) { return pairs.contains({pair.second, pair.first}); }))
        << "some two builders hand to each other";
    for (const auto& [from, to] : pairs) {
        EXPECT_NE(from, to);
        givers.insert(from);
        takers.insert(to);
    }
    EXPECT_EQ(givers.size(), 3u) << "every builder hands something on";
    EXPECT_GE(takers.size(), 2u) << "a sub-build that mounts another goes to someone who did not build that one";
    for (const auto& device : devices)
        EXPECT_TRUE(Until([&] { return device->Manager->HandoverQueueHandler().HandoverQueue().empty(); }))
            << device->InstallId << ": every pass hand-over was acknowledged";

    // A giver's hand-over screen pictures the step that it is told: the last of the sub-build that it hands, as the
    // taker is told, and not the step of the taker's model that mounts it.
    SampleTimeline quay(Sku::CO_BUILDING);
    std::size_t given = 0;
    for (const auto& device : devices) {
        for (const SubbuildData& handover : device->HandedOver) {
            ++given;
            const ISubBuildInfo* handed = quay.Data->GetSubBuildByIdFromRoot(handover.SubBuildId);
            ASSERT_NE(handed, nullptr) << handover.SubBuildId;
            ASSERT_NE(handed->LastBiStep(), nullptr) << handover.SubBuildName;
            EXPECT_EQ(handover.StepId, handed->LastBiStep()->Id()) << handover.SubBuildName;
        }
    }
    EXPECT_GE(given, 3u);
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());
}

} // namespace
} // namespace QudaPlatform::CoBuilding
