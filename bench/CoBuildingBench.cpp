#include "Bench.h"
#include "co-building/connection/WebSocketEventMediator.h"
#include "co-building/connection/WebSocketMessageProcessor.h"

namespace {

using namespace QudaPlatform::CoBuilding;
using namespace Engine;

/// Does for each event what the connection does before it raises one: merges a session into the copy and gives
/// listeners the copy, takes over a step's progress.
class SessionCopyKeeper final : public Object, public IMessageHandlerDependency {
public:
    const std::shared_ptr<Session> Copy = std::make_shared<Session>();
    const Ref<WebSocketEventMediator> Mediator = Make<WebSocketEventMediator>();

    bool IsConnected() const override { return true; }
    void Log(const std::string&) override {}
    void HandleConnectionEvent(WebSocketConnectionEventArg& argument) override {
        if (auto* message = dynamic_cast<WebSocketConnectionTemplateEventArg<MessageSessionAndBuilderData>*>(&argument))
            Merge(message->Data.Message->Session);
        else if (auto* state =
                     dynamic_cast<WebSocketConnectionTemplateEventArg<MessageSimpleSessionStateData>*>(&argument))
            Merge(state->Data.Message->Session);
        else if (auto* step = dynamic_cast<WebSocketConnectionTemplateEventArg<MessageDataBuildStep>*>(&argument))
            Copy->Progress = step->Data.Message->Progress;
        Mediator->Dispatch(argument);
    }

private:
    void Merge(std::shared_ptr<Session>& session) {
        if (session) Copy->UpdateSession(*session);
        session = Copy;
    }
};

std::vector<std::string> SmallFrames() {
    const std::string session =
        R"({"Id":"s-1","ProductNumber":"60101","State":"Started","Initiator":"b-1","InitiatorInstallId":"i-1",)"
        R"("MaxBuilders":8,"Builders":[{"Id":"b-1","InstallId":"i-1","BuilderIndex":0,"AvatarIndex":2},)"
        R"({"Id":"b-2","InstallId":"i-2","BuilderIndex":1,"AvatarIndex":5}]})";
    return {
        R"({"ProtocolVersion":"3.0","MessageType":"buildstep","Message":{"StepId":"root-4","StepName":"4",)"
        R"("MultiBuildIndex":-1,"Progress":12,"ProgressDecimals":12.5,"BagsToOpen":[2]}})",
        R"({"ProtocolVersion":"3.0","MessageType":"avatarchanged","Message":{"Session":)" + session +
            R"(,"Builder":{"Id":"b-2","InstallId":"i-2","AvatarIndex":5}}})",
        R"({"ProtocolVersion":"3.0","MessageType":"nostepsavailable","Message":{"Type":"none"}})",
        R"({"ProtocolVersion":"3.0","MessageType":"subbuildcompleted","Message":{"SubBuildId":"wheel","StepId":"w-3",)"
        R"("BuilderId":"b-2","InstallId":"i-2"}})",
    };
}

double FramesPerSecond() {
    const auto keeper = Make<SessionCopyKeeper>();
    WebSocketMessageProcessor processor;
    for (auto& handler : CreateMessageHandlers(keeper)) processor.RegisterHandler(handler);
    int heard = 0;
    keeper->Mediator->OnBuildMessage += [&](const std::string&, const auto&) { ++heard; };
    keeper->Mediator->OnSessionMessage += [&](const std::string&, const auto&, const auto&) { ++heard; };
    keeper->Mediator->OnSimpleMessage += [&](const std::string&) { ++heard; };
    keeper->Mediator->OnSubbuildMessage += [&](const std::string&, const auto&) { ++heard; };

    const std::vector<std::string> frames = SmallFrames();
    constexpr int COUNT = 20'000;
    const double ms = Bench::MedianMs([&] {
        for (int index = 0; index < COUNT; ++index) processor.ProcessMessage(frames[index % frames.size()]);
    });
    if (heard == 0) throw std::runtime_error("No frame reached a listener.");
    return COUNT / (ms / 1000);
}

/// A history of 1,000 steps, as the server packs it.
std::string CompressedHistory() {
    std::string steps;
    for (int index = 0; index < 1'000; ++index) {
        if (index > 0) steps += ',';
        steps += Format(R"({{"StepId":"root-{0}","StepName":"{0}","MultiBuildIndex":-1,"Progress":{1},)"
                        R"("ProgressDecimals":{1}.5,"CompletedAt":"2030-01-01T10:00:00Z","BagsToOpen":[{2}],)"
                        R"("Receive":[{{"SubBuildId":"wheel-{0}","FromBuilderId":"b-2","InstallId":"i-2"}}]}})",
                        index, index / 10, index / 100 + 1);
    }
    const std::string payload = R"({"BuilderInstallId":"i-1","StepHistory":[)" + steps + "]}";
    return ProtocolJson::PackFrame(
        JsonValue::Object({{"MessageType", "stephistory"}, {"Message", JsonValue::Parse(payload)}}));
}

double DecodeHistoryMs() {
    const auto keeper = Make<SessionCopyKeeper>();
    WebSocketMessageProcessor processor;
    for (auto& handler : CreateMessageHandlers(keeper)) processor.RegisterHandler(handler);
    std::size_t steps = 0;
    keeper->Mediator->OnBuildHistoryResponseMessage +=
        [&](const auto& history) { steps = history->StepHistory.size(); };
    const std::string frame = CompressedHistory();
    const double ms = Bench::MedianMs([&] { processor.ProcessMessage(frame); });
    if (steps != 1'000) throw std::runtime_error("The history lost steps.");
    return ms;
}

const Bench::Figure FRAMES{"co-building server frames parsed, merged and dispatched, per second", Bench::Goal::AtLeast,
                           50'000, FramesPerSecond};
const Bench::Figure HISTORY{"co-building Brotli history of 1,000 steps decoded, ms", Bench::Goal::AtMost, 20,
                            DecodeHistoryMs};

} // namespace
