/*
 * Drives a CoBuildingServer over loopback web sockets with raw JSON frames and checks which
 * messages each device gets, in which order, and what the server's REST answers then say. A
 * device's reader thread puts frames into a locked inbox, and the test thread takes them out one
 * by one in order of arrival. A message that a test does not expect therefore has to be taken or
 * skipped before the next one can be checked. The fixtures build on each other: a bare server,
 * then a lobby of two, then a started party of three with a sub-build half done. Link faults are
 * injected at the server and strike at a later message, action or moment.
 */
#include <gmock/gmock.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <deque>
#include <mutex>
#include <set>
#include <thread>

#include "engine/async/Time.h"
#include "engine/json/JsonValue.h"
#include "engine/text/DateTime.h"
#include "samples/co-building/CoBuildingServer.h"
#include "support/engine/Frames.h"

namespace QudaPlatform::Samples {
namespace {

using namespace Engine;
using namespace Testing;
namespace websocket = boost::beast::websocket;
using Tcp = boost::asio::ip::tcp;

/// A quay that takes two bollards, three barrels and a cab with a seat and a lever in it, each built apart.
const std::string PRODUCT = Sku::CO_BUILDING;

/// A device that speaks raw frames to the server over loopback, reading on a thread of its own.
class Device {
public:
    // Connects and shakes hands before it returns, and throws when the server turns the handshake
    // down, which the test of a device that is kept away relies on. The reader starts last: the
    // handshake reads from the same stream, and a constructor that throws earlier leaves no thread
    // to join.
    Device(int port, std::string installId) : InstallId(std::move(installId)) {
        _stream.next_layer().connect(Tcp::endpoint(boost::asio::ip::address_v4::loopback(), port));
        // The decorator runs on the upgrade request, so it has to be set before the handshake.
        // This header is how the server learns the install id; the actions that follow do not
        // carry it.
        _stream.set_option(websocket::stream_base::decorator([id = InstallId](websocket::request_type& request) {
            request.set(std::string(CoBuildingServer::INSTALL_ID_HEADER), id);
        }));
        _stream.handshake("localhost", std::string(CoBuildingServer::PATH));
        _reader = std::thread([this] { Read(); });
    }

    // The shutdown makes the reader's blocked read fail, which ends its loop, so the join returns.
    // Without the join the program would terminate, as a std::thread may not be destroyed while it
    // is joinable. No closing frame is sent, so to the server the link just drops.
    ~Device() {
        boost::system::error_code ignored;
        _stream.next_layer().shutdown(Tcp::socket::shutdown_both, ignored);
        _stream.next_layer().close(ignored);
        _reader.join();
    }

    // Wraps the data as {"action": ..., "data": ...}; what the server sends back has the keys
    // MessageType and Message instead. Returns once the frame is written, without waiting for an
    // answer, which arrives in the inbox like other news.
    void Send(std::string_view action, JsonValue data = JsonValue::Object()) {
        const std::string text =
            JsonValue::Object({{"action", std::string(action)}, {"data", std::move(data)}}).ToString();
        _stream.write(boost::asio::buffer(text));
    }

    /// The next message, once the server has sent it; null when none comes.
    JsonValue Next() {
        const BackgroundWork talking;
        // The end of the link also ends the wait, so a closed link does not cost the full ten
        // seconds. The lock is taken only after the wait, because IsWaiting locks the same mutex,
        // which is not recursive.
        if (!RunUntil([this] { return IsWaiting() || _ended; }, std::chrono::seconds(10))) return {};
        const std::scoped_lock lock(_mutex);
        // The inbox decides here, not the end of the link: messages that arrived before a cut can
        // still be taken after it.
        if (_inbox.empty()) return {};
        JsonValue message = std::move(_inbox.front());
        _inbox.pop_front();
        return message;
    }

    /// The type of the next message, and the message in `message`.
    std::string NextType(JsonValue* message = nullptr) {
        JsonValue next = Next();
        // Silence gets a type of its own, so a comparison with an expected type fails with a
        // readable text and a loop can stop on it. The caller's message is overwritten in that
        // case too, with null.
        std::string type = next["MessageType"].IsNull() ? "(nothing)" : next["MessageType"].AsString();
        if (message) *message = std::move(next);
        return type;
    }

    /// The types of what has come in within a second.
    std::vector<std::string> Pending() {
        {
            const BackgroundWork talking;
            RunFor(std::chrono::seconds(1));
        }
        // The messages stay in the inbox, so a later NextType still returns the first of them. An
        // empty list says only that nothing was left unread and nothing came within the second.
        std::vector<std::string> types;
        const std::scoped_lock lock(_mutex);
        for (const JsonValue& message : _inbox) types.push_back(message["MessageType"].AsString());
        return types;
    }

    // Waits up to ten seconds for the link to end, and does not just look at the flag; false means
    // that the link was still open when the time was up.
    bool HasEnded() {
        const BackgroundWork talking;
        return RunUntil([this] { return _ended.load(); }, std::chrono::seconds(10));
    }

    // The server knows a device by this id across its links: a second Device with the same id is
    // the same builder coming back.
    const std::string InstallId;

private:
    bool IsWaiting() {
        const std::scoped_lock lock(_mutex);
        return !_inbox.empty();
    }

    // Runs on the reader thread and is the one place that fills the inbox. It blocks for one frame
    // at a time and leaves at the first read error, be it a cut, a close or the destructor's
    // shutdown.
    void Read() {
        boost::system::error_code error;
        while (!error) {
            boost::beast::flat_buffer buffer;
            _stream.read(buffer, error);
            if (error) break;
            const std::string text = boost::beast::buffers_to_string(buffer.data());
            JsonValue message;
            try {
                message = JsonValue::Parse(text);
            } catch (const JsonException&) {
                // A text that does not parse keeps its place in the inbox under a type of its own,
                // so that a test can expect it in order. If the exception left the thread's
                // function, it would end the program.
                message = JsonValue::Object({{"MessageType", "(not JSON)"}, {"Size", std::ssize(text)}});
            }
            const std::scoped_lock lock(_mutex);
            _inbox.push_back(std::move(message));
        }
        // Set after the last push, so a waiter that is woken by it finds in the inbox all that was
        // read.
        _ended = true;
    }

    // Is never run, as connecting, reading and writing are all blocking calls. It stands before
    // the stream, which is built from it.
    boost::asio::io_context _context;
    // The false leaves out Beast's support for per-message compression, so the device does not
    // offer it in the handshake.
    websocket::stream<Tcp::socket, false> _stream{_context};
    std::thread _reader;
    std::mutex _mutex;
    std::deque<JsonValue> _inbox;
    // Atomic because the reader thread sets it while the test thread reads it without taking the
    // mutex.
    std::atomic<bool> _ended = false;
};

// Gives each test a server of its own, as GoogleTest builds a new fixture for each, so sessions,
// codes and faults do not carry over. The default argument lets the fixture be built with no
// options, while a derived one passes its own.
struct SampleCoBuildingServer : testing::Test {
    explicit SampleCoBuildingServer(CoBuildingServerOptions options = {})
        : Server(Make<CoBuildingServer>(std::make_shared<ProductPlans>(std::vector<CatalogueEntry>{
                                            {PRODUCT, CoBuildingProduct}, {Sku::FUNFAIR, FunfairProduct}}),
                                        options)) {}

    // Only opens the link; the device is in no session until it hosts or joins. Throws when the
    // server refuses the handshake.
    std::unique_ptr<Device> Connect(std::string installId) {
        return std::make_unique<Device>(Server->Port(), std::move(installId));
    }

    /// A hosted session; its code and id.
    std::pair<std::string, std::string> Host(Device& host) {
        // Takes both answers out of the inbox, the session first and the code after it, so the
        // host's next message is news of something else. The checks are EXPECT and not ASSERT
        // because ASSERT needs a function that returns void.
        host.Send("hostsession", JsonValue::Object({{"SessionId", ""},
                                                    {"BuilderName", "Builder"},
                                                    {"ProductNumber", PRODUCT},
                                                    {"SessionIdPrefix", "Test_"}}));
        JsonValue joined;
        JsonValue code;
        EXPECT_EQ(host.NextType(&joined), "sessionjoined");
        EXPECT_EQ(host.NextType(&code), "sessionpincode");
        return {code["Message"]["Pincode"]["Value"].AsString(), joined["Message"]["Session"]["Id"].AsString()};
    }

    // Only sends. The caller still has to take the answer from this device's inbox, and the news
    // of the joining from the inbox of each builder who was there before.
    void JoinWithCode(Device& device, const std::string& code) {
        device.Send("joinwithpincode",
                    JsonValue::Object({{"SessionId", ""}, {"BuilderName", "Builder"}, {"Pincode", code}}));
    }

    Ref<CoBuildingServer> Server;
};

// The data of completestep and completemultibuild, which name a step by its id alone.
JsonValue Step(const std::string& id) { return JsonValue::Object({{"StepId", id}}); }

TEST_F(SampleCoBuildingServer, HostsAndLetsOthersInByTheCodeUntilItIsReplaced) {
    const auto host = Connect("install-a");
    const auto [code, sessionId] = Host(*host);
    EXPECT_THAT(code, testing::MatchesRegex("[0-9]{6}"));
    EXPECT_THAT(sessionId, testing::StartsWith("Test_" + PRODUCT + "-"));

    const auto guest = Connect("install-b");
    JoinWithCode(*guest, code);
    JsonValue joined;
    JsonValue news;
    ASSERT_EQ(guest->NextType(&joined), "sessionjoined");
    // The news has to be taken here even where a test does not care for it: left in the inbox, it
    // would be what the host's next NextType returns.
    ASSERT_EQ(host->NextType(&news), "builderjoinedsession");
    const JsonValue& session = joined["Message"]["Session"];
    EXPECT_EQ(session["Builders"].Size(), 2u);
    // The one who hosts stands first in the list and is named as initiator by builder id, not by
    // install id.
    EXPECT_EQ(session["Initiator"], session["Builders"][0]["Id"]);
    EXPECT_EQ(joined["Message"]["Builder"]["InstallId"].AsString(), "install-b");
    EXPECT_EQ(news["Message"]["Builder"], joined["Message"]["Builder"]);
    EXPECT_NE(session["Builders"][0]["Id"], session["Builders"][1]["Id"]);
    EXPECT_NE(session["Builders"][0]["AvatarIndex"], session["Builders"][1]["AvatarIndex"]);

    const auto stranger = Connect("install-c");
    // Picks a code that is surely wrong: 000000, unless that happens to be the real one, and then
    // 111111.
    JoinWithCode(*stranger, code == "000000" ? "111111" : "000000");
    EXPECT_EQ(stranger->NextType(), "wrongorexpiredpincode");

    // A code that has run out still opens the party, for a friend who read it from a screen that has moved on since,
    // until a device asks for the code and is given a new one: from then on only the new one does.
    Time::Simulate();
    Time::Advance(std::chrono::minutes(6));
    const auto late = Connect("install-d");
    JoinWithCode(*late, code);
    EXPECT_EQ(late->NextType(), "sessionjoined");
    ASSERT_EQ(host->NextType(), "builderjoinedsession");
    host->Send("getpincode", JsonValue::Object({{"BuilderName", "Builder"}}));
    JsonValue renewed;
    ASSERT_EQ(host->NextType(&renewed), "sessionpincode");
    const JsonValue& fresh = renewed["Message"]["Pincode"];
    EXPECT_EQ(fresh["SessionId"].AsString(), sessionId);
    EXPECT_NE(fresh["Value"].AsString(), code);
    EXPECT_GT(*DateTime::TryParse(fresh["Ttl"].AsString()), DateTime::UtcNow());
    // The same link has already been refused once and is about to be refused again, and still
    // joins with the new code after that: a wrong code costs the device neither its link nor its
    // next try.
    JoinWithCode(*stranger, code);
    EXPECT_EQ(stranger->NextType(), "wrongorexpiredpincode");
    JoinWithCode(*stranger, fresh["Value"].AsString());
    EXPECT_EQ(stranger->NextType(), "sessionjoined");
}

struct SmallParty : SampleCoBuildingServer {
    // The host counts as one of the two, so a single guest fills the party.
    SmallParty() : SampleCoBuildingServer({.MaxBuilders = 2}) {}
};

TEST_F(SmallParty, RefusesOneMoreThanTheMost) {
    const auto host = Connect("install-a");
    const auto guest = Connect("install-b");
    const auto third = Connect("install-c");
    const std::string code = Host(*host).first;
    JoinWithCode(*guest, code);
    EXPECT_EQ(guest->NextType(), "sessionjoined");
    JoinWithCode(*third, code);
    EXPECT_EQ(third->NextType(), "maxbuildersreached");
    // One piece of news for two attempts: the host hears of the guest who got in, and nothing of
    // the third who was refused.
    EXPECT_EQ(host->NextType(), "builderjoinedsession");
    EXPECT_TRUE(host->Pending().empty());
}

TEST_F(SampleCoBuildingServer, RefusesWhatOnlyTheHostOrNobodyMayAsk) {
    const auto host = Connect("install-a");
    const auto guest = Connect("install-b");
    const std::string code = Host(*host).first;
    JoinWithCode(*guest, code);
    // Takes the guest's sessionjoined and the host's builderjoinedsession, so the loop below reads
    // only answers to its own actions and the host's inbox has to be empty at the end.
    guest->NextType();
    host->NextType();

    // Sent by the guest before the build starts. The first three fail because it is not the host,
    // the next two because it holds neither that step nor that hand-over, and the last because
    // there is no such action. One link carries them all, so a refusal does not end it.
    const struct {
        std::string Action;
        JsonValue Data;
        std::string Said;
    } refusals[] = {
        {"startbuild", JsonValue::Object(), "Only the host may startbuild."},
        {"deletesession", JsonValue::Object(), "Only the host may deletesession."},
        {"changesubmodel", JsonValue::Object({{"SubModelId", "X"}}), "Only the host may changesubmodel."},
        {"completestep", Step("nothing"), "The step nothing is not the one that this builder was given."},
        {"acknowledgehandover", JsonValue::Object({{"SubBuildId", "S"}}), "No hand-over of S to confirm."},
        {"dance", JsonValue::Object(), "Unknown action: dance"},
    };
    for (const auto& [action, data, said] : refusals) {
        guest->Send(action, data);
        JsonValue refusal;
        EXPECT_EQ(guest->NextType(&refusal), "responsemessage") << action;
        EXPECT_EQ(refusal["Message"]["Type"].AsString(), "bad-request") << action;
        EXPECT_EQ(refusal["Message"]["StatusCode"].AsInt(), 400) << action;
        EXPECT_EQ(refusal["Message"]["Message"].AsString(), said) << action;
    }
    EXPECT_TRUE(host->Pending().empty());

    // Connected but in no session, so even an action that is open to a guest is refused.
    const auto outsider = Connect("install-c");
    outsider->Send("idlebuilder");
    JsonValue refusal;
    EXPECT_EQ(outsider->NextType(&refusal), "responsemessage");
    EXPECT_EQ(refusal["Message"]["Message"].AsString(), "Not in a session.");
}

/// Builds what the server gives the device until it has nothing more for now; gives the steps.
std::vector<JsonValue> BuildWhatComes(Device& device, JsonValue first) {
    // The first step has to be taken from the inbox already and is passed in whole; the list holds
    // only the inner Message of each. The first message that is neither a step nor news of a
    // finished sub-build ends the loop and is dropped, so the caller cannot read it any more.
    std::vector<JsonValue> steps;
    JsonValue message = std::move(first);
    while (message["MessageType"].AsString() == "buildstep") {
        steps.push_back(message["Message"]);
        device.Send("completestep", Step(message["Message"]["StepId"].AsString()));
        do {
            message = device.Next();
        } while (message["MessageType"].AsString() == "subbuildcompleted");
    }
    return steps;
}

TEST_F(SampleCoBuildingServer, GivesEachBuilderItsOwnStepsAndRoutesTheHandOvers) {
    const auto host = Connect("install-a");
    const auto guest = Connect("install-b");
    const auto [code, sessionId] = Host(*host);
    JoinWithCode(*guest, code);
    guest->NextType();
    host->NextType();

    // Before the start there is nothing to give, yet the asking counts: the server remembers that
    // the host waits and sends it a step right after buildstarted, without a second request.
    host->Send("idlebuilder");
    EXPECT_EQ(host->NextType(), "nostepsavailable");
    host->Send("startbuild");
    EXPECT_EQ(host->NextType(), "buildstarted");
    EXPECT_EQ(guest->NextType(), "buildstarted");

    // The host waited, so the start brings it a step; the guest asks for one, and gets one of the barrels.
    JsonValue hostStep;
    JsonValue guestStep;
    ASSERT_EQ(host->NextType(&hostStep), "buildstep");
    guest->Send("idlebuilder");
    ASSERT_EQ(guest->NextType(&guestStep), "buildstep");
    EXPECT_NE(hostStep["Message"]["StepId"], guestStep["Message"]["StepId"]);
    EXPECT_EQ(guestStep["Message"]["MultiBuildProgress"]["Total"].AsInt(), 3);
    // For a step of a copied sub-build the index says which copy it belongs to, and equals the
    // progress. The host's step belongs to no such sub-build and has -1.
    EXPECT_EQ(guestStep["Message"]["MultiBuildIndex"], guestStep["Message"]["MultiBuildProgress"]["Current"]);
    EXPECT_EQ(hostStep["Message"]["MultiBuildIndex"].AsInt(), -1);

    // Asking again gives the same step, and a step that is not the builder's is refused.
    guest->Send("idlebuilder");
    JsonValue again;
    ASSERT_EQ(guest->NextType(&again), "buildstep");
    EXPECT_EQ(again["Message"]["StepId"], guestStep["Message"]["StepId"]);
    guest->Send("completestep", Step(hostStep["Message"]["StepId"].AsString()));
    EXPECT_EQ(guest->NextType(), "responsemessage");

    // The host builds all that it may; the guest then takes the quay and receives the host's sub-builds.
    std::vector<JsonValue> steps = BuildWhatComes(*host, hostStep);
    // The order matters. The host goes first and runs out of work while the guest still holds its
    // barrel, so the quay, which needs all the barrels, can only fall to the guest.
    const std::vector<JsonValue> guestSteps = BuildWhatComes(*guest, guestStep);
    // The quay has 22 steps: 7 for the lever, seat and cab, 6 for three barrels, 4 for two
    // bollards and 5 for the quay itself. The host builds 7 + 4 + 4 = 15, the guest 2 + 5 = 7.
    EXPECT_EQ(steps.size(), 15u) << "all but one barrel and the quay";
    EXPECT_EQ(guestSteps.size(), 7u) << "a barrel and the quay";
    std::ranges::copy(guestSteps, std::back_inserter(steps));
    std::set<std::string> ids;
    std::vector<int> bags;
    std::vector<JsonValue> received;
    for (const JsonValue& step : steps) {
        EXPECT_TRUE(ids.insert(step["StepId"].AsString()).second) << "no step goes to two builders";
        for (const JsonValue& bag : step["BagsToOpen"].Items()) bags.push_back(bag.AsInt());
        for (const JsonValue& handover : step["Receive"].Items()) received.push_back(handover);
    }
    EXPECT_EQ(std::set(bags.begin(), bags.end()).size(), bags.size()) << "each bag is opened once";
    // Without this the check above would also pass if no step opened a bag.
    EXPECT_FALSE(bags.empty());

    // The bollards, two barrels of three and the cab, each from the host; the host hears of each first.
    ASSERT_EQ(received.size(), 3u);
    EXPECT_THAT(received, testing::Each(testing::Truly([](const JsonValue& handover) {
                    return handover["InstallId"].AsString() == "install-a";
                })));
    EXPECT_EQ(received[0]["SubBuildCount"].AsString(), "2");
    // Two and not three, as the guest built the third barrel itself and nobody hands over to
    // themselves. The counts come as text.
    EXPECT_EQ(received[1]["SubBuildCount"].AsString(), "2");
    EXPECT_EQ(received[2]["SubBuildCount"].AsString(), "1");
    std::vector<std::string> told;
    JsonValue message;
    while (host->NextType(&message) != "buildcomplete") {
        if (message["MessageType"].AsString() == "handoversubbuild") {
            // The install id means the other side in each case: in the giver's message it is the
            // receiver, while in the receiver's Receive list it is the giver.
            EXPECT_EQ(message["Message"]["InstallId"].AsString(), "install-b");
            told.push_back(message["Message"]["SubBuildId"].AsString());
        }
    }
    ASSERT_EQ(told.size(), 3u);
    for (std::size_t i = 0; i < told.size(); ++i) EXPECT_EQ(told[i], received[i]["SubBuildId"].AsString());

    // The receiver confirms each once, and the builder who handed it over hears of it.
    const JsonValue confirmation = JsonValue::Object({{"SubBuildId", received[0]["SubBuildId"]},
                                                      {"HandoverFromBuilderId", received[0]["FromBuilderId"]},
                                                      {"HandoverFromInstallId", received[0]["InstallId"]}});
    guest->Send("acknowledgehandover", confirmation);
    JsonValue acknowledged;
    ASSERT_EQ(host->NextType(&acknowledged), "handoveracknowledged");
    EXPECT_EQ(acknowledged["Message"]["SubBuildId"], received[0]["SubBuildId"]);
    EXPECT_EQ(acknowledged["Message"]["HandedoverToInstallId"].AsString(), "install-b");
    // The first confirmation closed the hand-over, so the same one again is refused, and the host
    // hears nothing of it.
    guest->Send("acknowledgehandover", confirmation);
    EXPECT_EQ(guest->NextType(), "responsemessage");
    EXPECT_TRUE(host->Pending().empty());

    // The history of each builder is its own, newest first.
    guest->Send("requesthistory", JsonValue::Object({{"BuilderId", "install-b"}}));
    JsonValue history;
    ASSERT_EQ(guest->NextType(&history), "stephistory");
    const auto& entries = history["Message"]["StepHistory"].Items();
    ASSERT_EQ(entries.size(), 7u);
    // The guest's steps were appended last, so the back of the joint list is the last step that
    // the guest built. The newest entry has to be that one, and the oldest the step that it was
    // given first.
    EXPECT_EQ(entries.front()["StepId"], steps.back()["StepId"]);
    EXPECT_EQ(entries.back()["StepId"], guestStep["Message"]["StepId"]);
}

TEST_F(SampleCoBuildingServer, FinishesTheCopiesOfAMultiBuildAtOneReport) {
    const auto host = Connect("install-a");
    Host(*host);
    host->Send("startbuild");
    host->NextType();
    host->Send("idlebuilder");
    JsonValue step;
    ASSERT_EQ(host->NextType(&step), "buildstep");
    // The lever, the seat and the cab come first; then the first of the three barrels.
    while (step["Message"]["MultiBuildProgress"].IsNull()) {
        host->Send("completestep", Step(step["Message"]["StepId"].AsString()));
        // The condition does the work: it reads on into the same variable until something other
        // than a finished sub-build comes, which is then the message examined below.
        while (host->NextType(&step) == "subbuildcompleted") {
        }
        // Stops the test when no step comes. Such a message has no MultiBuildProgress either, so
        // the outer loop would go round again on it.
        ASSERT_EQ(step["MessageType"].AsString(), "buildstep");
    }
    // The copies are counted from 0, so the first of three barrels is 0 of 3.
    EXPECT_EQ(step["Message"]["MultiBuildProgress"]["Current"].AsInt(), 0);
    EXPECT_EQ(step["Message"]["MultiBuildProgress"]["Total"].AsInt(), 3);
    // The device pictures that sub-build in its multi-build widget, as many times as there are copies.
    const std::string widget = step["Message"]["MultiBuildProgress"]["SubBuildIdForMultiBuildWidget"].AsString();

    // Names only the step in hand, the first of the first barrel, yet finishes all three copies.
    // The three completions come before the next step, which the loop leaves behind in the same
    // variable.
    host->Send("completemultibuild", Step(step["Message"]["StepId"].AsString()));
    std::vector<std::string> completed;
    while (host->NextType(&step) == "subbuildcompleted") completed.push_back(step["Message"]["SubBuildId"].AsString());
    EXPECT_EQ(completed.size(), 3u) << "all three barrels";
    EXPECT_EQ(std::set(completed.begin(), completed.end()).size(), 3u);
    EXPECT_THAT(completed, testing::Contains(widget)) << "a barrel, not the quay that holds the barrels";
    ASSERT_EQ(step["MessageType"].AsString(), "buildstep");
    EXPECT_EQ(step["Message"]["MultiBuildProgress"]["Total"].AsInt(), 2) << "a bollard next";

    host->Send("requesthistory");
    JsonValue history;
    ASSERT_EQ(host->NextType(&history), "stephistory");
    // 13 entries: 7 steps of the lever, seat and cab, and 3 barrels of 2 steps each. Steps that
    // the one report skipped are recorded as built as well; the bollard's step has only been given
    // and does not count yet.
    EXPECT_EQ(history["Message"]["StepHistory"].Size(), 7u + 6u) << "the lever, seat and cab, and two steps a barrel";
}

// A lobby of two, with the build not started: First hosts and Second has joined with the code.
// Both inboxes are empty when a test begins. Second's sessionjoined is kept, so that a test can
// compare its id, place and avatar after a return.
struct Party : SampleCoBuildingServer {
    explicit Party(CoBuildingServerOptions options = {}) : SampleCoBuildingServer(std::move(options)) {
        std::tie(Code, SessionId) = Host(*First);
        JoinWithCode(*Second, Code);
        Second->NextType(&Joined);
        First->NextType();
    }

    // True once the injected faults have all struck, so a silence that is checked next comes from
    // the fault and not from a server that has yet to get there. It speaks of the strike, not of
    // the end of its effect: a stall goes on after it.
    bool Struck() {
        const BackgroundWork talking;
        return RunUntil([this] { return Server->WaitingFaults() == 0; }, std::chrono::seconds(10));
    }

    // Takes a whole sessionjoined message and gives the builder's id, which is not the install id.
    std::string IdOf(const JsonValue& joined) const { return joined["Message"]["Builder"]["Id"].AsString(); }

    // The devices connect before the constructor's body runs, to the server that the base has
    // already built, and are destroyed before that server is.
    std::unique_ptr<Device> First = Connect("install-a");
    std::unique_ptr<Device> Second = Connect("install-b");
    std::string Code;
    std::string SessionId;
    JsonValue Joined;
};

TEST_F(Party, KeepsTheStepOfABuilderWhoseLinkDropsUntilItComesBack) {
    First->Send("startbuild");
    First->NextType();
    Second->NextType();
    Second->Send("idlebuilder");
    JsonValue step;
    ASSERT_EQ(Second->NextType(&step), "buildstep");

    Server->LinkOf("install-b")->Cut();
    EXPECT_TRUE(Second->HasEnded());
    JsonValue away;
    // A dropped link is announced with the same type as a real leaving. The difference is in the
    // content: the state is Disconnected, and the session still counts both builders.
    ASSERT_EQ(First->NextType(&away), "builderleftsession");
    EXPECT_EQ(away["Message"]["Builder"]["BuilderState"].AsString(), "Disconnected");
    ASSERT_NE(Server->SessionOf("install-b"), nullptr);
    EXPECT_EQ(Server->SessionOf("install-b")->Builders().size(), 2u);

    // A new link with the old install id. The joinsession that follows needs no code, only the id
    // of the session.
    Second = Connect("install-b");
    Second->Send("joinsession",
                 JsonValue::Object({{"SessionId", SessionId}, {"BuilderName", "Builder"}, {"ProductNumber", PRODUCT}}));
    JsonValue back;
    ASSERT_EQ(Second->NextType(&back), "sessionjoined");
    EXPECT_EQ(IdOf(back), IdOf(Joined)) << "the same place";
    EXPECT_EQ(back["Message"]["Builder"]["BuilderState"].AsString(), "Connected");
    EXPECT_EQ(back["Message"]["Session"]["Builders"].Size(), 2u);
    // The others hear of a return in the same words as of a newcomer.
    EXPECT_EQ(First->NextType(), "builderjoinedsession");
    Second->Send("idlebuilder");
    JsonValue again;
    ASSERT_EQ(Second->NextType(&again), "buildstep");
    EXPECT_EQ(again["Message"]["StepId"], step["Message"]["StepId"]) << "the same step";
}

TEST_F(Party, TakesABuilderWhoLeftBackAsItWasWithWhatItBuilt) {
    First->Send("startbuild");
    First->NextType();
    Second->NextType();
    Second->Send("idlebuilder");
    JsonValue step;
    ASSERT_EQ(Second->NextType(&step), "buildstep");
    Second->Send("completestep", Step(step["Message"]["StepId"].AsString()));
    // How many completions come in between depends on which sub-builds a step finishes, so the
    // tests skip them and do not count them.
    const auto skippingCompletions = [](Device& device) {
        std::string type;
        while ((type = device.NextType()) == "subbuildcompleted") {
        }
        return type;
    };
    ASSERT_EQ(skippingCompletions(*Second), "buildstep");

    Second->Send("leavesession");
    ASSERT_EQ(skippingCompletions(*First), "builderleftsession");
    // The code also works for the way back, over the same link that just left, and leads to the
    // old builder and not to a new one.
    JoinWithCode(*Second, Code);
    JsonValue back;
    ASSERT_EQ(Second->NextType(&back), "sessionjoined");
    EXPECT_EQ(IdOf(back), IdOf(Joined));
    Second->Send("requesthistory");
    JsonValue history;
    ASSERT_EQ(Second->NextType(&history), "stephistory");
    // One entry, although two steps were given: the second was taken from the inbox above but
    // never reported as complete.
    ASSERT_EQ(history["Message"]["StepHistory"].Size(), 1u);
    EXPECT_EQ(history["Message"]["StepHistory"][0]["StepId"], step["Message"]["StepId"]);
}

/// The next message that is not news of a finished sub-build.
std::string NextBesidesCompletions(Device& device, JsonValue* message = nullptr) {
    // Each message overwrites the one before, so the caller gets the message whose type is
    // returned. Gives "(nothing)" when the server falls silent.
    std::string type;
    while ((type = device.NextType(message)) == "subbuildcompleted") {
    }
    return type;
}

/// A step as the device knows it: its id and its copy.
std::pair<std::string, int> CopyOf(const JsonValue& step) {
    // Takes the inner Message of a step, not the whole frame. Outside a multi-build the copy is
    // -1.
    return {step["StepId"].AsString(), step["MultiBuildIndex"].AsInt()};
}

/// The party of three has started, and the second builder stands on the second step of its sub-build.
struct PartyMidSubBuild : Party {
    // Takes each piece of news on the way, of the third builder's joining and of the start, so
    // that the steps are what comes next. First and Third have not asked for work yet, so they
    // hold none.
    explicit PartyMidSubBuild(CoBuildingServerOptions options = {}) : Party(std::move(options)) {
        JoinWithCode(*Third, Code);
        Third->NextType(&ThirdJoined);
        First->NextType();
        Second->NextType();
        First->Send("startbuild");
        for (Device* device : {First.get(), Second.get(), Third.get()}) device->NextType();
        Second->Send("idlebuilder");
        EXPECT_EQ(Second->NextType(&Built), "buildstep");
        // Past sub-builds of a single step.
        for (int subBuild = 0; subBuild < 5; ++subBuild) {
            Second->Send("completestep", Step(Built["Message"]["StepId"].AsString()));
            ++BuiltBySecond;
            // Tells the two cases apart by what comes first. If the step finished its sub-build,
            // news of that precedes the next step, which becomes Built for another try. If the
            // next step comes directly, the sub-build goes on, and InHand is its second step.
            if (Second->NextType(&InHand) == "buildstep") return;
            EXPECT_EQ(NextBesidesCompletions(*Second, &Built), "buildstep");
        }
        ADD_FAILURE() << "no sub-build of more than one step";
    }

    /// The device comes back as a relaunched app does, into the session that it had.
    void Relaunch(std::unique_ptr<Device>& device) {
        // The new link opens before the old device is destroyed, as the right side of the
        // assignment is evaluated first. The answer to the joining is left for the caller to take.
        device = Connect(device->InstallId);
        device->Send(
            "joinsession",
            JsonValue::Object({{"SessionId", SessionId}, {"BuilderName", "Builder"}, {"ProductNumber", PRODUCT}}));
    }

    std::unique_ptr<Device> Third = Connect("install-c");
    JsonValue ThirdJoined;
    /// The last step that the second builder reported, and how many it did.
    JsonValue Built;
    std::size_t BuiltBySecond = 0;
    JsonValue InHand;
};

TEST_F(PartyMidSubBuild, KeepsTheSeatOfABuilderWhoClosedTheAppWithItsPlaceItsAvatarAndItsStep) {
    const JsonValue& was = Joined["Message"]["Builder"];
    Second->Send("leavesession");
    ASSERT_EQ(NextBesidesCompletions(*First), "builderleftsession");
    // Its avatar waits for it.
    First->Send("chooseavatar", JsonValue::Object({{"AvatarIndex", was["AvatarIndex"]}}));
    // Refused although its owner has left: the seat that is kept for the builder holds the avatar
    // too.
    EXPECT_EQ(First->NextType(), "avatarnotavailable");

    Relaunch(Second);
    JsonValue back;
    ASSERT_EQ(Second->NextType(&back), "sessionjoined");
    const JsonValue& is = back["Message"]["Builder"];
    EXPECT_EQ(is["Id"], was["Id"]);
    EXPECT_EQ(is["AvatarIndex"], was["AvatarIndex"]);
    EXPECT_EQ(is["BuilderIndex"], was["BuilderIndex"]);
    // The order of the list is checked apart from the index: the returning builder has to stand
    // between the other two again, not at the end.
    std::vector<std::string> order;
    std::set<int> places;
    std::set<int> avatars;
    for (const JsonValue& builder : back["Message"]["Session"]["Builders"].Items()) {
        order.push_back(builder["InstallId"].AsString());
        places.insert(builder["BuilderIndex"].AsInt());
        avatars.insert(builder["AvatarIndex"].AsInt());
    }
    EXPECT_THAT(order, testing::ElementsAre("install-a", "install-b", "install-c")) << "where it stood";
    EXPECT_EQ(places.size(), 3u);
    EXPECT_EQ(avatars.size(), 3u);

    Second->Send("idlebuilder");
    JsonValue step;
    ASSERT_EQ(Second->NextType(&step), "buildstep");
    // The step is the second of its sub-build, which shows that the first one still counts as
    // built after the return.
    EXPECT_EQ(CopyOf(step["Message"]), CopyOf(InHand["Message"])) << "the step that it had";
}

TEST_F(PartyMidSubBuild, GivesTheSubBuildOfABuilderWhoLeftOnFromTheFirstStepNotDone) {
    Second->Send("leavesession");
    // The others build the whole quay; the barrel's first step stays built.
    std::vector<JsonValue> steps;
    std::string type;
    // The first builder takes all that it is given before the third one asks.
    for (Device* device : {First.get(), Third.get()}) {
        JsonValue message;
        device->Send("idlebuilder");
        // Ends at the finished model, or when nothing more comes for ten seconds. Other news, such
        // as the leaving, a hand-over or a lack of steps for now, is passed over and does not end
        // the loop.
        while ((type = NextBesidesCompletions(*device, &message)) != "buildcomplete" && type != "(nothing)") {
            if (type != "buildstep") continue;
            steps.push_back(message["Message"]);
            device->Send("completestep", Step(message["Message"]["StepId"].AsString()));
        }
    }
    std::set<std::pair<std::string, int>> given;
    for (const JsonValue& step : steps) EXPECT_TRUE(given.insert(CopyOf(step)).second) << step["StepId"].AsString();
    EXPECT_TRUE(given.contains(CopyOf(InHand["Message"])));
    EXPECT_FALSE(given.contains(CopyOf(Built["Message"]))) << "built by the builder who left";
    // If the second builder had reported one step, the others would have to build 21. A sub-build
    // begun again from its first step would give one too many, and a lost one too few.
    EXPECT_EQ(given.size(), 22u - BuiltBySecond) << "the rest of the quay, each step once";
}

TEST_F(PartyMidSubBuild, TellsTheOthersThatABuilderLeftBeforeItsStepGoesToOneWhoWaits) {
    // The others build all that does not mount the second builder's sub-build, and wait.
    for (Device* device : {First.get(), Third.get()}) {
        JsonValue message;
        std::string type;
        device->Send("idlebuilder");
        while ((type = NextBesidesCompletions(*device, &message)) == "buildstep")
            device->Send("completestep", Step(message["Message"]["StepId"].AsString()));
        // Each of them now counts as waiting, which is what lets the server send a step without
        // being asked again.
        ASSERT_EQ(type, "nostepsavailable");
    }

    Second->Send("leavesession");
    JsonValue left;
    ASSERT_EQ(NextBesidesCompletions(*First, &left), "builderleftsession") << "before the step that it had";
    EXPECT_EQ(left["Message"]["Builder"]["Id"], Joined["Message"]["Builder"]["Id"]);
    JsonValue step;
    // The first builder sent nothing since it ran out of steps. The leaving frees the step, and
    // the server gives it to the builder who waits.
    ASSERT_EQ(NextBesidesCompletions(*First, &step), "buildstep");
    EXPECT_EQ(CopyOf(step["Message"]), CopyOf(InHand["Message"]));
    EXPECT_EQ(NextBesidesCompletions(*Third), "builderleftsession");
}

struct PartyWithoutSeats : PartyMidSubBuild {
    // A seat that is kept for no time is gone as soon as its builder leaves, so the avatar and the
    // place are free at once.
    PartyWithoutSeats() : PartyMidSubBuild({.SeatKeptFor = Seconds::zero()}) {}
};

TEST_F(PartyWithoutSeats, GivesAPlaceAndAnAvatarFreeOnceTheSeatIsGone) {
    const int avatar = Joined["Message"]["Builder"]["AvatarIndex"].AsInt();
    Second->Send("leavesession");
    ASSERT_EQ(NextBesidesCompletions(*First), "builderleftsession");
    First->Send("chooseavatar", JsonValue::Object({{"AvatarIndex", avatar}}));
    JsonValue changed;
    // The same request is answered with avatarnotavailable while the seat is kept; here the first
    // builder gets the avatar.
    ASSERT_EQ(NextBesidesCompletions(*First, &changed), "avatarchanged");
    EXPECT_EQ(changed["Message"]["Builder"]["AvatarIndex"].AsInt(), avatar);

    Relaunch(Second);
    JsonValue back;
    ASSERT_EQ(NextBesidesCompletions(*Second, &back), "sessionjoined");
    // The id outlives the seat, while the avatar does not, as the first builder wears it by now.
    EXPECT_EQ(back["Message"]["Builder"]["Id"], Joined["Message"]["Builder"]["Id"]) << "the builder that it was";
    std::set<int> places;
    std::set<int> avatars;
    for (const JsonValue& builder : back["Message"]["Session"]["Builders"].Items()) {
        places.insert(builder["BuilderIndex"].AsInt());
        avatars.insert(builder["AvatarIndex"].AsInt());
    }
    // The indexes have to be exactly 0, 1 and 2: a set drops duplicates, so two builders in one
    // place would leave it with fewer than three.
    EXPECT_EQ(places, (std::set<int>{0, 1, 2})) << "no place of another";
    EXPECT_EQ(avatars.size(), 3u) << "no avatar of another";
}

TEST_F(Party, CutsStallsAndSlowsOneLinkAtTheMessageAsked) {
    First->Send("startbuild");
    First->NextType();
    Second->NextType();

    // A stalled link keeps what is sent to it until it is released.
    Server->Inject({"install-b", "buildstep", LinkFault::Kind::Stall});
    Second->Send("idlebuilder");
    // Waits for the strike before looking at the inbox; otherwise the silence might only mean that
    // the server had not answered yet.
    ASSERT_TRUE(Struck());
    EXPECT_TRUE(Second->Pending().empty());
    Server->Release("install-b");
    EXPECT_EQ(Second->NextType(), "buildstep");

    // A slow one gets it late.
    Server->Inject({"install-b", "", LinkFault::Kind::Slow, std::chrono::seconds(2)});
    Second->Send("idlebuilder");
    ASSERT_TRUE(Struck());
    // Pending looks for one second and the link is two seconds late, so nothing is there yet;
    // NextType waits long enough for it to come.
    EXPECT_TRUE(Second->Pending().empty());
    EXPECT_EQ(Second->NextType(), "buildstep");
    Server->Release("install-b");

    // A cut at an action loses the action with the link; the device comes back and goes on.
    Server->Inject({"install-b", "idlebuilder", LinkFault::Kind::Cut});
    // The name of the fault is an action that the device sends, whereas buildstep above is a
    // message that the server sends. A fault can be set at either.
    Second->Send("idlebuilder");
    EXPECT_TRUE(Second->HasEnded());
    EXPECT_EQ(First->NextType(), "builderleftsession");
}

// As a command line names a fault: by the builder's id in its party, and at a moment of its build.
TEST_F(Party, StrikesTheBuilderNamedAtAMomentOfItsBuildAndEndsAStallByItself) {
    First->Send("startbuild");
    First->NextType();
    Second->NextType();
    Server->Inject(LinkFault::Read("stall:builder-2:+1:2"));
    // Looks for a whole second, as long as the moment in the fault, while the build is running.
    // That the fault still waits afterwards shows that the start of the build did not set its
    // clock going.
    EXPECT_TRUE(Second->Pending().empty());
    EXPECT_EQ(Server->WaitingFaults(), 1u) << "the moment counts from the builder's first step";

    Second->Send("idlebuilder");
    ASSERT_EQ(Second->NextType(), "buildstep");
    ASSERT_TRUE(Struck());
    // The stall lasts two seconds. The answer to this action falls into it, so the second that
    // Pending looks on brings nothing, and then the answer arrives without a Release.
    Second->Send("buildersinsession");
    EXPECT_TRUE(Second->Pending().empty());
    EXPECT_EQ(Second->NextType(), "sessionbuilders") << "the stall ends by itself";

    // A builder is known by its id on a new link too, before it has rejoined; a cut that keeps it away turns its next
    // handshakes down until the time is up.
    Server->Inject(LinkFault::Read("cut:builder-2:joinsession:2"));
    Second = Connect("install-b");
    Second->Send("joinsession",
                 JsonValue::Object({{"SessionId", SessionId}, {"BuilderName", "Builder"}, {"ProductNumber", PRODUCT}}));
    EXPECT_TRUE(Second->HasEnded());
    EXPECT_EQ(Server->WaitingFaults(), 0u);
    // The cut took effect at the joinsession and keeps the device away for two seconds, so the
    // handshake itself fails and the constructor of Device throws.
    EXPECT_ANY_THROW(Connect("install-b"));
    EXPECT_NE(Connect("install-a"), nullptr) << "only that device is kept away";
    {
        const BackgroundWork waiting;
        // Lets the two seconds run out, after which the same device gets its handshake again.
        RunFor(std::chrono::seconds(2));
    }
    EXPECT_NE(Connect("install-b"), nullptr);
}

// A refusal answers the action in its place, as a server that is starting does, and the next one goes through: on the
// link that asked, while the server still holds the device's last one.
TEST_F(Party, RefusesTheActionNamedWithItsStatusAndLetsTheNextThrough) {
    Server->Inject(LinkFault::Read("refuse:builder-2:joinsession:503"));
    // Keeps the old device alive under another name. Assigning straight to Second would destroy it
    // and close its link, and the server would no longer have two links of one device to tell
    // apart.
    const std::unique_ptr<Device> last = std::move(Second);
    Second = Connect("install-b");
    const JsonValue rejoin =
        JsonValue::Object({{"SessionId", SessionId}, {"BuilderName", "Builder"}, {"ProductNumber", PRODUCT}});
    Second->Send("joinsession", rejoin);
    JsonValue refusal;
    ASSERT_EQ(Second->NextType(&refusal), "responsemessage");
    EXPECT_EQ(refusal["Message"]["StatusCode"].AsInt(), 503);
    EXPECT_FALSE(refusal["Message"]["IsSuccess"].AsBool());
    EXPECT_EQ(Server->WaitingFaults(), 0u);

    // The very same action again: the first refusal used the fault up, so nothing has to be
    // released before this one goes through.
    Second->Send("joinsession", rejoin);
    JsonValue joined;
    ASSERT_EQ(Second->NextType(&joined), "sessionjoined");
    EXPECT_EQ(IdOf(joined), IdOf(Joined)) << "back in its place";
}

// A refusal for anyone strikes the first device that acts, also one that hosts and so is in no party yet.
TEST_F(Party, RefusesAnyonesHostingWhenToldAndLetsTheNextThrough) {
    Server->Inject(LinkFault::Read("refuse:anyone:hostsession:404"));
    const auto third = Connect("install-c");
    // A session of its own, apart from the party that the fixture has set up, so the device is in
    // none when the fault strikes.
    const JsonValue hosting = JsonValue::Object(
        {{"SessionId", ""}, {"BuilderName", "Builder"}, {"ProductNumber", PRODUCT}, {"SessionIdPrefix", "Test_"}});
    third->Send("hostsession", hosting);
    JsonValue refusal;
    ASSERT_EQ(third->NextType(&refusal), "responsemessage");
    EXPECT_EQ(refusal["Message"]["StatusCode"].AsInt(), 404);
    EXPECT_EQ(Server->WaitingFaults(), 0u);
    third->Send("hostsession", hosting);
    EXPECT_EQ(third->NextType(), "sessionjoined");
}

// A flood that a command line names sends copies of the builder's latest message of a type, all at once, just ahead
// of a later message, as a server caught in a loop does. Of a type that the builder has not been sent there is nothing
// to copy, and the later message goes alone.
struct PartyFlood : Party, testing::WithParamInterface<std::pair<const char*, std::size_t>> {};

TEST_P(PartyFlood, FloodsTheBuilderNamedWithItsLatestMessageOfATypeAheadOfALaterOne) {
    // The second value is the number of copies that the test expects to arrive, not the number
    // that the fault asks for, which is 300 in both cases.
    const auto [copied, copies] = GetParam();
    Server->Inject(LinkFault::Read(Format("flood:builder-2:{0}@buildstep:300", copied)));
    First->Send("startbuild");
    // Takes the original buildstarted out of both inboxes, so those that Pending finds later are
    // copies alone.
    ASSERT_EQ(First->NextType(), "buildstarted");
    ASSERT_EQ(Second->NextType(), "buildstarted");
    // An answer of another type passes without setting off the flood, which is tied to buildstep.
    Second->Send("buildersinsession");
    EXPECT_EQ(Second->NextType(), "sessionbuilders") << "it waits for its message";
    Second->Send("idlebuilder");
    const std::vector<std::string> types = Second->Pending();
    // For buildstarted this makes 301 entries, 300 copies and then the step. For buildcomplete it
    // makes one, the step alone.
    std::vector<std::string> expected(copies, copied);
    expected.emplace_back("buildstep");
    EXPECT_EQ(types, expected);
    EXPECT_TRUE(First->Pending().empty()) << "it is the builder's own";
}

// The first type has been sent to the builder by the time of its step. The second comes only at
// the end of the build, so there is nothing to copy.
INSTANTIATE_TEST_SUITE_P(OfAType, PartyFlood,
                         testing::Values(std::pair<const char*, std::size_t>{"buildstarted", 300},
                                         std::pair<const char*, std::size_t>{"buildcomplete", 0}));

TEST(LinkFaults, AreReadAsACommandLineGivesThem) {
    using Kind = LinkFault::Kind;
    // The fields are the kind, the builder, the moment and a number. A moment written with a plus
    // is a time and fills After, while a name fills At; the other one stays empty. What the number
    // means depends on the kind: how long for a cut and a stall, the delay for a slow link, the
    // status for a refusal, a rate for junk and a count for a flood.
    const LinkFault cut = LinkFault::Read("cut:builder-1:+30");
    EXPECT_EQ(cut.What, Kind::Cut);
    EXPECT_EQ(cut.Builder, "builder-1");
    EXPECT_EQ(cut.After, Seconds(30));
    EXPECT_EQ(cut.At, "");
    EXPECT_EQ(cut.Lasts, Seconds(0));
    EXPECT_EQ(LinkFault::Read("cut:builder-1:+30:5").Lasts, Seconds(5)) << "kept away for a while";
    const LinkFault stall = LinkFault::Read("stall:builder-2:completestep:40");
    EXPECT_EQ(stall.What, Kind::Stall);
    EXPECT_EQ(stall.At, "completestep");
    EXPECT_FALSE(stall.After);
    EXPECT_EQ(stall.Lasts, Seconds(40));
    const LinkFault slow = LinkFault::Read("slow:builder-2:buildstep:2.5");
    EXPECT_EQ(slow.Delay, Seconds(2.5));
    EXPECT_EQ(slow.Lasts, Seconds(0)) << "a slow link stays slow";
    const LinkFault refusal = LinkFault::Read("refuse:builder-2:joinsession:429");
    EXPECT_EQ(refusal.What, Kind::Refuse);
    EXPECT_EQ(refusal.At, "joinsession");
    EXPECT_EQ(refusal.Status, 429);
    EXPECT_EQ(refusal.Lasts, Seconds(0));
    const LinkFault junk = LinkFault::Read("junk:builder-2:completestep:2000");
    EXPECT_EQ(junk.What, Kind::Junk);
    EXPECT_EQ(junk.At, "completestep");
    EXPECT_EQ(junk.JunkASecond, 2000);
    EXPECT_EQ(junk.Lasts, Seconds(0));
    // Without a number the rate stays at the default of a new LinkFault, so the test does not have
    // to repeat its value.
    EXPECT_EQ(LinkFault::Read("junk:builder-2:+5").JunkASecond, LinkFault().JunkASecond);
    // Before the @ stands the type to copy and after it the message that sets the flood off.
    // Without an @ the one name is At, and Pours stays empty.
    const LinkFault flood = LinkFault::Read("flood:builder-2:buildstarted@buildstep:20000");
    EXPECT_EQ(flood.What, Kind::Flood);
    EXPECT_EQ(flood.Pours, "buildstarted");
    EXPECT_EQ(flood.At, "buildstep");
    EXPECT_EQ(flood.Copies, 20'000u);
    EXPECT_FALSE(flood.CopiesASecond) << "all at once";
    EXPECT_EQ(LinkFault::Read("flood:builder-2:buildstep:30").Pours, "") << "copies of the message itself";
    // A fifth field spreads the copies over time: 100,000 at 5,000 a second take twenty seconds.
    const LinkFault steady = LinkFault::Read("flood:builder-2:buildstarted:100000:5000");
    EXPECT_EQ(steady.At, "buildstarted");
    EXPECT_EQ(steady.Copies, 100'000u);
    EXPECT_EQ(steady.CopiesASecond, 5000);
    const LinkFault replaced = LinkFault::Read("replace:builder-2:sessionjoined:past-the-ceiling");
    EXPECT_EQ(replaced.What, Kind::Replace);
    EXPECT_EQ(replaced.At, "sessionjoined");
    EXPECT_EQ(replaced.Harm, FrameHarm::PastTheCeiling);
    EXPECT_EQ(LinkFault::Read("replace:builder-2:sessionjoined:out-of-range").Harm, FrameHarm::OutOfRange);
    EXPECT_EQ(LinkFault::Read("replace:builder-2:sessionjoined:missing-fields").Harm, FrameHarm::MissingFields);
    // This kind takes no moment, only a count; At is set to buildstep by the reading itself.
    const LinkFault handovers = LinkFault::Read("handovers:builder-1:150");
    EXPECT_EQ(handovers.What, Kind::Handovers);
    EXPECT_EQ(handovers.Builder, "builder-1");
    EXPECT_EQ(handovers.At, "buildstep");
    EXPECT_EQ(handovers.Copies, 150u);

    // Each entry breaks a rule of the form: a builder or moment that is empty, a time that is
    // zero, negative or no number, a stall without its length, or a field too many. A refusal
    // needs a named action, not a time, and a whole status that is not a success such as 200.
    for (const char* wrong :
         {"", "cut", "cut:builder-1", "cut:builder-1:+30:0", "cut::buildstep", "cut:builder-1:", "cut:builder-1:+",
          "cut:builder-1:+-3", "stall:builder-2:buildstep", "stall:builder-2:buildstep:0",
          "stall:builder-2:buildstep:2:3", "garble:builder-1:buildstep", "slow:builder-2:+10:soon",
          "refuse:builder-2:joinsession", "refuse:builder-2:+5:503", "refuse:builder-2:joinsession:200",
          "refuse:builder-2:joinsession:5.5", "junk:builder-2:+5:0", "junk:builder-2:+5:lots"})
        EXPECT_THROW(LinkFault::Read(wrong), ArgumentException) << wrong;
    // A flood needs a name on both sides of an @ and a whole count above zero, and does not go
    // with a time. A replacement needs a harm that is known, spelt with dashes, and takes no
    // number after it. Hand-overs take a builder and a count and nothing else.
    for (const char* wrong : {"flood:builder-2:buildstep",
                              "flood:builder-2:+5:30",
                              "flood:builder-2:buildstep:0",
                              "flood:builder-2:buildstep:2.5",
                              "flood:builder-2:@buildstep:30",
                              "flood:builder-2:buildstarted@:30",
                              "flood:builder-2:buildstep:30:0",
                              "flood:builder-2:buildstep:30:fast",
                              "flood:builder-2:buildstep:30:5:5",
                              "cut:builder-1:+30:5:5",
                              "replace:builder-2:sessionjoined",
                              "replace:builder-2:sessionjoined:fireworks",
                              "replace:builder-2:+5:crowd",
                              "replace:builder-2:sessionjoined:out of range",
                              "replace:builder-2:sessionjoined:crowd:5",
                              "handovers:builder-1",
                              "handovers::150",
                              "handovers:builder-1:0",
                              "handovers:builder-1:many",
                              "handovers:builder-1:buildstep:150"})
        EXPECT_THROW(LinkFault::Read(wrong), ArgumentException) << wrong;
}

TEST_F(Party, GarblesAMessageAheadOfItselfLetsTheNextOneOvertakeItAndEndsTheLinkOnAnOversizedOne) {
    First->Send("startbuild");
    First->NextType();
    Second->NextType();
    Second->Send("idlebuilder");
    // The builder keeps this step to the end of the test and never reports it. Each later
    // idlebuilder therefore brings the same buildstep again, which is the message that the faults
    // strike.
    ASSERT_EQ(Second->NextType(), "buildstep");

    const struct {
        FrameHarm Harm;
        std::string Type;
    } cases[] = {
        {FrameHarm::Damage, "(not JSON)"},      {FrameHarm::Truncate, "(not JSON)"},
        {FrameHarm::Mistype, "buildstep"},      {FrameHarm::BrotliBomb, "buildstep"},
        {FrameHarm::DeepNesting, "(not JSON)"}, {FrameHarm::UnknownType, "fireworks"},
    };
    for (const auto& [harm, type] : cases) {
        Server->Inject({"install-b", "buildstep", LinkFault::Kind::Garble, {}, harm});
        Second->Send("idlebuilder");
        JsonValue garbled;
        // Damage, truncation and deep nesting make the text unreadable to the parser, so it
        // arrives as "(not JSON)". A wrong type or a compressed bomb leaves the frame readable and
        // its type intact, so the harm lies in the body, which is checked apart.
        EXPECT_EQ(Second->NextType(&garbled), type) << int(harm);
        if (harm == FrameHarm::Mistype) EXPECT_TRUE(garbled["Message"]["StepId"].IsNumber());
        if (harm == FrameHarm::BrotliBomb) {
            EXPECT_EQ(garbled["Compression"], "Brotli");
            // The frame itself stays below 1 MiB, 1,048,576 characters of text.
            EXPECT_LT(garbled["Message"].AsString().size(), std::size_t{1} << 20);
        }
        EXPECT_EQ(Second->NextType(), "buildstep") << "the message itself follows, " << int(harm);
    }

    Server->Inject({"install-b", "buildstep", LinkFault::Kind::Reorder});
    Second->Send("idlebuilder");
    EXPECT_TRUE(Second->Pending().empty());
    // The step is held until another message goes past it, so the silence above lasts until this
    // action brings one. The answer then arrives first, and the step after it.
    Second->Send("buildersinsession");
    EXPECT_EQ(Second->NextType(), "sessionbuilders");
    EXPECT_EQ(Second->NextType(), "buildstep");

    // Beast refuses a message above the stream's read limit, which is left at its default here.
    // The read fails, the reader thread ends and the link with it, so this case comes last.
    Server->Inject({"install-b", "buildstep", LinkFault::Kind::Garble, {}, FrameHarm::Oversize});
    Second->Send("idlebuilder");
    EXPECT_TRUE(Second->HasEnded()) << "a device reads no frame of that size";
    EXPECT_EQ(First->NextType(), "builderleftsession");
    EXPECT_EQ(Server->WaitingFaults(), 0u);
}

TEST_F(Party, LeavesChangesTheSubModelAndDeletesAndTellsTheRestRoutes) {
    // Asks the server directly, without HTTP, and puts the common prefix before the path. No
    // answer becomes a null value, which the checks for an unknown product and a deleted session
    // look for.
    const auto rest = [this](const std::string& path) {
        const auto answer = Server->AnswerRest("/api/v1" + path);
        return answer ? JsonValue::Parse(answer->Body) : JsonValue();
    };
    EXPECT_EQ(rest("/Configuration")["currentProtocol"]["version"].AsString(), "5.0.0");
    const JsonValue metadata = rest("/BuildingInstructions/metadata/" + PRODUCT);
    ASSERT_EQ(metadata["subModels"].Size(), 2u);
    EXPECT_TRUE(metadata["supported"].AsBool());
    EXPECT_TRUE(rest("/BuildingInstructions/metadata/123").IsNull());
    JsonValue record = rest("/Sessions/" + SessionId);
    EXPECT_EQ(record["id"].AsString(), SessionId);
    EXPECT_EQ(record["state"].AsString(), "Lobby");
    // A session that nobody has changed stands on the first of the product's sub-models, so the
    // second one is a real change further down.
    EXPECT_EQ(record["subModelId"], metadata["subModels"][0]["id"]);

    Second->Send("leavesession");
    JsonValue left;
    ASSERT_EQ(First->NextType(&left), "builderleftsession");
    EXPECT_EQ(left["Message"]["Builder"]["Id"].AsString(), IdOf(Joined));
    // One builder and not two: unlike after a cut, a builder who leaves by itself is gone from the
    // list in the very news that tells of it.
    EXPECT_EQ(left["Message"]["Session"]["Builders"].Size(), 1u);
    Second->Send("idlebuilder");
    // The link is still open, but the action is refused, as the device is in no session now.
    EXPECT_EQ(Second->NextType(), "responsemessage");

    const std::string bench = metadata["subModels"][1]["id"].AsString();
    First->Send("changesubmodel", JsonValue::Object({{"SubModelId", bench}}));
    JsonValue changed;
    ASSERT_EQ(First->NextType(&changed), "submodelchanged");
    EXPECT_EQ(changed["Message"]["Session"]["SubModelId"].AsString(), bench);
    // The REST answer is read again after the change and agrees with the message, so both show the
    // same session.
    EXPECT_EQ(rest("/Sessions/" + SessionId)["subModelId"].AsString(), bench);

    First->Send("deletesession");
    EXPECT_EQ(First->NextType(), "sessiondeleted");
    EXPECT_TRUE(rest("/Sessions/" + SessionId).IsNull());
    // The code opened this party at the start of the test; with the session deleted it is answered
    // like a wrong one.
    JoinWithCode(*Second, Code);
    EXPECT_EQ(Second->NextType(), "wrongorexpiredpincode");
}

TEST_F(SampleCoBuildingServer, OffersTheFunfairWithoutItsSwingBoatAndTheTicketBoothAtItsSecondRevision) {
    const auto answer = Server->AnswerRest("/api/v1/BuildingInstructions/metadata/" + Sku::FUNFAIR);
    ASSERT_TRUE(answer);
    const JsonValue metadata = JsonValue::Parse(answer->Body);
    // Made anew here, apart from the one that the server offers. The comparison rests on both
    // having the same ids, and on the server listing its sub-models in the product's order.
    const Product funfair = FunfairProduct();
    ASSERT_EQ(metadata["subModels"].Size(), 2u);
    EXPECT_EQ(metadata["subModels"][0]["id"].AsString(), funfair.SubModels[0].Id());
    EXPECT_EQ(metadata["subModels"][0]["revision"].AsString(), "1");
    EXPECT_EQ(metadata["subModels"][1]["id"].AsString(), funfair.SubModels[1].Id());
    EXPECT_EQ(metadata["subModels"][1]["revision"].AsString(), "2");
}

} // namespace
} // namespace QudaPlatform::Samples
