#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

namespace QudaPlatform::CoBuilding {

using namespace Engine;

class VarnelEndpoints;
using IVarnelEndpoints = VarnelEndpoints;

class IWebSocketCommunication;

/// Notices that the server has stopped answering, and then asks whether its REST endpoint can be reached at all. Before
/// the device is in a session it waits for the answer to its hosting or joining only so long: a server that never
/// sends one would leave the builder waiting for ever, whatever the network says.
class WebSocketConnectionMonitor final : public Object, public virtual IDisposable {
public:
    /// How long the reachability probe may take, in seconds.
    static constexpr float PROBE_TIMEOUT = 5;
    /// Probes that reach the server while what the device asked before each goes unanswered, after which the link
    /// counts as lost: the server is there, but does not hear or answer this device's link.
    static constexpr int MOST_PROBES_WITHOUT_ANSWER = 3;

    WebSocketConnectionMonitor(float responseTimerInterval, Handle<IWebSocketCommunication> communication,
                               Handle<IVarnelEndpoints> endpoints)
        : _responseTimerInterval(responseTimerInterval),
          _responseTimer(responseTimerInterval),
          _communication(std::move(communication)),
          _endpoints(std::move(endpoints)) {}

    /// `awaitsAnswer` is false for what the server answers nothing, as a keepalive.
    void MessageSent(bool awaitsAnswer = true);
    /// True for the first message after the server was found out of reach while the link stayed open: the server is
    /// heard again on the link that was told lost, which was not lost after all.
    bool MessageReceived();
    /// The host or join action went out; `JoinAnswered` ends the wait for its answer.
    void JoinSent();
    void JoinAnswered() { _joinSentAt.reset(); }
    /// The server refused while the join waited: the join ends at once as an unanswered one does, and `onFailure`
    /// hears "connection-error". Nothing happens when no join waits.
    void JoinRefused(const Action<std::string>& onFailure);
    /// The server's answer to the join waiting came in a form that cannot be taken: the join ends at once, without
    /// waiting for an answer that has come, `onFailure` hears "message-parsing-error", and the link is let go. Nothing
    /// happens when no join waits.
    void JoinAnswerUnreadable(const Action<std::string>& onFailure);
    /// Once a frame. Starts a probe when a sent frame has waited too long; `onFailure` hears "connection-error". A join
    /// that stays unanswered for `Limits::CO_BUILDING_JOIN_TIMEOUT` is reported so too, and its link disconnected.
    /// Frames that had come when a wait ran out may hold its answer: the wait ends once the connection has read them,
    /// and those that come after cannot put it off, however fast they come. Nor can frames that are slow to read: what
    /// a frame awaits has one interval in all for what had come to be read.
    void Tick(const Action<std::string>& onFailure) {
        // An idle link, the usual frame, is told apart here without a call.
        if (_joinSentAt || (_enabled && _unansweredMessages > 0)) Watch(onFailure);
    }
    /// Calls `onFailure` when the server cannot be reached and nothing came on the link while it was asked, or when it
    /// has now answered `MOST_PROBES_WITHOUT_ANSWER` probes while a frame that awaits an answer, sent before each,
    /// stayed unanswered; then the link is let go. Not at all once disposed, nor once reset: what it found out is
    /// about a link that is no more. An answer settles every frame sent before the probe began that awaits none.
    Task<> CheckConnection(Action<std::string> onFailure);
    /// Starts afresh for a new link, and lets a probe of the last one go.
    void Reset();
    void SetEnable(bool enabled) { _enabled = enabled; }
    /// Abandons a probe under way.
    void Dispose() override { _lifetime.Cancel(); }

    int UnansweredMessages() const { return _unansweredMessages; }

private:
    void Watch(const Action<std::string>& onFailure);
    /// Counts the frame's time off the wait for an answer; true once it has run out and no probe is under way.
    bool IsProbeDue();
    /// Whether the frames that had come when the wait ran out have been read, or have had their time.
    bool HasReadWhatCame();
    /// Forgets what awaits an answer, and the probes that it has had.
    void ForgetUnanswered();
    /// What a frame that awaits an answer has had since it went: any message received settles all of it.
    struct AwaitedAnswer {
        /// The count of frames sent when the oldest frame that awaits an answer went.
        std::optional<int> Since;
        int ProbesWithoutAnswer = 0;
        /// Once a wait has run out while frames waited to be read: the count of frames read by which they all are.
        std::optional<std::uint64_t> ReadUntil;
        /// How long its waits have waited for frames to be read, on the frame clock.
        float ReadingWaited = 0;
    };
    Task<> Probe(Action<std::string> onFailure);
    void EndJoin(const Action<std::string>& onFailure);
    /// Reports the link as lost, and lets it go.
    void GiveUpLink(const Action<std::string>& onFailure);

    float _responseTimerInterval;
    float _responseTimer;
    int _unansweredMessages = 0;
    /// Every frame sent, so that a probe can tell what went out while it waited.
    int _sentFrames = 0;
    /// Every message received, so that a probe can tell whether the link was heard while it waited.
    int _receivedMessages = 0;
    /// The server was found out of reach while the link stayed open, and no message has come on it since.
    bool _isToldOutOfReach = false;
    AwaitedAnswer _awaited;
    /// When the join went out, in unscaled time, as the request time-outs count.
    std::optional<double> _joinSentAt;
    bool _checkingConnection = false;
    bool _enabled = true;
    Handle<IWebSocketCommunication> _communication;
    Handle<IVarnelEndpoints> _endpoints;
    CancellationTokenSource _lifetime;
    /// Renewed by each reset, which ends a probe of the link before.
    CancellationTokenSource _link;
};

} // namespace QudaPlatform::CoBuilding
