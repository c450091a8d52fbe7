#pragma once

#include "co-building/protocol/WebSocketAction.h"
#include "co-building/protocol/WebSocketMessageBroadcast.h"
#include "engine/async/Time.h"
#include "engine/core/Collections.h"
#include "samples/co-building/ProductPlans.h"

namespace QudaPlatform::Samples {

/// A message for one device.
struct Outgoing {
    std::string InstallId;
    std::string Type;
    std::string Text;
};

/// One thing that a party's server did with a step, in the order in which it happened: what a test reads back to see
/// that no step was lost or given twice.
struct StepRecord {
    enum class Kind {
        /// The builder was sent the step, the first time or again.
        Given,
        /// The builder reported the step that it was given.
        Completed,
        /// The step was counted as built by a report that skipped the rest of a multi-build.
        Skipped,
        /// The builder reported a step that it was not given, and was refused.
        Refused,
        /// The builder left: the step in hand goes back, and its sub-build is built on from there.
        Dropped,
        /// The party begins the sub-model afresh: after a reset, a change of sub-model, and at the start.
        Restarted,
        /// The last sub-build was finished.
        Whole,
    };

    Kind What = Kind::Given;
    /// Empty for the party's own records.
    std::string BuilderId;
    /// The sub-build's place in the sub-model's order of sub-builds, and the step's in its sub-build; -1 for none.
    int SubBuild = -1;
    int Step = -1;
    /// As the device knows the step; for `Restarted`, the sub-model's id.
    std::string Id;
    int MultiBuildIndex = -1;
};

/// One party's session on the sample server: its builders, each with its own step and history, the sub-builds that
/// are done and by whom, the hand-overs under way and the party code. What it has to say goes into `Outbox`.
class PartySession {
public:
    /// How long the seat of a builder who left is kept, as a child who closed the app comes back: its builder, its
    /// avatar, its place among the builders, and the sub-build that it had begun while nobody else has taken it.
    static constexpr Engine::Seconds SEAT_KEPT_FOR = std::chrono::minutes(5);

    PartySession(std::string id, std::shared_ptr<const ProductPlan> product, const SubModelPlan& subModel,
                 int maxBuilders, std::string protocolVersion, Engine::Seconds seatKeptFor = SEAT_KEPT_FOR);
    ~PartySession();

    const std::shared_ptr<CoBuilding::Session>& Record() const { return _session; }
    const std::string& Id() const { return _session->Id; }
    /// Whether the device may come in: a place is free, or its own seat is kept for it.
    bool HasRoomFor(const std::string& installId);
    bool IsEmpty() const { return _session->Builders().empty(); }

    CoBuilding::Pincode Code;
    std::vector<Outgoing> Outbox;
    /// What it did with steps since the server last took them.
    std::vector<StepRecord> Ledger;

    /// Null for a device that is not in the session.
    std::shared_ptr<CoBuilding::Builder> BuilderOf(std::string_view installId) const;
    /// The device's builder: back in its seat while that is kept, and else a new one, with the next builder id (or
    /// the one that it had), a free place and a free avatar. The caller checks `HasRoomFor`.
    std::shared_ptr<CoBuilding::Builder> Admit(const std::string& installId);
    /// The device's link came or went; the builder keeps its place and its step either way.
    void SetConnected(const CoBuilding::Builder& builder, bool isConnected);
    /// The builder leaves the party, and the others hear of it. Its seat is kept for a while; the sub-build that it
    /// had begun goes on from the first step not done, with whoever takes it up.
    void Remove(const CoBuilding::Builder& builder);

    /// Answers one action of a builder of the session, other than joining and leaving.
    void Handle(const CoBuilding::Builder& from, const CoBuilding::WebSocketAction& action);

    /// The id of the step that the server holds for the builder, or empty while it has none.
    std::string StepOf(const CoBuilding::Builder& builder) const;

    /// What the REST route gives for the session.
    std::string RestRecord() const;

    void SendTo(const CoBuilding::Builder& builder, std::string_view type, std::string text);
    /// To every builder but `except`.
    void Broadcast(std::string_view type, const std::string& text, const CoBuilding::Builder* except = nullptr);
    std::string SessionMessage(std::string_view type, std::shared_ptr<CoBuilding::Builder> about = nullptr) const;
    void Refuse(const CoBuilding::Builder& builder, std::string message);

private:
    template <class Payload>
    std::string Write(std::string_view type, std::shared_ptr<Payload> payload) const;

    struct Member;
    struct Handover {
        std::string SubBuildId;
        std::shared_ptr<CoBuilding::Builder> From;
        std::shared_ptr<CoBuilding::Builder> To;
    };

    Member* MemberOf(const CoBuilding::Builder& builder);
    bool IsHost(const CoBuilding::Builder& builder) const { return _session->IsHost(builder); }
    void Restart(const SubModelPlan& subModel);
    /// The sub-build's place in the sub-model's order.
    int PlaceOf(const CoreSubBuildInfo* subBuild) const;
    void Note(StepRecord::Kind what, const Member& member, const CoreSubBuildInfo* subBuild = nullptr,
              std::size_t step = 0);

    /// Sends the builder its step, a new one when it has none, or says that there is none unless told not to.
    void GiveStep(Member& member, bool sayWhenNone = true);
    void SendStep(Member& member);
    /// Whether a step of the sub-build mounts one that this builder finished.
    bool MountsOwnWork(const Member& member, const CoreSubBuildInfo& subBuild) const;
    CoreSubBuildInfo* ChooseSubBuild(const Member& member, CoBuilding::SubBuildList taken) const;
    /// The sub-build for the builder, and of a multi-build its first free copy; null when none is free.
    CoreSubBuildInfo* NextSubBuildFor(const Member& member) const;
    /// Where the sub-build goes on: after the steps that a builder who left had built, or at its start.
    std::size_t TakeUp(CoreSubBuildInfo* subBuild);
    void CompleteStep(Member& member, const std::string& stepId, bool wholeMultiBuild);
    void Finish(Member& member, CoreSubBuildInfo* subBuild);
    void WakeWaiting();
    void UpdateProgress();
    CoBuilding::SubbuildData HandOver(const Member& receiver, const CoreBiStep& step, CoreSubBuildInfo* subBuild,
                                      int count);

    void ChooseAvatar(Member& member, int index);
    int NextAvatar(int current);
    void SendHistory(const CoBuilding::Builder& to, const CoBuilding::WebSocketAction& action);
    void SendCompletedSubBuilds(const CoBuilding::Builder& to);

    std::shared_ptr<CoBuilding::Session> _session;
    std::shared_ptr<const ProductPlan> _product;
    std::string _protocolVersion;
    const SubModelPlan* _subModel = nullptr;
    CoBuilding::SubBuildList _unfinished;
    CoBuilding::SubBuildList _finished;
    /// Who finished each sub-build, and when.
    std::map<const CoreSubBuildInfo*, std::pair<std::shared_ptr<CoBuilding::Builder>, std::string>> _finishers;
    std::vector<int> _openedBags;
    std::vector<std::unique_ptr<Member>> _members;
    std::vector<Handover> _handovers;
    struct Departed {
        std::string Id;
        std::vector<CoBuilding::HistoricalBuildStep> History;
        /// While the seat is kept: the builder's place, its avatar and the sub-build that it had begun, if any.
        bool IsSeatKept = false;
        double LeftAt = 0;
        int BuilderIndex = -1;
        int AvatarIndex = -1;
        CoreSubBuildInfo* SubBuild = nullptr;
    };
    /// Gives back the places and avatars of seats kept for longer than `_seatKeptFor`.
    void ReleaseOldSeats();
    int FreeBuilderIndex() const;

    /// Builders who left, by install id.
    std::map<std::string, Departed> _departed;
    Engine::Seconds _seatKeptFor;
    /// The first step not done of each sub-build that a builder left unfinished.
    std::map<const CoreSubBuildInfo*, std::size_t> _resumeAt;
    std::vector<int> _freeAvatars;
    int _nextBuilder = 1;
    int _totalSubBuilds = 0;
};

} // namespace QudaPlatform::Samples
