/*
 * Runs building parties for devices on this machine over WebSockets, and makes their links fail on
 * demand. A frame goes through OnFrame and Handle to a PartySession, which leaves its answers in
 * an outbox; Flush then passes them to Send, which picks the device's link, lets a waiting
 * LinkFault strike, and posts the text. Deliver runs once a frame for whatever depends on time:
 * timed faults, junk, paced floods and delayed messages. Links are records by connection id, while
 * a builder's place belongs to its install id and so survives a lost link. Session records for
 * REST are copies under their own mutex.
 */
#include "samples/co-building/CoBuildingServer.h"

#include "co-building/protocol/ProtocolJson.h"
#include "engine/core/Log.h"
#include "engine/json/JsonValue.h"
#include "engine/math/Random.h"
#include "engine/text/Numbers.h"
#include "engine/text/Strings.h"
#include "samples/co-building/PartySession.h"

#include <thread>

namespace QudaPlatform::Samples {

using namespace CoBuilding;
using namespace Engine;
using Message = WebSocketMessageBroadcast;

/// One device's socket, and where its device stands.
struct CoBuildingServer::Link {
    // The id of the WebSocket connection, which is also this record's key in `_links`.
    int Id = 0;
    // Sent by the device in the handshake, and empty if the header is missing; Enter then refuses
    // to let it in.
    std::string InstallId;
    /// Empty until it joins.
    std::string SessionId;
    // Null until Enter lets the link in, and null again once it leaves, its session is deleted or
    // a newer link of the same device takes over. A link counts as seated only while this is set.
    std::shared_ptr<Builder> Who;
};

namespace {

/// A copy of the message whose sub-build, or else step, has the copy's number after its id, as a server that has lost
/// track of its session sends them.
std::string CopyOf(const std::string& text, std::size_t copy) {
    JsonValue frame = JsonValue::Parse(text);
    const JsonValue* payload = frame.Find("Message");
    if (!payload || !payload->IsObject()) return text;
    JsonValue message = *payload;
    for (const char* key : {"SubBuildId", "StepId"}) {
        // Only the first key that holds a string is changed: with both present, copy 3 of
        // sub-build "a" becomes "a-3" and the step keeps its id. A frame with neither comes back
        // with its ids as they were.
        const JsonValue* id = message.Find(key);
        if (!id || !id->IsString()) continue;
        message.Set(key, id->AsString() + "-" + std::to_string(copy));
        break;
    }
    frame.Set("Message", std::move(message));
    return frame.ToString();
}

const std::string API = "/api/v1";
constexpr int CODE_DIGITS = 6;
constexpr std::size_t LONGEST_PREFIX = 40;

// Puts the payload into the envelope with version and type. The payload ends up under "Message",
// where CopyOf, HandsOver and WithJunkHandovers look for it.
template <class Payload>
std::string WriteMessage(const std::string& protocol, std::string_view type, std::shared_ptr<Payload> payload) {
    WebSocketMessage<Payload> message;
    message.ProtocolVersion = protocol;
    message.MessageType = std::string(type);
    message.Message = std::move(payload);
    return ProtocolJson::Write(message);
}

/// A refusal that the device knows by its type alone, with a word for whoever reads the log.
std::string Refusal(const std::string& protocol, std::string_view type, std::string text, int status = 400) {
    auto response = std::make_shared<ResponseMessage>();
    // The Type is BadRequest whatever the status, so a 404 and a 503 differ in StatusCode alone.
    // Refusals with a message type of their own leave it at its default.
    if (type == Message::MessageResponseMessage) response->Type = std::string(ResponseMessage::BadRequest);
    response->StatusCode = status;
    response->Message = std::move(text);
    return WriteMessage(protocol, type, response);
}

/// A prefix from the device goes into ids that others put into addresses and file names: only letters, digits, "-"
/// and "_" are kept.
std::string CleanPrefix(std::string_view prefix) {
    std::string clean;
    for (const char letter : prefix) {
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // can hold for bytes outside ASCII.
        if (std::isalnum(static_cast<unsigned char>(letter)) || letter == '-' || letter == '_') clean += letter;
    }
    // Cut after cleaning, so dropped characters do not use up the length: "a/b c" gives "abc".
    return clean.substr(0, LONGEST_PREFIX);
}

// The result stays text, so leading zeros count: six digits may well be "000421".
std::string RandomDigits(int count) {
    std::string digits;
    for (int i = 0; i < count; ++i) digits += char('0' + Random::Range(0, 10));
    return digits;
}

/// Whether the step hands the device a sub-build.
bool HandsOver(std::string_view text) {
    // A frame without a message object, without "Receive" or with an empty list hands nothing
    // over. Strike asks this before it spends a fault of hand-overs.
    const JsonValue frame = JsonValue::Parse(text);
    const JsonValue* payload = frame.Find("Message");
    const JsonValue* received = payload && payload->IsObject() ? payload->Find("Receive") : nullptr;
    return received && received->IsArray() && received->Size() > 0;
}

/// The step with that many hand-overs ahead of its own, each of a sub-build that no model holds, from its first giver.
std::string WithJunkHandovers(const std::string& text, std::size_t count) {
    JsonValue frame = JsonValue::Parse(text);
    JsonValue message = frame["Message"];
    const JsonValue own = message["Receive"];
    JsonValue received = JsonValue::Array();
    for (std::size_t junk = 0; junk < count; ++junk) {
        // Needs at least one hand-over in the step, which HandsOver has established by the time
        // Send calls this. Copying the first entry keeps its giver; only the id and name are
        // replaced.
        JsonValue entry = own.Items().front();
        entry.Set("SubBuildId", "no-model-holds-" + std::to_string(junk));
        entry.Set("SubBuildName", "Nothing");
        received.Add(std::move(entry));
    }
    // The step's own hand-overs go last: 150 junk entries and 2 real ones make a list of 152, with
    // the real ones at the end.
    for (const JsonValue& entry : own.Items()) received.Add(entry);
    message.Set("Receive", std::move(received));
    frame.Set("Message", std::move(message));
    return frame.ToString();
}

} // namespace

// Turns a text of parts between colons into a fault, or throws an ArgumentException. The first
// part is the kind, the second the builder, the third a moment: either "+30", seconds after the
// device's first step, or the name of an action or message. What the fourth part means depends on
// the kind: "stall:builder-2:completestep:40" lasts 40 seconds, while
// "refuse:builder-2:joinsession:503" answers with status 503.
LinkFault LinkFault::Read(std::string_view text) {
    constexpr std::array<std::pair<std::string_view, Kind>, 7> KINDS{{{"cut", Kind::Cut},
                                                                      {"stall", Kind::Stall},
                                                                      {"slow", Kind::Slow},
                                                                      {"refuse", Kind::Refuse},
                                                                      {"junk", Kind::Junk},
                                                                      {"flood", Kind::Flood},
                                                                      {"replace", Kind::Replace}}};
    const std::vector<std::string> parts = Strings::Split(text, ':');
    if (!parts.empty() && parts.front() == "handovers") {
        const std::optional<long> count = parts.size() == 3 ? Numbers::TryParse<long>(parts[2]) : std::nullopt;
        if (parts[1].empty() || !count || *count <= 0)
            throw ArgumentException(Format(
                "'{0}' is not a fault of hand-overs: handovers:BUILDER:COUNT, such as handovers:builder-1:150", text));
        // This kind names no moment of its own: it waits for a build step, and Strike passes over
        // steps that hand nothing over.
        return {.At = std::string(Message::MessageBuildStep),
                .What = Kind::Handovers,
                .Copies = static_cast<std::size_t>(*count),
                .Builder = parts[1]};
    }
    const auto kind = parts.empty()
                          ? KINDS.end()
                          : std::ranges::find(KINDS, parts.front(), &std::pair<std::string_view, Kind>::first);
    // A leading plus sign makes the third part a time. It is cut off before the number is read, so
    // "+30" gives 30.
    const bool timed = parts.size() > 2 && parts[2].starts_with('+');
    const std::optional<double> after = timed ? Numbers::TryParse<double>(parts[2].substr(1)) : std::nullopt;
    const std::optional<double> seconds = parts.size() == 4 ? Numbers::TryParse<double>(parts[3]) : std::nullopt;
    // A cut may keep the device away for a while, and junk may come at another rate; the others cannot do without a
    // length, nor a refusal without its status, which answers an action and no moment, nor a flood without its count
    // of copies, which go out at a message.
    const bool refuses = kind != KINDS.end() && kind->second == Kind::Refuse;
    const bool junks = kind != KINDS.end() && kind->second == Kind::Junk;
    const bool floods = kind != KINDS.end() && kind->second == Kind::Flood;
    const bool replaces = kind != KINDS.end() && kind->second == Kind::Replace;
    // That leaves stall, slow and refuse, for which exactly four parts are demanded below.
    const bool needsSeconds = kind != KINDS.end() && kind->second != Kind::Cut && !junks && !floods && !replaces;
    const std::optional<FrameHarm> harm = replaces && parts.size() == 4 ? HarmNamed(parts[3]) : std::nullopt;
    const std::optional<int> status = refuses && parts.size() == 4 ? Numbers::TryParse<int>(parts[3]) : std::nullopt;
    const std::optional<long> copies = floods && parts.size() >= 4 ? Numbers::TryParse<long>(parts[3]) : std::nullopt;
    // In "buildstarted@buildstep" the mark is at 12: copies of the first message are poured when
    // the second is sent. Without a mark the flood copies the message it strikes at.
    const std::size_t mark = floods && parts.size() > 2 ? parts[2].find('@') : std::string::npos;
    // Only a flood may say how fast its copies go.
    const bool paced = floods && parts.size() == 5;
    const std::optional<double> rate = paced ? Numbers::TryParse<double>(parts[4]) : std::nullopt;
    // The tests for kind and size come first, so that parts[1] and parts[2] are read only when
    // they exist. Without an "@" the mark is npos and mark + 1 wraps to 0, which cannot equal the
    // size of a part already known not to be empty.
    if (kind == KINDS.end() || parts.size() < 3 || parts.size() > (floods ? 5 : 4) || parts[1].empty() ||
        parts[2].empty() || (timed && (!after || *after < 0)) || (needsSeconds && parts.size() != 4) ||
        (parts.size() == 4 && !replaces && (!seconds || *seconds <= 0)) || (replaces && (timed || !harm)) ||
        (refuses && (timed || !status || *status < 400 || *status > 599)) ||
        (floods && (timed || !copies || *copies <= 0 || mark == 0 || mark + 1 == parts[2].size())) ||
        (paced && (!rate || *rate <= 0)))
        throw ArgumentException(
            Format("'{0}' is not a link fault: KIND:BUILDER:WHEN[:SECONDS], such as cut:builder-1:+30, stall:builder-2:"
                   "completestep:40 or slow:builder-2:buildstep:2, refuse:BUILDER:ACTION:STATUS, such as "
                   "refuse:builder-2:joinsession:503, junk:BUILDER:WHEN[:FRAMES-A-SECOND], such as "
                   "junk:builder-2:completestep:2000, flood:BUILDER:MESSAGE[@WHEN]:COPIES[:COPIES-A-SECOND], such as "
                   "flood:builder-2:buildstarted@buildstep:20000 or flood:builder-2:buildstarted:100000:5000, or "
                   "replace:BUILDER:MESSAGE:HARM, such as replace:builder-2:sessionjoined:past-the-ceiling",
                   text));
    LinkFault fault{.What = kind->second, .Builder = parts[1]};
    if (timed) {
        fault.After = Seconds(*after);
    } else {
        fault.At = parts[2];
    }
    if (floods) {
        fault.Copies = static_cast<std::size_t>(*copies);
        fault.CopiesASecond = rate;
        if (mark != std::string::npos) {
            // Here At becomes the message that sets the flood off, replacing the whole third part
            // that was put there above.
            fault.Pours = parts[2].substr(0, mark);
            fault.At = parts[2].substr(mark + 1);
        }
    } else if (refuses) {
        fault.Status = *status;
    } else if (replaces) {
        fault.Harm = *harm;
    } else if (junks) {
        if (seconds) fault.JunkASecond = *seconds;
    } else if (fault.What != Kind::Slow && seconds) {
        fault.Lasts = Seconds(*seconds);
    }
    // The number of a slow link is how long each message is held back, not how long the slowness
    // lasts, so Lasts is left as it was.
    if (fault.What == Kind::Slow) fault.Delay = Seconds(*seconds);
    return fault;
}

// Binds to the loopback interface, so only programs on this machine can connect. Listening starts
// in Construct.
CoBuildingServer::CoBuildingServer(std::shared_ptr<ProductPlans> plans, CoBuildingServerOptions options)
    : _plans(std::move(plans)),
      _options(std::move(options)),
      _sockets(Make<WebSocketServer>(_options.Port, WebSocketServer::Interfaces::Loopback)) {}

CoBuildingServer::~CoBuildingServer() { _sockets->Stop(); }

// The service and the test for turned-away devices are in place before the server starts, so the
// first connection already meets them. Delivery is hooked up last, after a port that cannot be
// opened has thrown.
void CoBuildingServer::Construct() {
    _sockets->AddService(std::string(PATH), Bind(this, &CoBuildingServer::OnOpened));
    // Captures the shared record and not the server, so the handler keeps what it needs alive by
    // itself.
    _sockets->SetTurnedAway([keptAway = _keptAway](const WebSocketConnection::Handshake& request) {
        return keptAway->IsAway(request.Headers.Find(INSTALL_ID_HEADER).value_or(""));
    });
    _sockets->Start();
    if (!_sockets->IsListening()) throw IOException(Format("Cannot listen on port {0}.", _options.Port));
    _delivery.emplace(FrameStage::Update, Bind(this, &CoBuildingServer::Deliver));
}

std::string CoBuildingServer::WebSocketUrl() const { return Format("ws://127.0.0.1:{0}{1}", Port(), PATH); }

void CoBuildingServer::OnOpened(WebSocketConnection& connection) {
    const int id = connection.Id;
    // Registered before the handlers are attached, since OnFrame ignores a connection that has no
    // record.
    _links[id] = Link{id, connection.Request.Headers.Find(INSTALL_ID_HEADER).value_or(""), {}, nullptr};
    // The handlers hold the id and not the record: a record can be erased while its connection
    // still has events, and OnFrame and OnEnded look it up again.
    connection.MessageReceived += Bind(this, [this, id](const std::string& text) { OnFrame(id, text); });
    connection.Closed += Bind(this, [this, id] { OnEnded(id); });
}

void CoBuildingServer::OnFrame(int linkId, const std::string& text) {
    Link* link = Engine::Find(_links, linkId);
    if (!link) return;
    // Counts whatever arrives on a known link, even frames that are then ignored or cannot be
    // read.
    ++_framesReceived;
    // A link that is being fed junk is no longer listened to; Send holds back real messages for it
    // as well.
    if (_junking.contains(linkId)) return;
    WebSocketAction action;
    try {
        action = ProtocolJson::ReadAction(text);
    } catch (const std::exception& error) {
        // Answered on this connection directly and not through Send, which could choose another
        // link of the same device and would let a fault strike the answer.
        if (const auto connection = _sockets->Connection(linkId))
            connection->Send(Refusal(_options.ProtocolVersion, Message::MessageResponseMessage, error.what()));
        return;
    }
    const std::optional<LinkFault> struck = Strike(*link, action.Action, false);
    // After a cut the record behind `link` may already be erased, so it must not be touched again.
    // A stall or slowness does not stop here: the action is still carried out, and it is the
    // answers that are held up.
    if (struck && (struck->What == LinkFault::Kind::Cut || struck->What == LinkFault::Kind::Junk)) return;
    if (struck && struck->What == LinkFault::Kind::Refuse) {
        // On the link that asked: the device's last link may not have been seen to close yet, and would take it.
        if (const auto connection = _sockets->Connection(linkId))
            connection->Send(Refusal(_options.ProtocolVersion, Message::MessageResponseMessage,
                                     "The server is starting; try again in a moment.", struck->Status));
        return;
    }
    Handle(*link, action);
}

// Hosting and joining come first because they are what gives a link its session. Whatever follows
// needs a seated link. The casts rely on ReadAction giving each action the data type that belongs
// to its name.
void CoBuildingServer::Handle(Link& link, const WebSocketAction& action) {
    const std::string& name = action.Action;
    if (name == WebSocketAction::ActionHostSession)
        return Host(link, static_cast<const ActionHostSessionData&>(*action.Data));
    if (name == WebSocketAction::ActionJoinWithPincode)
        return JoinWithCode(link, static_cast<const ActionJoinSessionWithPinData&>(*action.Data));
    if (name == WebSocketAction::ActionJoinSession)
        return Rejoin(link, static_cast<const ActionJoinSessionData&>(*action.Data));

    // Told apart from a leave of a builder in its session: a leave from a link that was never let in is one that a
    // server could read as the builder leaving for good.
    if (name == WebSocketAction::ActionLeaveSession) {
        Log::Info(Format("The link of {0} leaves {1}.", link.InstallId,
                         link.Who ? "session " + link.SessionId : std::string("while in no session")));
    }
    // A link outside a party has an empty session id, which finds nothing, as session ids end in
    // digits.
    PartySession* session = Find(link.SessionId);
    if (!session || !link.Who) {
        // A keepalive may come before the device has joined, or after it has left.
        if (name == WebSocketAction::ActionKeepAlive) return;
        return Send(link.InstallId, std::string(Message::MessageResponseMessage),
                    Refusal(_options.ProtocolVersion, Message::MessageResponseMessage, "Not in a session."));
    }
    // Leave flushes by itself and may destroy the session once it is empty, so control must not
    // reach the Flush at the end. The same holds for Delete.
    if (name == WebSocketAction::ActionLeaveSession) return Leave(link);
    if (name == WebSocketAction::ActionDeleteSession) {
        if (session->Record()->IsHost(*link.Who)) return Delete(*session);
        session->Refuse(*link.Who, "Only the host may deletesession.");
    } else {
        // A code that has run out is replaced before the session handles the request, so that the
        // session already holds the new one by then.
        if (name == WebSocketAction::ActionGetPin && PinCodeExtensions::IsExpired(session->Code))
            session->Code = NewCode(*session);
        session->Handle(*link.Who, action);
    }
    Flush(*session);
}

void CoBuildingServer::Host(Link& link, const ActionHostSessionData& data) {
    const std::shared_ptr<const ProductPlan> product = _plans->Find(data.ProductNumber);
    // A product without sub-models is refused like an unknown one, as the session below starts
    // with the first sub-model.
    if (!product || product->SubModels.empty()) {
        return Send(link.InstallId, std::string(Message::MessageResponseMessage),
                    Refusal(_options.ProtocolVersion, Message::MessageResponseMessage,
                            "No product " + data.ProductNumber + " to build together.", 404));
    }
    // Only after the product is found: a refused request leaves the device in the party it is in.
    if (link.Who) Leave(link);
    std::string id;
    do {
        // For a prefix "ab" and product 123 the id looks like "ab123-" and eight digits, drawn
        // again until no running session has it.
        id = CleanPrefix(data.SessionIdPrefix) + product->Number + "-" + RandomDigits(8);
    } while (_sessions.contains(id));
    auto& session = _sessions[id] = std::make_unique<PartySession>(
        id, product, product->SubModels.front(), _options.MaxBuilders, _options.ProtocolVersion, _options.SeatKeptFor);
    session->Code = NewCode(*session);
    // Enter flushes, so the device is told that it has joined before it gets the code sent below.
    Enter(link, *session);
    auto code = std::make_shared<PinCodeData>();
    code->Type = std::string(Message::MessageSessionPincode);
    // A copy, so that a later change of the session's code does not reach into a message already
    // made.
    code->Pincode = std::make_shared<Pincode>(session->Code);
    Send(link.InstallId, std::string(Message::MessageSessionPincode),
         WriteMessage(_options.ProtocolVersion, Message::MessageSessionPincode, code));
}

void CoBuildingServer::JoinWithCode(Link& link, const ActionJoinSessionWithPinData& data) {
    // A code that has run out is replaced only when a device asks for the code again, so the one that a friend
    // read before then, from a screen that has since moved on, is still the party's.
    for (const auto& [id, session] : _sessions) {
        if (session->Code.Value == data.Pincode) return Enter(link, *session);
    }
    Send(link.InstallId, std::string(Message::MessageWrongOrExpiredPincode),
         Refusal(_options.ProtocolVersion, Message::MessageWrongOrExpiredPincode, "Wrong or expired party code."));
}

void CoBuildingServer::Rejoin(Link& link, const ActionJoinSessionData& data) {
    // A missing id is looked up as empty and ends in the same 404 as an unknown one. That is also
    // what a device gets here after Restart, when no session is left.
    if (PartySession* session = Find(data.SessionId.value_or(""))) return Enter(link, *session);
    Send(link.InstallId, std::string(Message::MessageResponseMessage),
         Refusal(_options.ProtocolVersion, Message::MessageResponseMessage,
                 "No session " + data.SessionId.value_or("") + ".", 404));
}

// Seats the link's device in the session, whether it hosts, joins or returns. A known install id
// gets its old builder back even in a full party; a new one needs room. Then the device hears that
// it has joined, the others hear of it, and acknowledgements kept while it was away follow.
void CoBuildingServer::Enter(Link& link, PartySession& session) {
    if (link.InstallId.empty()) {
        return Send(link.InstallId, std::string(Message::MessageResponseMessage),
                    Refusal(_options.ProtocolVersion, Message::MessageResponseMessage, "No install id was sent."));
    }
    std::shared_ptr<Builder> builder = session.BuilderOf(link.InstallId);
    if (builder) {
        // Back in its place. An older link of the same device that the server has not seen end yet is let go.
        for (auto& [id, other] : _links) {
            // Emptying the older record has two effects: Send now prefers the new link, and when
            // the old one ends at last, OnEnded finds no builder in it and does not report the
            // device as gone.
            if (&other != &link && other.InstallId == link.InstallId)
                other = Link{other.Id, other.InstallId, {}, nullptr};
        }
        session.SetConnected(*builder, true);
    } else if (!session.HasRoomFor(link.InstallId)) {
        return Send(link.InstallId, std::string(Message::MessageMaxBuilders),
                    Refusal(_options.ProtocolVersion, Message::MessageMaxBuilders, "The session is full."));
    } else {
        builder = session.Admit(link.InstallId);
    }
    // The old party is left only once the place in the new one is sure, so a full session does not
    // cost the device its seat.
    if (link.Who && link.SessionId != session.Id()) Leave(link);
    link.SessionId = session.Id();
    link.Who = builder;
    // The record must be complete by now: Send looks for a link whose Who is set when the outbox
    // is flushed.
    session.SendTo(*builder, Message::MessageSessionJoined,
                   session.SessionMessage(Message::MessageSessionJoined, builder));
    session.Broadcast(Message::MessageBuilderJoinedSession,
                      session.SessionMessage(Message::MessageBuilderJoinedSession, builder), builder.get());
    // Taken out of the store before sending, so each is handed on once. They go behind the joined
    // message in the outbox.
    for (std::string& kept : std::exchange(_keptForAbsent[link.InstallId], {}))
        session.SendTo(*builder, Message::MessageHandoverAcknowledged, std::move(kept));
    Flush(session);
}

// Gives the builder's place up for good, unlike OnEnded, which keeps it. A link without a session
// or builder is just cleared.
void CoBuildingServer::Leave(Link& link) {
    PartySession* session = Find(link.SessionId);
    // Session and builder are fetched before the link is emptied, as both are found through it.
    // With Who gone, the leaver is also no longer a seated link when the others are told.
    const std::shared_ptr<Builder> who = std::exchange(link.Who, nullptr);
    link.SessionId.clear();
    if (!session || !who) return;
    session->Remove(*who);
    Flush(*session);
    // After the Flush, which writes the REST record; the other way round, a record of a forgotten
    // session would come back.
    if (session->IsEmpty()) Forget(session->Id());
}

void CoBuildingServer::Delete(PartySession& session) {
    // The news is flushed while the links still have their builders. Then the links are emptied
    // and stay open, so their devices can host or join again.
    session.Broadcast(Message::MessageSessionDeleted, session.SessionMessage(Message::MessageSessionDeleted));
    Flush(session);
    for (auto& [id, link] : _links) {
        if (link.SessionId == session.Id()) link = Link{link.Id, link.InstallId, {}, nullptr};
    }
    Forget(session.Id());
}

// Takes the id by value: callers pass the session's own id, which dies with the session in the
// first line while the second still needs it.
void CoBuildingServer::Forget(std::string sessionId) {
    _sessions.erase(sessionId);
    const std::scoped_lock lock(_restMutex);
    _restSessions.erase(sessionId);
}

void CoBuildingServer::OnEnded(int linkId) {
    _junking.erase(linkId);
    const auto found = _links.find(linkId);
    if (found == _links.end()) return;
    // Copied, because erasing the entry destroys it and the builder is needed below. The record
    // goes first, so nothing sent from here on can choose the ended link.
    const Link link = found->second;
    _links.erase(found);
    PartySession* session = Find(link.SessionId);
    if (!session || !link.Who) return;
    // The builder keeps its place and its step, and the others hear that it is away.
    session->SetConnected(*link.Who, false);
    session->Broadcast(Message::MessageBuilderLeftSession,
                       session->SessionMessage(Message::MessageBuilderLeftSession, link.Who), link.Who.get());
    Flush(*session);
}

// Sends what the session has gathered, moves its ledger records over and renews its REST record. A
// change to a session is not seen by AnswerRest until this has run.
void CoBuildingServer::Flush(PartySession& session) {
    // The outbox is swapped for an empty one first. Sending can cut a link, which leads through
    // OnEnded back into Flush for this very session; the inner call must not find the same
    // messages again.
    for (Outgoing& outgoing : std::exchange(session.Outbox, {}))
        Send(outgoing.InstallId, outgoing.Type, std::move(outgoing.Text));
    if (!session.Ledger.empty()) {
        // One ledger for each session id, made when its first records come. Forget does not touch
        // it, so it outlasts the party.
        auto ledger = std::ranges::find(_ledgers, session.Id(), &PartyLedger::SessionId);
        if (ledger == _ledgers.end())
            ledger = _ledgers.insert(ledger, {session.Id(), session.Record()->ProductNumber, {}});
        Engine::Append(ledger->Records, std::exchange(session.Ledger, {}));
    }
    // Locked only for the copy: AnswerRest reads these records under the same mutex and never
    // reaches into a live session.
    const std::scoped_lock lock(_restMutex);
    _restSessions[session.Id()] = session.RestRecord();
}

Pincode CoBuildingServer::NewCode(const PartySession& session) const {
    Pincode code;
    // The session's own current code counts as taken too, so a renewed code differs from the one
    // it replaces.
    const auto isTaken = [&](const std::string& value) {
        return std::ranges::any_of(_sessions, [&](const auto& each) { return each.second->Code.Value == value; });
    };
    do {
        code.Value = RandomDigits(CODE_DIGITS);
    } while (isTaken(code.Value));
    code.SessionId = session.Id();
    code.ProductNumber = session.Record()->ProductNumber;
    code.Ttl = DateTime::UtcNow() + std::chrono::duration_cast<TimeSpan>(_options.PartyCodeLifetime);
    return code;
}

// Finds the device's link, lets at most one waiting fault strike, and posts what the fault leaves
// of the message. Faults that replace or withhold the message return early; the others add frames
// around it, and the message itself goes out near the end.
void CoBuildingServer::Send(const std::string& installId, const std::string& type, std::string text) {
    Link* link = nullptr;
    for (auto& [id, each] : _links) {
        // A link with a builder wins over one without. If none is seated the first one is taken,
        // so refusals still reach a device outside a party.
        if (each.InstallId == installId && (each.Who || !link)) link = &each;
    }
    const auto connection = link ? _sockets->Connection(link->Id) : nullptr;
    if (!connection) {
        // The one message that the device waits for across a lost link: it shows the hand-over until then.
        if (type == Message::MessageHandoverAcknowledged) _keptForAbsent[installId].push_back(std::move(text));
        return;
    }
    if (_junking.contains(link->Id)) return;
    // Keeps the time of the first step only, as try_emplace does not overwrite. Faults set for
    // "+30" count from here, and a step that is struck on its way has started the clock all the
    // same.
    if (type == Message::MessageBuildStep) _firstSteps.try_emplace(installId, Time::UnscaledNow());
    const std::optional<LinkFault> struck = Strike(*link, type, true, text);
    const auto was = [&](LinkFault::Kind kind) { return struck && struck->What == kind; };
    // In these cases the link has ended or carries nothing but junk, and the connection is not
    // used again.
    if (was(LinkFault::Kind::Cut) || was(LinkFault::Kind::CloseBadly) || was(LinkFault::Kind::Junk)) return;
    // Set aside until the next message that gets as far as the end of this function, which it then
    // follows: A and B arrive as B, A.
    if (was(LinkFault::Kind::Reorder)) return _overtaken[installId].push_back(std::move(text));
    if (was(LinkFault::Kind::Replace)) return Post(installId, *connection, HostileFrame(struck->Harm, text));
    // The harmed frame comes in addition and ahead of the true one, whereas Replace above sends it
    // instead.
    if (was(LinkFault::Kind::Garble)) Post(installId, *connection, HostileFrame(struck->Harm, text));
    if (was(LinkFault::Kind::Handovers)) text = WithJunkHandovers(text, struck->Copies);
    std::map<std::string, std::string, std::less<>>& latest = _latestSent[installId];
    // Points at the text last sent of that type, before `latest` is updated below. It stays null
    // if the device never got such a message.
    const std::string* copied =
        was(LinkFault::Kind::Flood) && !struck->Pours.empty() ? Engine::Find(latest, struck->Pours) : nullptr;
    // A flood of a message that the device has not been sent has nothing to copy: the message goes alone.
    if (was(LinkFault::Kind::Flood) && struck->CopiesASecond) {
        // Nothing is poured yet: Deliver sends the copies over the coming frames, after the
        // message that set them off.
        _pouring[installId] = {.Type = struck->Pours.empty() ? type : struck->Pours,
                               .ASecond = *struck->CopiesASecond,
                               .Left = struck->Copies};
    } else if (copied) {
        // Unpaced copies all go at once and ahead of the message, so 20000 copies make 20001
        // frames.
        for (std::size_t copy = 0; copy < struck->Copies; ++copy) Post(installId, *connection, *copied);
    } else if (was(LinkFault::Kind::Flood) && struck->Pours.empty()) {
        for (std::size_t copy = 0; copy < struck->Copies; ++copy)
            Post(installId, *connection, struck->VariesCopies ? CopyOf(text, copy) : text);
    }
    // Stored before the text is moved away in the next line. Messages that were withheld or
    // replaced above do not get here, so a flood copies what was truly sent.
    latest[type] = text;
    Post(installId, *connection, std::move(text));
    for (std::string& late : std::exchange(_overtaken[installId], {})) Post(installId, *connection, std::move(late));
}

// Sends now or queues. As long as older messages wait, new ones queue behind them even without a
// delay, or they would overtake.
void CoBuildingServer::Post(const std::string& installId, WebSocketConnection& connection, std::string text) {
    std::deque<Held>& held = _held[installId];
    if (const Seconds* delay = Engine::Find(_delays, installId); delay || !held.empty()) {
        held.push_back({Time::UnscaledNow() + (delay ? delay->count() : 0.0), std::move(text)});
        return;
    }
    connection.Send(std::move(text));
}

// Called once in each update. Timed faults strike first, so junk or a delay that begins now
// already counts in this frame.
void CoBuildingServer::Deliver() {
    StrikeInTime();
    for (auto& [linkId, junking] : _junking) {
        const auto connection = _sockets->Connection(linkId);
        // Fractions are carried over: at 2000 a second and 0.016 seconds a frame 32 go out, and at
        // a rate of 30 one goes out about every second frame of a 60 Hz display.
        junking.Owed += junking.ASecond * Time::UnscaledDelta();
        for (; connection && junking.Owed >= 1; junking.Owed -= 1)
            connection->Send(std::string(JunkFrame(junking.Sent++)));
    }
    for (auto pouring = _pouring.begin(); pouring != _pouring.end();) {
        auto& [installId, pour] = *pouring;
        Link* link = LinkOfInstall(installId);
        const auto connection = link ? _sockets->Connection(link->Id) : nullptr;
        // Looked up anew in each frame, so if a newer message of that type was sent meanwhile, the
        // remaining copies are of the newer one.
        const std::string* copied = Engine::Find(_latestSent[installId], pour.Type);
        pour.Owed += pour.ASecond * Time::UnscaledDelta();
        for (; connection && copied && pour.Left > 0 && pour.Owed >= 1; pour.Owed -= 1, --pour.Left)
            Post(installId, *connection, *copied);
        // A flood ends with its copies, or with the device's link.
        pouring = pour.Left == 0 || !connection ? _pouring.erase(pouring) : std::next(pouring);
    }
    const double now = Time::UnscaledNow();
    for (auto& [installId, held] : _held) {
        Link* link = LinkOfInstall(installId);
        const auto connection = link ? _sockets->Connection(link->Id) : nullptr;
        // Only the front is tested: a message with a shorter delay still waits for those ahead of
        // it, which keeps the order. What falls due while the device has no connection is dropped.
        while (!held.empty() && held.front().Due <= now) {
            if (connection) connection->Send(std::move(held.front().Text));
            held.pop_front();
        }
    }
}

// Finds the first waiting fault that fits this link and moment, removes it so that it strikes
// once, and carries it out. Timed faults are left to StrikeInTime. Cut, stall, slow and junk
// strike at actions and messages alike, and an empty At fits any moment.
std::optional<LinkFault> CoBuildingServer::Strike(Link& link, const std::string& at, bool isMessage,
                                                  std::string_view text) {
    const auto fault = std::ranges::find_if(_faults, [&](const LinkFault& each) {
        const bool atMessagesOnly = each.What == LinkFault::Kind::Garble || each.What == LinkFault::Kind::Reorder ||
                                    each.What == LinkFault::Kind::Replace || each.What == LinkFault::Kind::CloseBadly ||
                                    each.What == LinkFault::Kind::Flood || each.What == LinkFault::Kind::Handovers;
        const bool atActionsOnly = each.What == LinkFault::Kind::Refuse;
        return !each.After && IsFor(each, link) && (each.At.empty() || each.At == at) &&
               (isMessage ? !atActionsOnly : !atMessagesOnly) &&
               (each.What != LinkFault::Kind::Handovers || HandsOver(text));
    });
    if (fault == _faults.end()) return std::nullopt;
    // Copied out because the entry is erased before the fault acts and its caller still reads the
    // kind and its numbers.
    LinkFault struck = *fault;
    _faults.erase(fault);
    if (!_sockets->Connection(link.Id)) return std::nullopt;
    Befall(link, struck, at);
    return struck;
}

// Does what can be done to the connection itself: stall, delay, junk or end it. Kinds that change
// a message are just logged here and carried out by Send or OnFrame.
void CoBuildingServer::Befall(const Link& link, const LinkFault& fault, const std::string& at) {
    const auto connection = _sockets->Connection(link.Id);
    if (!connection) return;
    // Indexed by the number of LinkFault::Kind, so a new kind needs its word at the same place.
    constexpr std::array KINDS{"cut",          "stalled", "slowed",  "garbled", "reordered",  "replaced",
                               "closed badly", "flooded", "refused", "junked",  "handed junk"};
    const bool garbles = fault.What == LinkFault::Kind::Garble || fault.What == LinkFault::Kind::Replace;
    Log::Info(Format("The link of {0} is {1} at {2}{3}.", link.InstallId, KINDS[int(fault.What)], at,
                     garbles                                     ? Format(" ({0})", HarmName(fault.Harm))
                     : fault.What == LinkFault::Kind::CloseBadly ? Format(" (code {0})", fault.CloseCode)
                     : fault.What == LinkFault::Kind::Flood
                         ? Format(" ({0} copies{1}{2})", fault.Copies, fault.Pours.empty() ? "" : " of " + fault.Pours,
                                  fault.CopiesASecond ? Format(", {0} a second", *fault.CopiesASecond) : "")
                     : fault.What == LinkFault::Kind::Refuse ? Format(" (status {0})", fault.Status)
                     : fault.What == LinkFault::Kind::Junk   ? Format(" ({0} frames a second)", fault.JunkASecond)
                     : fault.What == LinkFault::Kind::Handovers
                         ? Format(" ({0} hand-overs of sub-builds that no model holds)", fault.Copies)
                         : ""));
    if (fault.What == LinkFault::Kind::Junk) _junking[link.Id] = {.ASecond = fault.JunkASecond};
    const bool lasts = fault.What == LinkFault::Kind::Stall || fault.What == LinkFault::Kind::Slow;
    // Without a length no end is noted, and the stall or delay stays until Release is called for
    // the device.
    if (lasts && fault.Lasts > Seconds::zero()) _releases[link.InstallId] = Time::UnscaledNow() + fault.Lasts.count();
    if (fault.What == LinkFault::Kind::Slow) _delays[link.InstallId] = fault.Delay;
    if (fault.What == LinkFault::Kind::Stall) connection->SetStalled(true);
    const bool endsLink = fault.What == LinkFault::Kind::Cut || fault.What == LinkFault::Kind::CloseBadly;
    if (endsLink && fault.Lasts > Seconds::zero()) {
        // Written under the mutex before the link is ended, so that a device that reconnects at
        // once is already turned away.
        const std::scoped_lock lock(_keptAway->Mutex);
        _keptAway->Until[link.InstallId] = std::chrono::steady_clock::now() +
                                           std::chrono::duration_cast<std::chrono::steady_clock::duration>(fault.Lasts);
    }
    // Last: the link may end inside the cut, and the device's record with it.
    if (fault.What == LinkFault::Kind::Cut) connection->Cut();
    if (fault.What == LinkFault::Kind::CloseBadly) connection->CloseAgainstProtocol(fault.CloseCode);
}

void CoBuildingServer::StrikeInTime() {
    const double now = Time::UnscaledNow();
    for (auto fault = _faults.begin(); fault != _faults.end();) {
        Link* link = nullptr;
        for (auto& [id, each] : _links) {
            if (fault->After && IsFor(*fault, each)) link = &each;
        }
        const double* firstStep = link ? Engine::Find(_firstSteps, link->InstallId) : nullptr;
        // While the builder has no link here or has not been sent a step, the fault keeps waiting.
        if (!firstStep || now < *firstStep + fault->After->count()) {
            ++fault;
            continue;
        }
        const LinkFault struck = *fault;
        fault = _faults.erase(fault);
        Befall(*link, struck, Format("{0} s into its build", Numbers::ToString(struck.After->count())));
    }
    for (auto release = _releases.begin(); release != _releases.end();) {
        if (release->second > now) {
            ++release;
            continue;
        }
        const std::string installId = release->first;
        // Erased here first. Release erases the same key, and would otherwise remove the entry
        // that this loop stands on. The id is copied for the same reason.
        release = _releases.erase(release);
        Release(installId);
    }
}

bool CoBuildingServer::KeptAway::IsAway(const std::string& installId) {
    std::unique_lock lock(Mutex);
    if (const auto unanswered = Unanswered.find(installId); unanswered != Unanswered.end()) {
        const Seconds silence = unanswered->second;
        // An unanswered handshake is used up by the first try; the next one is judged by `Until`
        // alone.
        Unanswered.erase(unanswered);
        // Let go before the sleep: Inject and Befall take the same mutex and would have to wait
        // out the whole silence.
        lock.unlock();
        std::this_thread::sleep_for(silence);
        return true;
    }
    const auto until = Until.find(installId);
    return until != Until.end() && std::chrono::steady_clock::now() < until->second;
}

// A fault without a builder goes by install id, and one for ANYONE fits each link. Otherwise the
// builder's name is looked up now, so a fault can be set before that builder has joined; until
// then it fits nobody.
bool CoBuildingServer::IsFor(const LinkFault& fault, const Link& link) const {
    if (fault.Builder.empty()) return link.InstallId == fault.InstallId;
    if (fault.Builder == LinkFault::ANYONE) return true;
    const std::string device = InstallIdOf(fault.Builder);
    return !device.empty() && link.InstallId == device;
}

std::string CoBuildingServer::InstallIdOf(std::string_view builderId) const {
    for (const auto& [id, session] : _sessions) {
        for (const auto& builder : session->Record()->Builders()) {
            if (builder->Id == builderId) return builder->InstallId;
        }
    }
    return "";
}

void CoBuildingServer::Inject(LinkFault fault) {
    // A stalled handshake happens before there is a link to strike, so it is left for IsAway, by
    // install id, and does not join the waiting faults.
    if (fault.At == LinkFault::HANDSHAKE && fault.What == LinkFault::Kind::Stall) {
        const std::scoped_lock lock(_keptAway->Mutex);
        _keptAway->Unanswered[fault.InstallId] = fault.Lasts;
        return;
    }
    _faults.push_back(std::move(fault));
}

// Ends a stall or delay and sends at once what was held, in order, with reordered messages last.
// If the device has no connection, the held messages stay queued.
void CoBuildingServer::Release(const std::string& installId) {
    _delays.erase(installId);
    _releases.erase(installId);
    if (Link* link = LinkOfInstall(installId)) {
        if (const auto connection = _sockets->Connection(link->Id)) {
            connection->SetStalled(false);
            for (Held& held : std::exchange(_held[installId], {})) connection->Send(std::move(held.Text));
            for (std::string& late : std::exchange(_overtaken[installId], {})) connection->Send(std::move(late));
        }
    }
}

// The last match in `_links` wins, seated or not. Send chooses differently and prefers a link with
// a builder.
CoBuildingServer::Link* CoBuildingServer::LinkOfInstall(const std::string& installId) {
    Link* found = nullptr;
    for (auto& [id, link] : _links) {
        if (link.InstallId == installId) found = &link;
    }
    return found;
}

void CoBuildingServer::Restart() {
    Log::Info("The server forgets every party and cuts every link, as if it were started again.");
    std::vector<Ref<WebSocketConnection>> open;
    for (const auto& [id, link] : _links) {
        // Gathered first, because cutting a link runs OnEnded, which erases from the map this loop
        // walks through.
        if (Ref<WebSocketConnection> connection = _sockets->Connection(id)) open.push_back(std::move(connection));
    }
    // Nothing of a party is left to tell of the links that end.
    _links.clear();
    // Faults that have not struck yet, delays and ledgers are kept; only parties and undelivered
    // messages are lost.
    _held.clear();
    _overtaken.clear();
    _keptForAbsent.clear();
    _sessions.clear();
    {
        const std::scoped_lock lock(_restMutex);
        _restSessions.clear();
    }
    // With the records already gone, OnEnded returns early for each of these and tells nobody of a
    // builder leaving.
    for (const Ref<WebSocketConnection>& connection : open) connection->Cut();
}

Ref<WebSocketConnection> CoBuildingServer::LinkOf(const std::string& installId) const {
    for (auto entry = _links.rbegin(); entry != _links.rend(); ++entry) {
        if (entry->second.InstallId == installId) return _sockets->Connection(entry->first);
    }
    return nullptr;
}

const Session* CoBuildingServer::SessionOf(const std::string& installId) const {
    for (const auto& [id, session] : _sessions) {
        // The pointer belongs to the session and is good only as long as the party runs.
        if (session->BuilderOf(installId)) return session->Record().get();
    }
    return nullptr;
}

std::string CoBuildingServer::StepOf(const std::string& installId) const {
    for (const auto& [id, link] : _links) {
        const auto session = _sessions.find(link.SessionId);
        // Asks for a seated link, so a device that is away or has been replaced on an older link
        // gives no step from it; with no such link the answer is empty.
        if (link.InstallId == installId && link.Who && session != _sessions.end())
            return session->second->StepOf(*link.Who);
    }
    return "";
}

PartySession* CoBuildingServer::Find(const std::string& sessionId) {
    const auto found = _sessions.find(sessionId);
    return found == _sessions.end() ? nullptr : found->second.get();
}

// Answers a GET-like path with JSON, or with nothing if the path, session or product is unknown.
std::optional<Answer> CoBuildingServer::AnswerRest(std::string_view path) const {
    if (path == API + "/Configuration") {
        // The number before the first dot, so "2.1" gives 2. It must be a number, or stoi throws.
        const std::string major = Strings::Split(_options.ProtocolVersion, '.').front();
        const JsonValue protocol = JsonValue::Object({{"currentProtocol", JsonValue::Object({
                                                                              {"majorVersion", std::stoi(major)},
                                                                              {"version", _options.ProtocolVersion},
                                                                              {"webSocketUri", WebSocketUrl()},
                                                                          })}});
        return Answer{protocol.ToString(), "application/json"};
    }
    if (path.starts_with(API + "/Sessions/")) {
        const std::scoped_lock lock(_restMutex);
        // The 10 is the length of "/Sessions/", so the rest of the path is the session id. The
        // record is copied into the answer while the lock is held.
        if (const std::string* record = Engine::Find(_restSessions, std::string(path.substr(API.size() + 10))))
            return Answer{*record, "application/json"};
        return std::nullopt;
    }
    if (path.starts_with(API + "/BuildingInstructions/metadata/")) {
        // Likewise 31 is the length of "/BuildingInstructions/metadata/", which leaves the product
        // number.
        const auto product = _plans->Find(std::string(path.substr(API.size() + 31)));
        if (!product) return std::nullopt;
        JsonValue subModels = JsonValue::Array();
        for (const SubModelPlan& subModel : product->SubModels) {
            subModels.Add(JsonValue::Object({{"id", subModel.Id},
                                             {"revision", subModel.Revision},
                                             {"maxBuilders", _options.MaxBuilders},
                                             {"minSubBuildSize", 1},
                                             {"recommendedBuilders", 3}}));
        }
        const JsonValue metadata = JsonValue::Object(
            {{"productNumber", product->Number}, {"supported", true}, {"subModels", std::move(subModels)}});
        return Answer{metadata.ToString(), "application/json"};
    }
    return std::nullopt;
}

} // namespace QudaPlatform::Samples
