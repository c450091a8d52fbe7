/*
 * Checks the records that pass over the co-building socket in both directions. Actions are written
 * to exact JSON and read back as the server reads them, each into the data record that belongs to
 * its name; messages are read with their quirks of case, null and missing keys. History entries
 * are built from a received step or from a step of the local timeline. The last cases read only
 * the type of a frame, which must work on broken or huge text without parsing or storing the rest.
 */
#include "co-building/protocol/ActionSessionDataConverter.h"
#include "co-building/protocol/ProtocolJson.h"
#include "co-building/protocol/WebSocketMessageBroadcast.h"
#include "engine/async/FrameLoop.h"
#include "engine/async/MainThreadReads.h"
#include "engine/core/Limits.h"
#include "support/engine/Processes.h"
#include "support/timeline/SketchedTimeline.h"

#include <gmock/gmock.h>

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Engine;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

TEST(WireRecords, ActionsLeaveNullsOutAndWriteEmptyText) {
    // The action shares this record, so the fields set further down show up in the second write
    // without building a new action.
    auto data = std::make_shared<ActionRequestHistoryData>();
    WebSocketActionWithCompression history(WebSocketAction::ActionRequestBuildHistory, data);
    // Written through the base type, yet the compression key of the derived action is there, even
    // when it is "None". The plain action at the end of this case has no such key.
    EXPECT_EQ(ProtocolJson::Write<WebSocketAction>(history),
              R"({"action":"requesthistory","data":{},"compression":"None"})");

    // Empty text is a value and is written; only a field that was never set is left out.
    data->SessionId = "";
    data->BuilderId = "install-7";
    history.Compression = Compression::Brotli;
    EXPECT_EQ(ProtocolJson::Write<WebSocketAction>(history),
              R"({"action":"requesthistory","data":{"SessionId":"","BuilderId":"install-7"},"compression":"Brotli"})");

    const WebSocketAction choose(WebSocketAction::ActionChooseAvatar, std::make_shared<ActionChooseAvatarData>());
    EXPECT_EQ(ProtocolJson::Write(choose), R"({"action":"chooseavatar","data":{"AvatarIndex":0}})");
}

TEST(WireRecords, MessagesAreReadByTheirExactKeys) {
    // The text mixes what a reader must put up with: a key in the wrong case, a null for a number,
    // an unknown key with nested content, and lists that are missing altogether.
    const auto message = ProtocolJson::Read<MessageDataBuildStep>(R"({"ProtocolVersion":"2.1","MessageType":"BuildStep",
        "Message":{"StepId":"root-1","stepname":"ignored","MultiBuildIndex":-1,"Progress":null,"ProgressDecimals":12.5,
                   "MultiBuildProgress":{"Current":1,"Total":3,"SubBuildIdForMultiBuildWidget":"wheel"},
                   "BagsToOpen":[2,3],"Unknown":{"deep":[1]}}})");
    EXPECT_EQ(message.MessageType, "BuildStep");
    EXPECT_EQ(message.Compression, std::nullopt);
    const BuildStep& step = *message.Message;
    EXPECT_EQ(step.StepId, "root-1");
    EXPECT_EQ(step.StepName, "") << "keys are case-sensitive on the socket";
    EXPECT_EQ(step.MultiBuildIndex, -1);
    EXPECT_EQ(step.Progress, 0) << "null keeps the default";
    // 12.5 has an exact binary form, so the float can be compared for equality.
    EXPECT_EQ(step.ProgressDecimals, 12.5f);
    EXPECT_EQ(step.MultiBuildProgress->Total, 3);
    EXPECT_THAT(*step.BagsToOpen, ElementsAre(2, 3));
    EXPECT_EQ(step.Receive, nullptr) << "an absent list stays null";

    const auto pin = ProtocolJson::Read<MessagePinCodeData>(
        R"({"MessageType":"sessionpincode","Message":{"Pincode":{"Value":"314159","Ttl":"2030-05-01T12:00:00+02:00"}}})");
    // The offset is applied on reading: 12:00 at +02:00 becomes 10:00 in UTC, the clock that the
    // next checks use too.
    EXPECT_EQ(pin.Message->Pincode->Ttl, DateTime(2030, 5, 1, 10));
    EXPECT_FALSE(PinCodeExtensions::IsExpired(*pin.Message->Pincode));
    // The limit is the present moment, which has been reached or passed by the time it is checked,
    // and that already counts as expired.
    EXPECT_TRUE(PinCodeExtensions::IsExpired(Pincode{.Ttl = DateTime::UtcNow()}));

    const auto builders = ProtocolJson::Read<MessageSessionBuilders>(
        R"({"MessageType":"sessionbuilders","Message":{"Type":"x","Builders":[{"Id":"ana"},{"Id":"ben"}]}})");
    EXPECT_EQ(builders.Message->Builders.size(), 2u);
}

TEST(WireRecords, HistoryEntriesShareTheStepsLists) {
    BuildStep step;
    step.StepId = "s";
    step.Receive = std::make_shared<std::vector<SubbuildData>>(1);
    step.BagsToOpen = std::make_shared<std::vector<int>>(std::vector{4});
    step.MultiBuildProgress = std::make_shared<MultiBuildProgress>();
    step.HasHandover = true;
    step.BagsToOpenUuid = {"u"};
    // The entry takes over the pointers to the lists, so they are shared and not copied, and
    // converting back shares them again. HasHandover and BagsToOpenUuid are not carried over and
    // come out at their defaults.
    const HistoricalBuildStep entry(step);
    const BuildStep back = entry.ConvertToBuildStep();
    // The entry is itself a BuildStep, so one loop can put the same questions to it and to the
    // converted step.
    for (const BuildStep* each : {static_cast<const BuildStep*>(&entry), &back}) {
        EXPECT_EQ(each->StepId, "s");
        EXPECT_EQ(each->Receive, step.Receive);
        EXPECT_EQ(each->BagsToOpen, step.BagsToOpen);
        EXPECT_EQ(each->MultiBuildProgress, step.MultiBuildProgress);
        EXPECT_FALSE(each->HasHandover);
        EXPECT_TRUE(each->BagsToOpenUuid.empty());
    }
}

TEST(WireRecords, AHistoryEntryOfALocalStepNamesItsCopy) {
    using namespace Sketch;
    const Testing::SketchedTimeline cart(
        {Instruction("cart", {Step("a", {In("deck")}), Step("b", {SubBuild("wheel", {Step("w1", {In("rim")})}),
                                                                  Repeat("wheel", "rim>rim2")})})});
    // A step outside any repeated sub-build has index -1 and no progress record, so a reader must
    // expect null there.
    const HistoricalBuildStep plain(*cart["a"]);
    EXPECT_EQ(plain.StepId, "a");
    EXPECT_EQ(plain.MultiBuildIndex, -1);
    EXPECT_EQ(plain.MultiBuildProgress, nullptr);
    EXPECT_EQ(plain.Receive, nullptr);

    // The step lies in the second of two wheels, which reads as Current 1 and Total 2. The id for
    // the widget is that of the enclosing copy, "wheel_M1", not the step's.
    const HistoricalBuildStep copy(*cart["w1_M1"]);
    EXPECT_EQ(copy.StepId, "w1_M1");
    EXPECT_EQ(copy.MultiBuildIndex, cart["w1_M1"]->GetFirstAncestorMultiBuildIndex());
    ASSERT_NE(copy.MultiBuildProgress, nullptr);
    EXPECT_EQ(copy.MultiBuildProgress->Current, 1);
    EXPECT_EQ(copy.MultiBuildProgress->Total, 2);
    EXPECT_EQ(copy.MultiBuildProgress->SubBuildIdForMultiBuildWidget, "wheel_M1");
    EXPECT_EQ(copy.Progress, 0);
}

TEST(WireRecords, ServerReadsEachActionIntoItsDataRecord) {
    struct Case {
        std::string_view Action;
        // A reference is enough, since type_info objects last for the whole program.
        const std::type_info& Data;
    };
    // The first rows share the base record ActionSessionData; each later action has a record type
    // of its own.
    const Case cases[] = {
        {"startbuild", typeid(ActionSessionData)},
        {"idlebuilder", typeid(ActionSessionData)},
        {"deletesession", typeid(ActionSessionData)},
        {"requestcompletedsubbuilds", typeid(ActionSessionData)},
        {"availableavatars", typeid(ActionSessionData)},
        {"leavesession", typeid(ActionSessionData)},
        {"keepalive", typeid(ActionSessionData)},
        {"buildersinsession", typeid(ActionSessionData)},
        {"resetsession", typeid(ActionSessionData)},
        {"getpincode", typeid(ActionGetPinData)},
        {"chooseavatar", typeid(ActionChooseAvatarData)},
        {"requesthistory", typeid(ActionRequestHistoryData)},
        {"joinsession", typeid(ActionJoinSessionData)},
        {"acknowledgehandover", typeid(ActionAcknowledgeHandoverData)},
        {"changesubmodel", typeid(ActionChangeSubModelData)},
        {"completestep", typeid(ActionStepData)},
        {"requestavatar", typeid(ActionRequestAvatarData)},
        {"completemultibuild", typeid(ActionMultiBuildData)},
        {"hostsession", typeid(ActionHostSessionData)},
        {"joinwithpincode", typeid(ActionJoinSessionWithPinData)},
    };
    for (const Case& each : cases) {
        // Doubled braces come out as single ones and {0} takes the action's name, so each row
        // differs only in the action.
        const WebSocketAction action = ProtocolJson::ReadAction(
            Format(R"({{"action":"{0}","data":{{"SessionId":"s-1"}},"compression":"Brotli"}})", each.Action));
        EXPECT_EQ(action.Action, each.Action);
        // Through a reference to a polymorphic type, typeid gives the type of the actual object.
        // The comparison is exact: a derived record made for "keepalive" would fail, although it
        // is an ActionSessionData as well.
        const ActionSessionData& data = *action.Data;
        EXPECT_EQ(typeid(data), each.Data) << each.Action;
        EXPECT_EQ(action.Data->SessionId, "s-1");
    }

    const auto join = ProtocolJson::ReadAction(
        R"({"action":"joinwithpincode","data":{"SessionId":"","BuilderName":"Builder","Pincode":"271828"}})");
    // A cast to a reference throws when the record is of another type, so a wrong record cannot
    // pass unnoticed.
    EXPECT_EQ(dynamic_cast<const ActionJoinSessionWithPinData&>(*join.Data).Pincode, "271828");
}

TEST(WireRecords, ServerRefusesUnknownAndIncompleteActions) {
    EXPECT_THAT([] { ProtocolJson::ReadAction(R"({"action":"dance","data":{}})"); },
                ThrowsMessage<JsonException>("Unknown action: dance"));
    // In turn: the data is missing, the action is missing, and the top level is an array instead
    // of an object.
    for (const char* frame : {R"({"action":"keepalive"})", R"({"data":{}})", "[]"}) {
        EXPECT_THROW(ProtocolJson::ReadAction(frame), JsonException) << frame;
    }
    const WebSocketAction action;
    // The converter serves reading only, so using it to write must throw.
    EXPECT_THAT([&] { Json::Serialize(action, {.Converters = {std::make_shared<ActionSessionDataConverter>()}}); },
                ThrowsMessage<JsonException>(HasSubstr("written")));
}

// A frame refused before it is parsed, or cut short, still names what it answers when its type came before the harm.
TEST(WireRecords, AFramesTypeIsReadAtItsTopLevelAloneWithoutParsingTheRest) {
    // A type counts only as a key of the outermost object, so one inside Message is passed over,
    // as are brackets and escaped quotes inside strings. The answer is in lower case:
    // "StepHistory" gives "stephistory". A value that is a number or not a plain word, such as
    // "../etc", gives nothing, and so does a frame cut before its type.
    const std::pair<std::string_view, std::optional<std::string>> cases[] = {
        {R"({"ProtocolVersion":"2.1","MessageType":"stephistory","Message":{"StepHistory":[{},{},)", "stephistory"},
        {R"( { "Message" : {"MessageType":"buildstep","a":[1,"]"]}, "MessageType" : "sessionjoined" )",
         "sessionjoined"},
        {R"({"ProtocolVersion":"2\"x","MessageType":"sessionjoined"})", "sessionjoined"},
        // As every frame's type is read.
        {R"({"MessageType":"StepHistory","Message":{"StepHistory":[)", "stephistory"},
        // By the rules by which the whole frame is read.
        {R"({/* the server's note */ "MessageType":"sessionjoined","Message":{)", "sessionjoined"},
        {R"({"Message\u0054ype":"stephistory","Message":{"StepHistory":[)", "stephistory"},
        {R"({"Message":{"MessageType":"buildstep"}})", std::nullopt},
        {R"({"Message":{"StepHistory":[)", std::nullopt},
        {R"({"MessageTypes":"buildstep","Message":{},"MessageType":"sessionjoined"})", "sessionjoined"},
        {R"({"MessageType":"../etc"})", std::nullopt},
        {R"({"MessageType":42})", std::nullopt},
        {R"([{"MessageType":"buildstep"}])", std::nullopt},
        {"not json {", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, type] : cases) EXPECT_EQ(ProtocolJson::NamedMessageType(text), type) << text;
}

// A type is a short word, and what a frame costs to be asked for one is bounded by that: its keys are compared as they
// come, and the reading ends where the type has run too long, wherever the text is cut for the reading.
TEST(WireRecords, AFramesTypeIsReadNoFurtherThanTheLongestTypeAndKeepsNoKey) {
    // The limit itself is allowed: 64 letters are returned whole, while one more gives nothing
    // instead of a shortened type.
    const std::string longest(64, 'a');
    EXPECT_EQ(ProtocolJson::NamedMessageType(R"({"MessageType":")" + longest + R"("})"), longest);
    EXPECT_EQ(ProtocolJson::NamedMessageType(R"({"MessageType":")" + longest + R"(a"})"), std::nullopt);
    // Moves the key and its value one byte at a time across offset 4096. At 4060 the frame is
    // exactly 4096 bytes long; at 4109 the key starts beyond that offset. A cut there thus falls
    // at each place within the key and the value once.
    for (std::size_t padding = 4060; padding < 4110; ++padding) {
        const std::string frame = R"({"Pad":")" + std::string(padding, 'p') + R"(","MessageType":"buildstep"})";
        EXPECT_EQ(ProtocolJson::NamedMessageType(frame), "buildstep") << padding;
    }

    constexpr std::size_t FRAME = 16 * Limits::MEBIBYTE;
    // The counter read below is for the main thread, so this thread has to be that one first.
    FrameLoop::ClaimMainThread();
    // Each frame is made at its size at once, so that the process holds at its peak as the type is asked for.
    std::string longType = R"({"MessageType":")";
    longType.reserve(FRAME + 64);
    longType.append(FRAME, 'a').append(R"("})");
    // The counter keeps running, so only the difference from this reading belongs to the call.
    const std::uint64_t read = FrameLoop::BytesReadOnMainThread();
    EXPECT_EQ(ProtocolJson::NamedMessageType(longType), std::nullopt);
    EXPECT_LT(FrameLoop::BytesReadOnMainThread() - read, 64 * 1024) << "read past the longest type";

    std::string longKeys = R"({")";
    longKeys.reserve(FRAME + 64);
    // The first key goes wrong at its first letter. The second starts with "MessageType" and runs
    // on, so a comparison that stopped at the matching part would take 2 for the type.
    longKeys.append(FRAME / 2, 'k').append(R"(":1,"MessageType)").append(FRAME / 2, 's');
    longKeys.append(R"(":2,"MessageType":"buildstep"})");
    // A peak never falls, so the difference is just what the call added above it. Storing either
    // key of 8 MiB would exceed the 2 MiB allowed.
    const std::size_t peak = Testing::PeakMemory();
    EXPECT_EQ(ProtocolJson::NamedMessageType(longKeys), "buildstep");
    EXPECT_LT(Testing::PeakMemory() - peak, FRAME / 8) << "kept the keys that it read";
}

} // namespace
} // namespace QudaPlatform::CoBuilding
