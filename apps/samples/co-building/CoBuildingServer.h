#pragma once

#include "co-building/protocol/Pincode.h"
#include "co-building/protocol/Session.h"
#include "co-building/protocol/WebSocketAction.h"
#include "engine/async/FrameLoop.h"
#include "engine/net/WebSocketServer.h"
#include "samples/co-building/HostileFrames.h"
#include "samples/co-building/PartySession.h"
#include "samples/co-building/ProductPlans.h"
#include "samples/service/Routes.h"

#include <deque>

namespace QudaPlatform::Samples {

struct CoBuildingServerOptions {
    /// 0 takes any free port.
    int Port = 0;
    int MaxBuilders = 8;
    /// How long a party code is good for. One that has run out still lets others in until a device asks for the code
    /// again and is given a new one: a friend may type the code long after the host's screen has moved on from it.
    Engine::Seconds PartyCodeLifetime = std::chrono::minutes(5);
    /// How long the seat of a builder who left is kept for it.
    Engine::Seconds SeatKeptFor = PartySession::SEAT_KEPT_FOR;
    /// What the server reports of itself; the library's own protocol by default.
    std::string ProtocolVersion = "5.0.0";
};

/// What one party did with its steps.
struct PartyLedger {
    std::string SessionId;
    std::string ProductNumber;
    std::vector<StepRecord> Records;
};

/// What befalls one device's link, for tests that lose, slow or confuse a device on purpose. It strikes once, when a
/// message of the type `At` is about to go out to the device or an action of that name has come in from it; without
/// `At`, at the next of either; with `After`, at a moment of the build, whatever passes then. The last two kinds strike
/// at messages only.
struct LinkFault {
    enum class Kind {
        /// The link drops without a close frame, and the message with it.
        Cut,
        /// The link hangs, reading and writing nothing, until `Release`.
        Stall,
        /// From then on every message to the device waits `Delay` first, until `Release`.
        Slow,
        /// The message goes out garbled as `Harm` says, and then as it was, so that a device that shrugs the bad frame
        /// off goes on as before. An oversized frame ends the device's link, and the message is lost with it.
        Garble,
        /// The message waits, and goes out after the next one to the device (or at `Release`).
        Reorder,
        /// The message goes out garbled as `Harm` says, in its place.
        Replace,
        /// In place of the message, the link ends with a close frame of `CloseCode`, which the protocol may forbid,
        /// and the server then holds it open without a word, as a broken server does.
        CloseBadly,
        /// The message goes out `Copies` times more, one after the other, as a server caught in a loop sends it; with
        /// `VariesCopies`, each copy names a sub-build or step of its own. With `Pours`, the copies are of the device's
        /// latest message of that type, and go out just ahead of the message. With `CopiesASecond`, they go out
        /// steadily
        /// from the message on instead, that many a second beside the device's other messages, each a copy of the
        /// latest of its type as it stands then.
        Flood,
        /// In place of the action, the server answers with a failed response of `Status`, as a server that is starting
        /// or busy does, and does nothing else with it. It strikes at actions only.
        Refuse,
        /// From then on the link relays nothing either way, as a proxy that has lost its way: what the device sends
        /// goes unheard and nothing of its party reaches it. In its place it is sent `JunkASecond` frames a second that
        /// no message reads as (`JunkFrame`), until the link ends.
        Junk,
        /// The device's next step that hands it a sub-build goes out with `Copies` hand-overs more ahead of its own,
        /// each of a sub-build of its own that no model holds, from the same giver, as a server that has lost track
        /// of its model sends them. It strikes at that step only.
        Handovers,
    };

    /// `At` this, a stall holds the device's next handshake unanswered for `Lasts` and then refuses it, as a server
    /// that has stopped answering does; meanwhile the server's sockets say nothing to anybody.
    static constexpr std::string_view HANDSHAKE = "handshake";

    std::string InstallId;
    std::string At;
    Kind What = Kind::Cut;
    Engine::Seconds Delay{};
    FrameHarm Harm = FrameHarm::Damage;
    std::uint16_t CloseCode = 1005;
    std::size_t Copies = 5000;
    bool VariesCopies = false;
    std::string Pours;
    /// A steady flood's rate, or none for copies that go out at once.
    std::optional<double> CopiesASecond;
    /// The status of a refusal.
    int Status = 503;
    /// How many frames of junk the link sends a second.
    double JunkASecond = 200;
    /// In place of `InstallId`: the device of the builder that its party knows by this id, such as "builder-2", once
    /// it has been in the party; also on a new link before it rejoins. `ANYONE` is the link of whichever device comes
    /// first, also one that is in no party yet, as a device that hosts.
    std::string Builder;
    static constexpr std::string_view ANYONE = "anyone";
    /// Strikes this long after the device was first given a step.
    std::optional<Engine::Seconds> After;
    /// A stall or a slow link ends by itself this long after it began, and a device that was cut off or closed badly
    /// is turned away this long when it tries to come back, as a network that is gone for a while; zero leaves a stall
    /// or a slow link to `Release`.
    Engine::Seconds Lasts{};

    /// Reads "KIND:BUILDER:WHEN[:SECONDS]", as a command line gives it: cut, stall or slow; the builder's id; a message
    /// or action type, or "+S" for S seconds after the builder's first step; how long a cut device is kept away or a
    /// stall lasts, or how late each message of a slow link comes. "refuse:BUILDER:ACTION:STATUS" refuses the
    /// builder's next action of that name with that status; "junk:BUILDER:WHEN[:FRAMES-A-SECOND]" turns the link to
    /// junk; "flood:BUILDER:MESSAGE[@WHEN]:COPIES[:COPIES-A-SECOND]" sends that many copies of the builder's latest
    /// message of that type just ahead of its next message of the type WHEN, or after its next of that type, or with a
    /// rate steadily from then on; "replace:BUILDER:MESSAGE:HARM" sends the builder's next message of that type harmed
    /// so in its place, the harm named as `HarmNamed` reads it; "handovers:BUILDER:COUNT" hands the builder that many
    /// sub-builds that no model holds with its next step that hands it one. Throws `ArgumentException` on anything
    /// else.
    static LinkFault Read(std::string_view text);
};

/// The sample co-building server: parties of two to eight devices build one sub-model together over WebSocket, each
/// builder with its own steps, and the server is the authority for who builds what. Its events run on the frame loop.
class CoBuildingServer final : public Engine::Object {
public:
    static constexpr std::string_view PATH = CO_BUILDING_PATH;
    /// The install id of the device, which is how the server knows a builder again when it comes back.
    static constexpr std::string_view INSTALL_ID_HEADER = "x-tavo-sembra-installid";

    CoBuildingServer(std::shared_ptr<ProductPlans> plans, CoBuildingServerOptions options);
    ~CoBuildingServer() override;

    void Construct() override;

    /// Such as "ws://127.0.0.1:8314/co-building".
    std::string WebSocketUrl() const;
    int Port() const { return _sockets->Port(); }

    /// The REST answers: the protocol version at "/api/v1/Configuration", a session at "/api/v1/Sessions/ID" and a
    /// product's co-building metadata at "/api/v1/BuildingInstructions/metadata/NUMBER". Any thread may ask.
    std::optional<Answer> AnswerRest(std::string_view path) const;

    void Inject(LinkFault fault);
    /// How many injected faults have not struck yet.
    std::size_t WaitingFaults() const { return _faults.size(); }
    /// Ends a stall or a slow link of the device; what waited then goes out, and a message held back to come late.
    void Release(const std::string& installId);
    /// Forgets every party and cuts every link without a close frame, as a server that is stopped and started again on
    /// its port does: a device that comes back is told that its session does not exist.
    void Restart();
    /// The device's open link, or null.
    Engine::Ref<Engine::WebSocketConnection> LinkOf(const std::string& installId) const;
    /// The id of the step that the server holds for the builder of the device's open link, or empty.
    std::string StepOf(const std::string& installId) const;
    /// The session that the device is in, or null.
    const CoBuilding::Session* SessionOf(const std::string& installId) const;
    /// What every party did with its steps, in the order in which the parties began; also of parties that have ended.
    const std::vector<PartyLedger>& Ledgers() const { return _ledgers; }
    /// How many frames the devices' open links have brought, of every kind.
    std::size_t FramesReceived() const { return _framesReceived; }
    /// How many links are open at the server's end: one that a device has closed goes once the server's thread has
    /// seen the close.
    std::size_t OpenLinks() const { return _links.size(); }

private:
    struct Link;
    struct Held {
        double Due = 0;
        std::string Text;
    };

    void OnOpened(Engine::WebSocketConnection& connection);
    void OnFrame(int linkId, const std::string& text);
    void OnEnded(int linkId);
    void Handle(Link& link, const CoBuilding::WebSocketAction& action);
    void Host(Link& link, const CoBuilding::ActionHostSessionData& data);
    void JoinWithCode(Link& link, const CoBuilding::ActionJoinSessionWithPinData& data);
    void Rejoin(Link& link, const CoBuilding::ActionJoinSessionData& data);
    /// Puts the link's device into the session, back in its old place when it has one.
    void Enter(Link& link, PartySession& session);
    void Leave(Link& link);
    void Delete(PartySession& session);
    void Forget(std::string sessionId);
    /// Sends what the session has to say, and brings its REST record up to date.
    void Flush(PartySession& session);
    CoBuilding::Pincode NewCode(const PartySession& session) const;
    void Send(const std::string& installId, const std::string& type, std::string text);
    /// Sends at once, or after the delay of a slow link.
    void Post(const std::string& installId, Engine::WebSocketConnection& connection, std::string text);
    /// Sends what a slow link held back once it is due.
    void Deliver();
    /// The fault that struck the link at the message or the action, having done what it does to the link itself.
    std::optional<LinkFault> Strike(Link& link, const std::string& at, bool isMessage, std::string_view text = {});
    /// Does to the link what the fault does to it.
    void Befall(const Link& link, const LinkFault& fault, const std::string& at);
    /// Strikes the faults whose moment has come, and ends the stalls and slow links whose time is up.
    void StrikeInTime();
    bool IsFor(const LinkFault& fault, const Link& link) const;
    /// The device of the builder of that id in a party, or empty while none has it.
    std::string InstallIdOf(std::string_view builderId) const;
    Link* LinkOfInstall(const std::string& installId);
    PartySession* Find(const std::string& sessionId);

    std::shared_ptr<ProductPlans> _plans;
    CoBuildingServerOptions _options;
    Engine::Ref<Engine::WebSocketServer> _sockets;
    std::map<int, Link> _links;
    std::map<std::string, std::unique_ptr<PartySession>> _sessions;
    std::vector<LinkFault> _faults;
    std::map<std::string, std::deque<Held>> _held;
    std::map<std::string, Engine::Seconds> _delays;
    /// The links that send only junk, by id.
    struct Junking {
        double ASecond = 0;
        /// Frames due and not yet sent, and the frames sent so far.
        double Owed = 0;
        std::size_t Sent = 0;
    };
    std::map<int, Junking> _junking;
    /// The steady floods under way, by install id: copies of the latest message of a type, so many a second.
    struct Pouring {
        std::string Type;
        double ASecond = 0;
        std::size_t Left = 0;
        double Owed = 0;
    };
    std::map<std::string, Pouring> _pouring;
    /// When each device was first given a step, and when its stall or slow link ends by itself, by install id.
    std::map<std::string, double> _firstSteps;
    std::map<std::string, double> _releases;
    /// Messages that wait for the next one to the device, by install id.
    std::map<std::string, std::vector<std::string>> _overtaken;
    /// Acknowledgements for devices that are away, by install id.
    std::map<std::string, std::vector<std::string>> _keptForAbsent;
    /// The latest message of each type that went out to each device, by install id, for a flood to copy.
    std::map<std::string, std::map<std::string, std::string, std::less<>>> _latestSent;
    std::optional<Engine::FrameHook> _delivery;
    /// The devices that a cut keeps away, until when; the sockets' thread asks it at each handshake.
    struct KeptAway {
        std::mutex Mutex;
        std::map<std::string, std::chrono::steady_clock::time_point> Until;
        /// The devices whose next handshake goes unanswered, for how long.
        std::map<std::string, Engine::Seconds> Unanswered;
        /// Blocks through a handshake that goes unanswered.
        bool IsAway(const std::string& installId);
    };
    std::shared_ptr<KeptAway> _keptAway = std::make_shared<KeptAway>();
    std::vector<PartyLedger> _ledgers;
    std::size_t _framesReceived = 0;

    /// What the REST routes give, kept apart for their threads.
    mutable std::mutex _restMutex;
    std::map<std::string, std::string> _restSessions;
};

} // namespace QudaPlatform::Samples
