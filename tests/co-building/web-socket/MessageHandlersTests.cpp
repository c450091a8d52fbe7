/*
 * Feeds text frames through the message processor and its handlers and records what the listeners
 * of a real mediator hear. A frame is counted, parsed and handed to the handler of its type, which
 * answers with a verdict: a message, junk with a reason, or let go because the connection is
 * closing. Listeners hear of a message only when its result is raised, so reading and raising can
 * be tested apart. Frames that are malformed or exceed a ceiling throw instead of giving a
 * verdict. What was heard is kept as one line of text per event, which lets a test compare events
 * of different types in a single list.
 */
#include "co-building/web-socket/WebSocketEventMediator.h"
#include "co-building/web-socket/WebSocketMessageProcessor.h"
#include "engine/core/Limits.h"
#include "engine/text/Encoding.h"
#include "engine/text/Strings.h"
#include "support/engine/Frames.h"

#include <gmock/gmock.h>

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Engine;
using testing::ElementsAre;
using testing::IsEmpty;

/// Stands in for the connection: hands every event to a real mediator, and keeps the last history it saw.
class FakeConnection final : public Object, public IMessageHandlerDependency {
public:
    // Handlers ask for this through IsConnected(). A test sets it to false to play a connection
    // that is closing.
    bool Connected = true;
    // The mediator is the real one, so the tests cover the way from the handler to the typed
    // events as well.
    const Ref<WebSocketEventMediator> Mediator = Make<WebSocketEventMediator>();
    std::vector<std::string> Lines;
    // Keeps the whole event data, while the listeners' lines hold only the step ids. Tests need it
    // for the compression, the protocol version and the number of entries.
    std::optional<MessageDataBuildHistoryResponse> History;

    bool IsConnected() const override { return Connected; }
    void Log(const std::string& line) override { Lines.push_back(line); }
    void HandleConnectionEvent(WebSocketConnectionEventArg& argument) override {
        using HistoryEvent = WebSocketConnectionTemplateEventArg<MessageDataBuildHistoryResponse>;
        // The cast succeeds for history events alone, so other events leave the last history in
        // place. The copy is taken before the dispatch and stays valid after the argument is gone.
        if (const auto* history = dynamic_cast<const HistoryEvent*>(&argument)) History = history->Data;
        Mediator->Dispatch(argument);
    }
};

// Session messages may come without a builder. The dash makes that visible in the recorded line
// and avoids reading through a null pointer.
std::string BuilderText(const std::shared_ptr<Builder>& builder) { return builder ? builder->Id : "-"; }

constexpr auto MESSAGE = HandledFrame::Kind::Message;
constexpr auto JUNK = HandledFrame::Kind::Junk;
constexpr auto LET_GO = HandledFrame::Kind::LetGo;

struct MessageHandlersTest : testing::Test {
    // Declared before the processor because the constructor's handlers are created with it.
    const Ref<FakeConnection> Connection = Make<FakeConnection>();
    WebSocketMessageProcessor Processor;
    /// What the listeners heard, one line an event.
    std::vector<std::string> Heard;

    MessageHandlersTest() {
        // Registers the full set of handlers, so a test works with the same mapping from type to
        // handler unless it registers another one on top.
        for (auto& handler : CreateMessageHandlers(Connection)) Processor.RegisterHandler(handler);
        WebSocketEventMediator& events = *Connection->Mediator;
        // The listeners below capture this helper by value, and it holds only the fixture's
        // pointer. They may therefore outlive the constructor, but not the fixture.
        auto hear = [this](std::string line) { Heard.push_back(std::move(line)); };
        events.OnSessionMessage += [=](const std::string& type, const auto& session, const auto& builder) {
            hear("session " + type + " " + session->Id + " " + BuilderText(builder));
        };
        events.OnSimpleMessage += [=](const std::string& type) { hear("simple " + type); };
        events.OnPinCodeMessage += [=](const auto& pin) { hear("pin " + pin->Value); };
        events.OnBuildMessage += [=](const std::string& type, const auto& step) { hear(type + " " + step->StepId); };
        events.OnSubbuildMessage += [=](const std::string& type, const auto& data) {
            hear(type + " " + data->SubBuildId + " to " + data->HandoverTo);
        };
        events.OnHandoverAcknowledgedMessage += [=](const std::string& type, const auto& data) {
            hear(type + " " + data->SubBuildId + " by " + data->HandedoverToBuilderId);
        };
        events.OnAvailableAvatars +=
            [=](const std::vector<int>& avatars) { hear("avatars " + JoinText(avatars, " ")); };
        // Reads the first entry without asking for the count, so a frame used here needs at least
        // one sub-build or at() throws.
        events.OnSubBuildsCompletedMessage +=
            [=](const auto& data) { hear("completed " + data->SubBuilds.at(0)->SubBuildId); };
        events.OnBuildHistoryResponseMessage += [=](const auto& history) {
            std::vector<std::string> steps;
            for (const auto& step : history->StepHistory) steps.push_back(step.StepId);
            hear("history " + Strings::Join(steps, " "));
        };
        // Names the first two builders, so a list needs two or more. The largest list a test sends
        // still gives a single short line.
        events.OnSessionBuildersReceived += [=](const auto& builders) {
            hear("builders " + BuilderText(builders.at(0)) + " " + BuilderText(builders.at(1)));
        };
        events.OnErrorEvent += [=](const std::string& error) { hear("error " + error); };
        events.OnOpenEvent += [=] { hear("open"); };
        events.OnCloseEvent += [=](WebSocketCloseCode code) { hear("close " + EnumName(code)); };
        events.OnLogEvent += [=](const std::string& line) { hear("log " + line); };
        events.OnReconnectEvent += [=](ReconnectionState state) { hear("reconnect " + EnumName(state)); };
    }

    /// What the handler of its type made of the frame, read as the connection reads it; a message is raised at once.
    HandledFrame::Kind Process(std::string_view frame) const {
        const HandledFrame handled = Read(frame);
        // Junk and let-go results are not raised; only a message has something for the listeners.
        if (handled.What == HandledFrame::Kind::Message) handled.Raise();
        return handled.What;
    }
    /// What the handler of its type made of the frame, whose message nobody has heard yet.
    HandledFrame Read(std::string_view frame) const {
        // The values are counted on the raw text before the parser builds anything, so a frame
        // with too many of them is refused before it costs memory.
        ProtocolJson::CheckValueCount(frame);
        const JsonValue parsed = JsonValue::Parse(frame);
        // The header is dereferenced without a check, so a frame given here must have one; the
        // JSON text null has none. The raw text goes along because the reason for junk quotes it.
        return Processor.ProcessMessage(*ReadMessageHeader(parsed), parsed, frame);
    }
};

// The payload alone, without the envelope around it, so that the same text can travel plain,
// compressed or be read directly. The first step carries progress and a time, the second a
// received sub-build and bags to open.
constexpr std::string_view HISTORY =
    R"({"BuilderInstallId":"i1","StepHistory":[{"StepId":"root-1","Progress":10,"CompletedAt":"then"},)"
    R"({"StepId":"root-2","Receive":[{"SubBuildId":"wheel","FromBuilderId":"ben"}],"BagsToOpen":[2]}]})";

// Each case pairs a frame with the lines it must produce. Together they cover the optional parts
// of the protocol too: missing fields, unknown extra fields and numbers sent as text.
TEST_F(MessageHandlersTest, EveryServerMessageReachesItsListeners) {
    struct Case {
        std::string Frame;
        std::vector<std::string> Heard;
    };
    const std::string session = R"({"Id":"s-1","Builders":[{"Id":"ana","InstallId":"i1"}]})";
    // Types are matched without regard to case: SessionJoined and BuildStep arrive in mixed case
    // and are heard in lower case. Where a session message names no builder, the line ends in a
    // dash.
    const Case cases[] = {
        {R"({"MessageType":"SessionJoined","Message":{"Session":)" + session + R"(,"Builder":{"Id":"ana"}}})",
         {"session sessionjoined s-1 ana"}},
        {R"({"MessageType":"builderjoinedsession","Message":{"Session":)" + session + R"(,"Builder":{"Id":"ben"}}})",
         {"session builderjoinedsession s-1 ben"}},
        {R"({"MessageType":"builderleftsession","Message":{"Session":)" + session + R"(,"Builder":{"Id":"ben"}}})",
         {"session builderleftsession s-1 ben"}},
        {R"({"MessageType":"avatarchanged","Message":{"Session":)" + session + R"(,"Builder":{"Id":"ana"}}})",
         {"session avatarchanged s-1 ana"}},
        {R"({"MessageType":"buildstarted","Message":{"Type":"x","Session":)" + session + "}}",
         {"session buildstarted s-1 -"}},
        {R"({"MessageType":"buildcomplete","Message":{"Session":)" + session + "}}", {"session buildcomplete s-1 -"}},
        {R"({"MessageType":"submodelchanged","Message":{"Session":)" + session + "}}",
         {"session submodelchanged s-1 -"}},
        {R"({"MessageType":"sessiondeleted","Message":{"Session":)" + session + "}}", {"session sessiondeleted s-1 -"}},
        {R"({"MessageType":"sessionreset","Message":{"Session":)" + session + "}}", {"session sessionreset s-1 -"}},
        {R"({"MessageType":"BuildStep","ProtocolVersion":"3.0","Message":{"StepId":"root-2","Progress":20}})",
         {"buildstep root-2"}},
        {R"({"MessageType":"nostepsavailable"})", {"simple nostepsavailable"}},
        {R"({"MessageType":"maxbuildersreached","Message":{"Type":"full","Extra":1}})", {"simple maxbuildersreached"}},
        {R"({"MessageType":"wrongorexpiredpincode","Message":{}})", {"simple wrongorexpiredpincode"}},
        {R"({"MessageType":"avatarnotavailable","Message":{}})", {"simple avatarnotavailable"}},
        {R"({"MessageType":"sessionpincode","Message":{"Pincode":{"Value":"314159","Ttl":"2030-01-01T00:00:00Z"}}})",
         {"pin 314159"}},
        {R"({"MessageType":"handoversubbuild","Message":{"SubBuildId":"wheel","HandoverTo":"ben","SubBuildCount":"2"}})",
         {"handoversubbuild wheel to ben"}},
        {R"({"MessageType":"subbuildcompleted","Message":{"SubBuildId":"roof"}})", {"subbuildcompleted roof to "}},
        {R"({"MessageType":"handoveracknowledged","Message":{"SubBuildId":"wheel","HandedoverToBuilderId":"ben"}})",
         {"handoveracknowledged wheel by ben"}},
        {R"({"MessageType":"availableavatars","Message":{"AvailableAvatars":[1,4]}})", {"avatars 1 4"}},
        {R"({"MessageType":"completedsubbuilds","Message":{"SubBuilds":[{"SubBuildId":"wheel","CompletedBy":"ana"}]}})",
         {"completed wheel"}},
        {R"({"MessageType":"stephistory","Message":)" + std::string(HISTORY) + "}", {"history root-1 root-2"}},
        {R"({"MessageType":"sessionbuilders","Message":{"Builders":[{"Id":"ana"},{"Id":"ben"}]}})",
         {"builders ana ben"}},
        {R"({"MessageType":"responsemessage","Message":{"IsSuccess":false,"StatusCode":404}})", {"error bad-request"}},
        {R"({"MessageType":"responsemessage","Message":{"IsSuccess":false,"StatusCode":500}})",
         {"error internal-server-error"}},
        {R"({"MessageType":"responsemessage","Message":{"Type":"succesfull-request","IsSuccess":true,"StatusCode":200}})",
         {}},
        // Only the exact text "Brotli" marks a compressed payload.
        {R"({"MessageType":"buildstep","Compression":"brotli","Message":{"StepId":"s"}})", {"buildstep s"}},
        {R"({"MessageType":"buildstep","Compression":"None","Message":{"StepId":"s"}})", {"buildstep s"}},
    };
    for (const Case& each : cases) {
        // The fixture lives through the whole loop, so the lines of the case before have to go
        // first.
        Heard.clear();
        // A successful response is a message as well, although no listener hears of it. Its
        // verdict is checked here and its silence by the empty list below.
        EXPECT_EQ(Process(each.Frame), MESSAGE) << each.Frame;
        EXPECT_EQ(Heard, each.Heard) << each.Frame;
    }
    // A refused action leaves a line in the connection's log besides its error event. The status
    // 404 became bad-request there, and 500 internal-server-error.
    EXPECT_THAT(Connection->Lines, testing::Contains("ErrorMessageHandler: responsemessage bad-request"));
}

TEST_F(MessageHandlersTest, FramesThatNoHandlerTakesAreNotConsumed) {
    // Four ways to be junk: no type, a type without a handler, no message at all, and a message
    // that is null. None of them throws.
    for (const char* frame :
         {R"({"Message":{}})", R"({"MessageType":"dance","Message":{}})", R"({"MessageType":"buildstep"})",
          R"({"MessageType":"sessionbuilders","Message":null})"}) {
        EXPECT_EQ(Process(frame), JUNK) << frame;
    }
    // Junk must stay silent: a listener that heard of it would act on data that is not there.
    EXPECT_THAT(Heard, IsEmpty());
    EXPECT_FALSE(ReadMessageHeader(JsonValue::Parse("null")).has_value());
    // The envelope is in order here but a field has the wrong kind of value. That is an error in
    // reading and throws, unlike a frame that nobody takes.
    EXPECT_THAT([&] { Process(R"({"MessageType":"buildstep","Message":{"Progress":"lots"}})"); },
                testing::Throws<JsonException>());
    // Valid JSON that is not an object is refused with the same exception as text that is no JSON
    // at all.
    EXPECT_THROW(Process("[1]"), JsonException);
    EXPECT_THROW(Process("{oops"), JsonException);
}

// The reader of the frame learns what it is before anyone hears of it, and raises a message when it will.
TEST_F(MessageHandlersTest, AHandlerSaysWhetherAFrameIsAMessageJunkOrLetGoAndRaisesAMessageWhenTold) {
    // Both frames are read before either is raised, which shows that the results keep their own
    // data and do not depend on the frame read last.
    const HandledFrame step = Read(R"({"MessageType":"buildstep","Message":{"StepId":"root-2"}})");
    ASSERT_EQ(step.What, HandledFrame::Kind::Message);
    const HandledFrame refusal = Read(R"({"MessageType":"responsemessage","Message":{"IsSuccess":false}})");
    ASSERT_EQ(refusal.What, HandledFrame::Kind::Message);
    // Reading has no effect that others can see. The reader can still decide when, and whether,
    // the message is raised.
    EXPECT_THAT(Heard, IsEmpty());
    EXPECT_THAT(Connection->Lines, IsEmpty()) << "the refusal's line goes with its event";
    // The order of the lines below is the order of these two calls, and the log line of the
    // refusal appears only now.
    step.Raise();
    refusal.Raise();
    EXPECT_THAT(Heard, ElementsAre("buildstep root-2", "error bad-request"));
    EXPECT_THAT(Connection->Lines, ElementsAre("ErrorMessageHandler: responsemessage bad-request"));

    const HandledFrame bare = Read(R"({"MessageType":"buildstep"})");
    EXPECT_EQ(bare.What, HandledFrame::Kind::Junk);
    // The reason quotes the frame as it came, so a log shows what was received and not only which
    // type it had.
    EXPECT_EQ(bare.Why, R"(Error: message of type buildstep has no 'Message'. Raw: {"MessageType":"buildstep"})");
    const HandledFrame unknown = Read(R"({"MessageType":"dance","Message":{}})");
    EXPECT_EQ(unknown.What, HandledFrame::Kind::Junk);
    // An unknown type gets a reason of its own, which tells it apart from a known type with
    // nothing in it.
    EXPECT_EQ(unknown.Why, "nothing reads the type dance");
    // A response that says neither whether the action went through nor why not.
    for (const std::string_view frame :
         {R"({"MessageType":"responsemessage"})", R"({"MessageType":"responsemessage","Message":null})"}) {
        const HandledFrame empty = Read(frame);
        EXPECT_EQ(empty.What, HandledFrame::Kind::Junk) << frame;
        // A missing message and a null one give the same reason, except for the raw text at its
        // end.
        EXPECT_EQ(empty.Why, "Error: message of type responsemessage has no 'Message'. Raw: " + std::string(frame));
    }
    // As the link goes, a refusal is let go like any message.
    Connection->Connected = false;
    // The payload is complete and would count as a message while connected. The state of the
    // connection alone makes the difference.
    EXPECT_EQ(Read(R"({"MessageType":"buildstep","Message":{"StepId":"root-3"}})").What, HandledFrame::Kind::LetGo);
    EXPECT_EQ(Read(R"({"MessageType":"responsemessage","Message":{"IsSuccess":false,"StatusCode":500}})").What,
              HandledFrame::Kind::LetGo);
    // Still the two events from before: neither junk nor frames let go have added a line.
    EXPECT_THAT(Heard, ElementsAre("buildstep root-2", "error bad-request"));
    EXPECT_THAT(Connection->Lines, ElementsAre("ErrorMessageHandler: responsemessage bad-request"));
}

TEST_F(MessageHandlersTest, ADisconnectingConnectionSwallowsMessages) {
    Connection->Connected = false;
    // A frame let go has its own verdict, apart from junk, so the caller does not take a normal
    // farewell for a damaged frame.
    EXPECT_EQ(Process(R"({"MessageType":"buildstep","Message":{"StepId":"root-2"}})"), LET_GO);
    EXPECT_THAT(Heard, IsEmpty());
}

/// A compressed frame of any text, which a server would never send.
std::string Compressed(std::string_view payload) {
    // Doubled braces stand for single ones in the format text, and {0} takes the payload. The
    // payload is packed with Brotli and then written as Base64, since it has to fit into a JSON
    // string.
    return Format(R"({{"MessageType":"stephistory","Compression":"Brotli","Message":"{0}"}})",
                  ToBase64(CompressBrotli(AsBytes(payload))));
}

TEST_F(MessageHandlersTest, ACompressedHistoryReadsLikeAPlainOne) {
    ASSERT_EQ(Process(R"({"MessageType":"stephistory","Message":)" + std::string(HISTORY) + "}"), MESSAGE);
    // Writing the history back as text gives one value to compare, covering all the fields that
    // are written and not just the step ids heard by the listener.
    const std::string plain = ProtocolJson::Write(*Connection->History->Message);
    BuildHistoryResponse history = ProtocolJson::Read<BuildHistoryResponse>(HISTORY);
    MessageDataBuildHistoryResponse message;
    message.MessageType = "stephistory";
    message.ProtocolVersion = "3.0";
    message.Message = std::make_shared<BuildHistoryResponse>(std::move(history));
    // The compressed frame comes from the protocol's own writer, so this is a round trip: written,
    // packed, unpacked and read by the handler.
    ASSERT_EQ(Process(ProtocolJson::WriteCompressed(message)), MESSAGE);
    EXPECT_EQ(ProtocolJson::Write(*Connection->History->Message), plain);
    // Once unpacked, the message no longer carries the mark of compression, so nobody further on
    // tries to unpack it again. The protocol version from the envelope stays.
    EXPECT_EQ(Connection->History->Compression, std::nullopt);
    EXPECT_EQ(Connection->History->ProtocolVersion, "3.0");
    EXPECT_THAT(Heard, ElementsAre("history root-1 root-2", "history root-1 root-2"));
}

// The kind of exception tells how far the reading came. Text that is no Base64, or that unpacks
// beyond the size limit, gives a FormatException; text that unpacks well but is no JSON gives a
// JsonException.
TEST_F(MessageHandlersTest, DamagedCompressedPayloadsAreRefused) {
    constexpr std::string_view EMPTY = R"({"MessageType":"stephistory","Compression":"Brotli","Message":""})";
    // A compressed frame without a payload is junk with a reason, like a plain frame without a
    // message, and does not throw.
    EXPECT_EQ(Process(EMPTY), JUNK);
    EXPECT_THAT(Read(EMPTY).Why, testing::StartsWith("Error: Brotli compressed message of type stephistory has null or "
                                                     "empty 'Message' field. Raw: {"));
    EXPECT_THROW(Process(R"({"MessageType":"stephistory","Compression":"Brotli","Message":"no base64!"})"),
                 FormatException);
    EXPECT_THROW(Process(Compressed("{not json")), JsonException);
    // A frame of a few kilobytes must not unpack into more memory than any history needs.
    EXPECT_THROW(Process(Compressed(std::string(std::size_t{17} << 20, ' '))), FormatException);
    EXPECT_THAT(Heard, IsEmpty());
}

/// The payload of a history of that many entries.
std::string HistoryOf(std::size_t entries) {
    std::string steps;
    // The comma goes before each entry but the first, so 0 entries give an empty list and 2 give
    // {"StepId":"s"},{"StepId":"s"}.
    for (std::size_t entry = 0; entry < entries; ++entry)
        steps += entry == 0 ? R"({"StepId":"s"})" : R"(,{"StepId":"s"})";
    return R"({"StepHistory":[)" + steps + "]}";
}

TEST_F(MessageHandlersTest, HistoriesAndMessagesPastTheirCeilingsAreRefusedBeforeTheyAreRead) {
    const std::size_t most = Limits::MOST_CO_BUILDING_HISTORY_ENTRIES;
    // The ceiling itself is still allowed and one entry more is not, so the two checks together
    // fix the exact limit.
    ASSERT_EQ(Process(R"({"MessageType":"stephistory","Message":)" + HistoryOf(most) + "}"), MESSAGE);
    EXPECT_EQ(Connection->History->Message->StepHistory.size(), most);
    EXPECT_THROW(Process(R"({"MessageType":"stephistory","Message":)" + HistoryOf(most + 1) + "}"), FormatException);
    // The envelope of a compressed frame holds just a few values, so the ceiling has to be applied
    // again to the text that was unpacked.
    EXPECT_THROW(Process(Compressed(HistoryOf(most + 1))), FormatException);
    // Any message, however small its ceilings, holds no more values than a device reads in a frame.
    std::string bags;
    // Each round adds one number and its comma, and the closing 1 in the line below adds another.
    // The list alone is therefore one value past the ceiling.
    for (std::size_t bag = 0; bag < Limits::MOST_CO_BUILDING_MESSAGE_VALUES; ++bag) bags += "1,";
    const std::string step = R"({"StepId":"s","BagsToOpen":[)" + bags + "1]}";
    EXPECT_THROW(Process(R"({"MessageType":"buildstep","Message":)" + step + "}"), FormatException);
    // The same step, packed: the outer frame passes the count easily, and the refusal has to come
    // from counting the unpacked text.
    EXPECT_THROW(Process(Format(R"({{"MessageType":"buildstep","Compression":"Brotli","Message":"{0}"}})",
                                ToBase64(CompressBrotli(AsBytes(step))))),
                 FormatException);
    // Commas and brackets inside texts are no values.
    EXPECT_EQ(Process(R"({"MessageType":"buildstep","Message":{"StepName":")" + std::string(bags.size(), ',') +
                      R"(","StepId":"s"}})"),
              MESSAGE);
    // Two messages were heard, the history at its ceiling and the step with the long name. None of
    // the refused frames reached a listener.
    EXPECT_EQ(Heard.size(), 2u);
}

/// A list of that many builders, each of its own.
std::string BuildersOf(std::size_t count) {
    std::string builders;
    // The number goes into the id, the install id and the index, so no two builders are alike. A
    // list that dropped duplicates would still hold the full count.
    for (std::size_t builder = 0; builder < count; ++builder)
        builders += Format(R"({0}{{"Id":"b{1}","InstallId":"i{1}","BuilderIndex":{1}}})", builder ? "," : "", builder);
    return "[" + builders + "]";
}

TEST_F(MessageHandlersTest, SessionsOfMoreBuildersAndListsOfMoreSubBuildsThanTheirCeilingsAreRefused) {
    const std::size_t most = Limits::MOST_CO_BUILDING_BUILDERS;
    // The builder beside the session is always b0, the first of the list, so the number of
    // builders in the session is the only thing that changes.
    const auto joined = [](std::size_t builders) {
        return R"({"Session":{"Id":"s-1","Builders":)" + BuildersOf(builders) + R"(},"Builder":{"Id":"b0"}})";
    };
    const auto listed = [](std::size_t builders) { return R"({"Builders":)" + BuildersOf(builders) + "}"; };
    // Both lists are full but not over, so they pass. ASSERT is used because the refusals below
    // prove little if the allowed size is refused too.
    ASSERT_EQ(Process(R"({"MessageType":"sessionjoined","Message":)" + joined(most) + "}"), MESSAGE);
    ASSERT_EQ(Process(R"({"MessageType":"sessionbuilders","Message":)" + listed(most) + "}"), MESSAGE);
    EXPECT_THAT(Heard, ElementsAre("session sessionjoined s-1 b0", "builders b0 b1"));
    // These types differ in what they announce but all carry a session, and the ceiling has to
    // hold for each of them.
    for (const std::string& type : {"sessionjoined", "builderjoinedsession", "buildstarted"}) {
        EXPECT_THROW(Process(R"({"MessageType":")" + type + R"(","Message":)" + joined(most + 1) + "}"),
                     FormatException)
            << type;
    }
    EXPECT_THROW(Process(R"({"MessageType":"sessionbuilders","Message":)" + listed(most + 1) + "}"), FormatException);
    // Checks that packing the session does not carry it past the ceiling: the builders are counted
    // after unpacking.
    EXPECT_THROW(Process(Format(R"({{"MessageType":"sessionjoined","Compression":"Brotli","Message":"{0}"}})",
                                ToBase64(CompressBrotli(AsBytes(joined(most + 1)))))),
                 FormatException);

    // This one returns the whole frame with its type, where the two helpers above return only the
    // payload.
    const auto finished = [](std::size_t subBuilds) {
        std::string entries;
        for (std::size_t entry = 0; entry < subBuilds; ++entry)
            entries += Format(R"({0}{{"SubBuildId":"sb{1}","CompletedBy":"b0"}})", entry ? "," : "", entry);
        return R"({"MessageType":"completedsubbuilds","Message":{"SubBuilds":[)" + entries + "]}}";
    };
    ASSERT_EQ(Process(finished(Limits::MOST_CO_BUILDING_COMPLETED_SUB_BUILDS)), MESSAGE);
    EXPECT_THROW(Process(finished(Limits::MOST_CO_BUILDING_COMPLETED_SUB_BUILDS + 1)), FormatException);
    // The three accepted frames left one line each, and the refused ones left none.
    EXPECT_THAT(Heard, ElementsAre("session sessionjoined s-1 b0", "builders b0 b1", "completed sb0"));
}

TEST_F(MessageHandlersTest, TheConnectionsOwnEventsReachTheirListeners) {
    const WebSocketEventMediator& events = *Connection->Mediator;
    // These events come from the connection itself, not from a frame, so they go straight to the
    // mediator without the processor.
    events.Dispatch(WebSocketConnectionOpenEventEventArg());
    events.Dispatch(WebSocketConnectionErrorEventEventArg(std::string(ResponseMessage::SocketConnectionError)));
    events.Dispatch(WebSocketConnectionCloseEventEventArg(WebSocketCloseCode::Abnormal));
    events.Dispatch(WebSocketConnectionReconnectEventEventArg(ReconnectionState::AfterDisconnect));
    events.Dispatch(WebSocketConnectionLogEventEventArg("Connection open!"));
    // A successful response has no line in the list below: the mediator takes the event and none
    // of the fixture's listeners hears of it.
    events.Dispatch(WebSocketConnectionSuccessfulResponseEventArg("done"));
    EXPECT_THAT(Heard, ElementsAre("open", "error socket-connection-error", "close Abnormal",
                                   "reconnect AfterDisconnect", "log Connection open!"));

    bool paused = false;
    // The pause has its own event and its own dispatch call, as it comes from the application and
    // carries a plain flag instead of an event argument.
    Connection->Mediator->OnApplicationPauseEvent += [&](bool isPaused) { paused = isPaused; };
    events.DispatchApplicationPause(true);
    EXPECT_TRUE(paused);
}

TEST_F(MessageHandlersTest, ALaterHandlerTakesOverATypeAndTheEarlierIsLogged) {
    // The capture has to be in place before the handler is registered, since the warning is
    // written during that call.
    Testing::LogCapture log;
    std::vector<std::string> types;
    // The new handler reports to its own callback and not to the connection. The callback holds
    // the local list by reference, so no frame may be processed once that list is gone.
    Processor.RegisterHandler(Make<TemplateMessageHandler<MessageSimpleData>>(
        std::vector<std::string>{"buildstep"}, Connection,
        [&](WebSocketConnectionEventArg& argument) { types.push_back(argument.MessageType); }));
    EXPECT_TRUE(log.Has("Handler for message type buildstep already exists"));
    EXPECT_EQ(Process(R"({"MessageType":"buildstep","Message":{"StepId":"s"}})"), MESSAGE);
    EXPECT_THAT(types, ElementsAre("buildstep"));
    // The mediator's listeners stay silent because the new handler took the earlier one's place.
    // Had it been added beside it, the step would have been heard twice.
    EXPECT_THAT(Heard, IsEmpty());
}

} // namespace
} // namespace QudaPlatform::CoBuilding
