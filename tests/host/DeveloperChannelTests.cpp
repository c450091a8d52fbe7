/*
 * Talks to the developer servers as outside tools do, over real sockets. The first test joins two
 * clients to one WebSocketApi and checks events going out and commands coming in; the second
 * echoes a message through a server that is a component of a scene object. Both ask for port 0, so
 * the system picks a free one, and read the real port before connecting.
 */
#include "engine/scene/SceneObject.h"
#include "host/developer/WebSocketApi.h"
#include "support/engine/Frames.h"
#include "support/engine/WebSocketClient.h"

#include <gmock/gmock.h>

namespace QudaPlatform {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::HasSubstr;

TEST(DeveloperChannel, TwoToolsHearEventsAndSendCommands) {
    const LogCapture log;
    const BackgroundWork toolsAreTalking;
    const auto api = Make<WebSocketApi>(0);
    std::vector<std::string> commands;
    api->Commands.Connect<int>(HostCommand::OnSetModelPreviewerDragValue,
                               [&](int value) { commands.push_back(std::to_string(value)); });
    api->Commands.Connect<std::string>(HostCommand::OnStartVanillaExperience,
                                       [&](const std::string& json) { commands.push_back(json); });
    api->Commands.Connect(HostCommand::OnRequestExperienceExit, [&] { commands.push_back("exit"); });

    // Optional so that this client can be closed halfway through the test while the other stays
    // connected.
    std::optional<WebSocketClient> first(std::in_place, api->Port(), WebSocketApi::SERVICE_PATH);
    WebSocketClient second(api->Port(), WebSocketApi::SERVICE_PATH);
    // Both tools must be connected before anything is sent, or one of them would miss the first
    // events.
    ASSERT_TRUE(RunUntil([&] { return log.CountOf("Client connected") == 2; }));
    // Log lines are not passed on: the first thing each tool receives is the loading progress.
    api->Send({HostEvent::OnVexelLog, "kept back", {}, 1});
    api->Send({HostEvent::OnLoadingProgress, R"({"progress":0.5})"});
    api->Send({HostEvent::OnSkuLoaded, "900101"});
    for (WebSocketClient* tool : {&*first, &second}) {
        // Text that is a JSON object is embedded as an object, while the product number stays a
        // quoted string.
        EXPECT_EQ(tool->Receive(), R"({"type":"OnLoadingProgress","value":{"progress":0.5}})");
        EXPECT_EQ(tool->Receive(), R"({"type":"OnSkuLoaded","value":"900101"})");
    }

    // The first three messages each log an error and run nothing. Messages of one connection keep
    // their order, so once the 12 has arrived the three errors must be there too. Message types
    // are the command names without their leading "On".
    for (const char* message : {"{", R"({"type":"Fly"})", R"({"type":"SetModelPreviewerDragValue","args":"far"})",
                                R"({"type":"SetModelPreviewerDragValue","args":12})"})
        first->Send(message);
    ASSERT_TRUE(RunUntil([&] { return commands.size() == 1; }));
    EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("Json"), "Unknown message type: Fly", HasSubstr("wrong kind")));
    second.Send(R"({"type":"StartVanillaExperience","args":{"productNumber":"900101"}})");
    ASSERT_TRUE(RunUntil([&] { return commands.size() == 2; }));
    // A tool that disconnects counts as a request to exit, even with the other one still
    // connected.
    first.reset();
    ASSERT_TRUE(RunUntil([&] { return commands.size() == 3; }));
    api->Dispose();
    EXPECT_THAT(commands, ElementsAre("12", R"({"productNumber":"900101"})", "exit"));
}

TEST(DeveloperChannel, TheEchoServerLivesWithItsObject) {
    const LogCapture log;
    const BackgroundWork toolIsTalking;
    auto* server = SceneObject::Create()->AddComponent<LocalServerManager>();
    // The port is set before the first frames, in which the server starts and writes the port it
    // was really given back into this field.
    server->Port = 0;
    RunFrames();
    WebSocketClient tool(server->Port, "/Echo");
    tool.Send("hello");
    ASSERT_TRUE(RunUntil([&] { return log.Has("hello"); }));
    EXPECT_EQ(tool.Receive(), "hello");
    // No frame runs between destroying the object and the check, so the server must stop within
    // the call.
    server->GetSceneObject()->DestroyImmediate();
    EXPECT_TRUE(log.Has("WebSocket server stopped."));
}

} // namespace
} // namespace QudaPlatform
