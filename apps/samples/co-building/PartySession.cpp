#include "samples/co-building/PartySession.h"

#include "co-building/protocol/ProtocolJson.h"
#include "engine/core/Collections.h"
#include "engine/json/JsonValue.h"
#include "engine/text/DateTime.h"

namespace QudaPlatform::Samples {

using namespace CoBuilding;
using namespace Engine;
using Message = WebSocketMessageBroadcast;
namespace Scheduling = SubBuildScheduling;

/// A builder of the session and where it stands.
struct PartySession::Member {
    std::shared_ptr<Builder> Who;
    /// What it is building; null while it has nothing.
    CoreSubBuildInfo* SubBuild = nullptr;
    std::size_t Step = 0;
    /// It was told that there is nothing for it, and gets a step as soon as there is.
    bool IsWaiting = false;
    /// The step last given, sent again when the device asks once more.
    std::shared_ptr<CoBuilding::BuildStep> Current;
    /// Oldest first.
    std::vector<HistoricalBuildStep> History;
};

namespace {

std::string Now() { return DateTime::UtcNow().ToString(); }

} // namespace

PartySession::PartySession(std::string id, std::shared_ptr<const ProductPlan> product, const SubModelPlan& subModel,
                           int maxBuilders, std::string protocolVersion, Seconds seatKeptFor)
    : _session(std::make_shared<Session>()),
      _product(std::move(product)),
      _protocolVersion(std::move(protocolVersion)),
      _seatKeptFor(seatKeptFor) {
    _session->Id = std::move(id);
    _session->ProductNumber = _product->Number;
    _session->MaxBuilders = maxBuilders;
    auto configuration = std::make_shared<Connection::Configuration>();
    configuration->ExpandMultiBuildEnabled = true;
    _session->SetConfiguration(std::move(configuration));
    for (int avatar = 0; avatar < Builder::MaxNumberOfAvatars; ++avatar) _freeAvatars.push_back(avatar);
    Restart(subModel);
}

PartySession::~PartySession() = default;

void PartySession::Restart(const SubModelPlan& subModel) {
    _subModel = &subModel;
    _session->SubModelId = subModel.Id;
    _session->Revision = subModel.Revision;
    _session->State = SessionStates::Lobby;
    _session->AnyCompletedSubBuilds = false;
    _unfinished = subModel.Order.SubBuilds;
    _totalSubBuilds = Count(_unfinished);
    _finished.clear();
    _finishers.clear();
    _openedBags.clear();
    _handovers.clear();
    _resumeAt.clear();
    // A kept seat keeps its builder, place and avatar, but the work of the sub-model before.
    std::erase_if(_departed, [](const auto& departed) { return !departed.second.IsSeatKept; });
    for (auto& [installId, departed] : _departed) {
        departed.History.clear();
        departed.SubBuild = nullptr;
    }
    for (const auto& member : _members) *member = Member{member->Who};
    UpdateProgress();
    Ledger.push_back({.What = StepRecord::Kind::Restarted, .Id = subModel.Id});
}

int PartySession::PlaceOf(const CoreSubBuildInfo* subBuild) const {
    const auto& order = _subModel->Order.SubBuilds;
    const auto found = std::ranges::find(order, subBuild);
    return found == order.end() ? -1 : int(found - order.begin());
}

void PartySession::Note(StepRecord::Kind what, const Member& member, const CoreSubBuildInfo* subBuild,
                        std::size_t step) {
    StepRecord record{.What = what, .BuilderId = member.Who->Id, .SubBuild = PlaceOf(subBuild)};
    if (subBuild && step < subBuild->Steps.size()) {
        record.Step = int(step);
        record.Id = subBuild->Steps[step]->Id;
        record.MultiBuildIndex = subBuild->IsMultiBuild() ? subBuild->MultibuildIndex : -1;
    }
    Ledger.push_back(std::move(record));
}

std::shared_ptr<Builder> PartySession::BuilderOf(std::string_view installId) const {
    for (const auto& builder : _session->Builders()) {
        if (builder->InstallId == installId) return builder;
    }
    return nullptr;
}

bool PartySession::HasRoomFor(const std::string& installId) {
    ReleaseOldSeats();
    const auto seat = _departed.find(installId);
    if (seat != _departed.end() && seat->second.IsSeatKept) return true;
    const auto kept = std::ranges::count_if(_departed, [](const auto& each) { return each.second.IsSeatKept; });
    return Count(_session->Builders()) + kept < _session->MaxBuilders;
}

std::shared_ptr<Builder> PartySession::Admit(const std::string& installId) {
    ReleaseOldSeats();
    auto builder = std::make_shared<Builder>();
    // A device that left comes back as the builder it was, with the steps that it built.
    const auto departed = _departed.find(installId);
    const Departed* seat = departed != _departed.end() && departed->second.IsSeatKept ? &departed->second : nullptr;
    builder->Id = departed != _departed.end() ? departed->second.Id : "builder-" + std::to_string(_nextBuilder++);
    builder->Name = "Builder";
    builder->InstallId = installId;
    builder->BuilderIndex = seat ? seat->BuilderIndex : FreeBuilderIndex();
    builder->AvatarIndex = seat ? seat->AvatarIndex : NextAvatar(-1);
    builder->BuilderState = std::string(Builder::StateConnected);
    if (_session->Builders().empty()) _session->SetHost(*builder);
    // Back in its seat, it stands where it stood among the builders; a newcomer joins the end.
    std::vector<std::shared_ptr<Builder>> builders = _session->Builders();
    const auto place = std::ranges::find_if(
        builders, [&](const auto& other) { return seat && other->BuilderIndex > seat->BuilderIndex; });
    builders.insert(place, builder);
    _session->SetBuilders(std::move(builders));
    Member& member = *_members.emplace_back(std::make_unique<Member>(Member{builder}));
    if (departed == _departed.end()) return builder;
    member.History = std::move(departed->second.History);
    // Its sub-build, unless somebody else took it up or finished it meanwhile.
    if (seat && seat->SubBuild && Contains(_unfinished, seat->SubBuild)) {
        member.SubBuild = seat->SubBuild;
        member.Step = TakeUp(seat->SubBuild);
    }
    _departed.erase(departed);
    return builder;
}

void PartySession::ReleaseOldSeats() {
    const double now = Time::UnscaledNow();
    for (auto& [installId, departed] : _departed) {
        if (!departed.IsSeatKept || now - departed.LeftAt < _seatKeptFor.count()) continue;
        departed.IsSeatKept = false;
        departed.SubBuild = nullptr;
        if (departed.AvatarIndex >= 0) _freeAvatars.push_back(departed.AvatarIndex);
    }
}

int PartySession::FreeBuilderIndex() const {
    const auto isTaken = [&](int index) {
        return std::ranges::any_of(_session->Builders(),
                                   [&](const auto& builder) { return builder->BuilderIndex == index; }) ||
               std::ranges::any_of(_departed, [&](const auto& each) {
                   return each.second.IsSeatKept && each.second.BuilderIndex == index;
               });
    };
    int index = 0;
    while (isTaken(index)) ++index;
    return index;
}

void PartySession::SetConnected(const Builder& builder, bool isConnected) {
    if (Member* member = MemberOf(builder))
        member->Who->BuilderState = std::string(isConnected ? Builder::StateConnected : Builder::StateDisconnected);
}

void PartySession::Remove(const Builder& builder) {
    Member* member = MemberOf(builder);
    if (!member) return;
    ReleaseOldSeats();
    const std::shared_ptr<Builder> who = member->Who;
    Note(StepRecord::Kind::Dropped, *member, member->SubBuild);
    // Its step goes to whoever takes the sub-build up, who is handed what it mounts afresh. What it handed over
    // itself stays handed over.
    std::erase_if(_handovers, [&](const Handover& handover) { return handover.To == who; });
    // The steps that it built stay built.
    if (member->SubBuild) _resumeAt[member->SubBuild] = member->Step;
    _departed[who->InstallId] = {.Id = who->Id,
                                 .History = std::move(member->History),
                                 .IsSeatKept = true,
                                 .LeftAt = Time::UnscaledNow(),
                                 .BuilderIndex = who->BuilderIndex,
                                 .AvatarIndex = who->AvatarIndex,
                                 .SubBuild = member->SubBuild};
    std::erase_if(_members, [&](const auto& each) { return each.get() == member; });
    _session->RemoveBuilder(*who);
    // The others hear that it left before anyone who waits is given its step.
    Broadcast(Message::MessageBuilderLeftSession, SessionMessage(Message::MessageBuilderLeftSession, who));
    WakeWaiting();
}

PartySession::Member* PartySession::MemberOf(const Builder& builder) {
    for (const auto& member : _members) {
        if (member->Who->IsSameBuilder(&builder)) return member.get();
    }
    return nullptr;
}

template <class Payload>
std::string PartySession::Write(std::string_view type, std::shared_ptr<Payload> payload) const {
    WebSocketMessage<Payload> message;
    message.ProtocolVersion = _protocolVersion;
    message.MessageType = std::string(type);
    if constexpr (std::is_base_of_v<InternalMessageData, Payload>) payload->Type = std::string(type);
    message.Message = std::move(payload);
    return ProtocolJson::Write(message);
}

std::string PartySession::SessionMessage(std::string_view type, std::shared_ptr<Builder> about) const {
    if (!about) {
        auto data = std::make_shared<SimpleSessionStateData>();
        data->Session = _session;
        return Write(type, data);
    }
    auto data = std::make_shared<SessionAndBuilderData>();
    data->Session = _session;
    data->Builder = std::move(about);
    return Write(type, data);
}

void PartySession::SendTo(const Builder& builder, std::string_view type, std::string text) {
    Outbox.push_back({builder.InstallId, std::string(type), std::move(text)});
}

void PartySession::Broadcast(std::string_view type, const std::string& text, const Builder* except) {
    for (const auto& builder : _session->Builders()) {
        if (!builder->IsSameBuilder(except)) SendTo(*builder, type, text);
    }
}

void PartySession::Refuse(const Builder& builder, std::string text) {
    auto response = std::make_shared<ResponseMessage>();
    response->Type = std::string(ResponseMessage::BadRequest);
    response->StatusCode = 400;
    response->Message = std::move(text);
    SendTo(builder, Message::MessageResponseMessage, Write(Message::MessageResponseMessage, response));
}

void PartySession::Handle(const Builder& from, const WebSocketAction& action) {
    ReleaseOldSeats();
    Member* member = MemberOf(from);
    if (!member) return;
    const std::string& name = action.Action;
    const auto hostOnly = [&] {
        if (IsHost(from)) return true;
        Refuse(from, "Only the host may " + name + ".");
        return false;
    };

    if (name == WebSocketAction::ActionKeepAlive) return;
    if (name == WebSocketAction::ActionGetPin) {
        auto data = std::make_shared<PinCodeData>();
        data->Pincode = std::make_shared<Pincode>(Code);
        return SendTo(from, Message::MessageSessionPincode, Write(Message::MessageSessionPincode, data));
    }
    if (name == WebSocketAction::ActionStartBuild) {
        if (!hostOnly()) return;
        _session->State = SessionStates::Started;
        Broadcast(Message::MessageBuildStarted, SessionMessage(Message::MessageBuildStarted));
        return WakeWaiting();
    }
    if (name == WebSocketAction::ActionChangeSubModel) {
        if (!hostOnly()) return;
        const std::string& id = static_cast<const ActionChangeSubModelData&>(*action.Data).SubModelId;
        const SubModelPlan* subModel = _product->SubModel(id);
        if (!subModel) return Refuse(from, "The product has no sub-model " + id + ".");
        Restart(*subModel);
        return Broadcast(Message::MessageSubModelChanged, SessionMessage(Message::MessageSubModelChanged));
    }
    if (name == WebSocketAction::ActionResetSession) {
        if (!hostOnly()) return;
        Restart(*_subModel);
        return Broadcast(Message::MessageSessionReset, SessionMessage(Message::MessageSessionReset));
    }
    if (name == WebSocketAction::ActionIdleBuilder) return GiveStep(*member);
    if (name == WebSocketAction::ActionCompleteStep)
        return CompleteStep(*member, static_cast<const ActionStepData&>(*action.Data).StepId, false);
    if (name == WebSocketAction::ActionCompleteMultiBuild)
        return CompleteStep(*member, static_cast<const ActionMultiBuildData&>(*action.Data).StepId, true);
    if (name == WebSocketAction::ActionAcknowledgeHandover) {
        const auto& data = static_cast<const ActionAcknowledgeHandoverData&>(*action.Data);
        // Only the receiver confirms, and only a hand-over that is under way.
        const auto handover = std::ranges::find_if(_handovers, [&](const Handover& each) {
            return each.SubBuildId == data.SubBuildId && each.To == member->Who &&
                   each.From->IsSameBuilder(data.HandoverFromBuilderId, data.HandoverFromInstallId);
        });
        if (handover == _handovers.end()) return Refuse(from, "No hand-over of " + data.SubBuildId + " to confirm.");
        auto acknowledged = std::make_shared<HandoverAcknowledgedData>();
        acknowledged->SubBuildId = data.SubBuildId;
        acknowledged->HandedoverToBuilderId = from.Id;
        acknowledged->HandedoverToInstallId = from.InstallId;
        const std::shared_ptr<Builder> sender = handover->From;
        _handovers.erase(handover);
        // A sender who has left hears nothing of it.
        if (!MemberOf(*sender)) return;
        return SendTo(*sender, Message::MessageHandoverAcknowledged,
                      Write(Message::MessageHandoverAcknowledged, acknowledged));
    }
    if (name == WebSocketAction::ActionRequestCompletedSubBuilds) return SendCompletedSubBuilds(from);
    if (name == WebSocketAction::ActionRequestBuildHistory) return SendHistory(from, action);
    if (name == WebSocketAction::ActionRequestAvatar) return ChooseAvatar(*member, -1);
    if (name == WebSocketAction::ActionChooseAvatar)
        return ChooseAvatar(*member, static_cast<const ActionChooseAvatarData&>(*action.Data).AvatarIndex);
    if (name == WebSocketAction::ActionAvailableAvatars) {
        auto data = std::make_shared<MessageAvailableAvatarsData>();
        data->AvailableAvatars = _freeAvatars;
        std::ranges::sort(data->AvailableAvatars);
        return SendTo(from, Message::MessageAvailableAvatarse, Write(Message::MessageAvailableAvatarse, data));
    }
    if (name == WebSocketAction::ActionBuildersInSession) {
        auto data = std::make_shared<MessageSessionBuildersData>();
        data->Builders = Filter(_session->Builders(), [](const auto& builder) { return builder->IsConnected(); });
        return SendTo(from, Message::MessageSessionBuilders, Write(Message::MessageSessionBuilders, data));
    }
    Refuse(from, "The server does not take " + name + " here.");
}

void PartySession::GiveStep(Member& member, bool sayWhenNone) {
    if (member.Current) {
        Note(StepRecord::Kind::Given, member, member.SubBuild, member.Step);
        return SendTo(*member.Who, Message::MessageBuildStep, Write(Message::MessageBuildStep, member.Current));
    }
    if (_session->State == SessionStates::Completed)
        return SendTo(*member.Who, Message::MessageBuildComplete, SessionMessage(Message::MessageBuildComplete));
    // Back in its seat with the sub-build that it had begun.
    if (member.SubBuild) return SendStep(member);
    CoreSubBuildInfo* next = _session->State == SessionStates::Started ? NextSubBuildFor(member) : nullptr;
    if (!next) {
        if (!sayWhenNone) return;
        member.IsWaiting = true;
        auto data = std::make_shared<InternalMessageData>();
        return SendTo(*member.Who, Message::MessageBuilderNoSteps, Write(Message::MessageBuilderNoSteps, data));
    }
    member.IsWaiting = false;
    member.SubBuild = next;
    member.Step = TakeUp(next);
    SendStep(member);
}

CoreSubBuildInfo* PartySession::NextSubBuildFor(const Member& member) const {
    // Sub-builds that another builder has begun are theirs, and only one whose own sub-builds are done may start.
    SubBuildList taken;
    for (const auto& other : _members) taken.push_back(other->SubBuild);
    const auto choose = [&](const SubBuildList& unavailable) {
        CoreSubBuildInfo* next = ChooseSubBuild(member, unavailable);
        // Of the copies of a multi-build, the first free one, so that one report can stand for the copies after it.
        if (next && next->IsMultiBuild()) {
            SubBuildList copies = Scheduling::UnfinishedCopies(_unfinished, *next);
            std::erase_if(copies, [&](const CoreSubBuildInfo* copy) { return Contains(unavailable, copy); });
            if (!copies.empty()) next = copies.front();
        }
        return next;
    };
    // A kept seat's sub-build waits for its builder while anything else is free; work is never held back for it.
    SubBuildList reserved = taken;
    for (const auto& [installId, departed] : _departed) {
        if (departed.IsSeatKept && departed.SubBuild) reserved.push_back(departed.SubBuild);
    }
    CoreSubBuildInfo* next = choose(reserved);
    return next ? next : choose(taken);
}

std::size_t PartySession::TakeUp(CoreSubBuildInfo* subBuild) {
    for (auto& [installId, departed] : _departed) {
        if (departed.SubBuild == subBuild) departed.SubBuild = nullptr;
    }
    const auto resume = _resumeAt.find(subBuild);
    if (resume == _resumeAt.end()) return 0;
    const std::size_t step = resume->second;
    _resumeAt.erase(resume);
    return step;
}

bool PartySession::MountsOwnWork(const Member& member, const CoreSubBuildInfo& subBuild) const {
    return std::ranges::any_of(subBuild.Steps, [&](const CoreBiStep* step) {
        return std::ranges::any_of(step->SubBuilds, [&](const CoreSubBuildInfo* mounted) {
            const auto* finisher = Find(_finishers, mounted);
            return finisher && finisher->first == member.Who;
        });
    });
}

// Rather one that mounts only what others finished, so that sub-builds change hands both ways. One that mounts the
// builder's own work is left to a waiting builder for whom it does not, who is served right after; else it is given.
// Alone, the plan's order holds.
CoreSubBuildInfo* PartySession::ChooseSubBuild(const Member& member, SubBuildList taken) const {
    const bool hasCompany = std::ranges::any_of(
        _members, [&](const auto& other) { return other.get() != &member && other->Who->IsConnected(); });
    if (!hasCompany) return Scheduling::GetUnblockedSubBuild(_unfinished, nullptr, true, taken);
    const auto suitsAWaitingOther = [&](const CoreSubBuildInfo& subBuild) {
        return std::ranges::any_of(_members, [&](const auto& other) {
            return other.get() != &member && other->IsWaiting && other->Who->IsConnected() &&
                   !MountsOwnWork(*other, subBuild);
        });
    };
    CoreSubBuildInfo* own = nullptr;
    while (CoreSubBuildInfo* next = Scheduling::GetUnblockedSubBuild(_unfinished, nullptr, true, taken)) {
        if (!MountsOwnWork(member, *next)) return next;
        if (!own && !suitsAWaitingOther(*next)) own = next;
        taken.push_back(next);
    }
    return own;
}

void PartySession::SendStep(Member& member) {
    const CoreSubBuildInfo& subBuild = *member.SubBuild;
    const CoreBiStep& step = *subBuild.Steps.at(member.Step);
    auto message = std::make_shared<CoBuilding::BuildStep>();
    message->StepId = step.Id;
    message->StepName = step.Name;
    message->MultiBuildIndex = subBuild.IsMultiBuild() ? subBuild.MultibuildIndex : -1;
    if (const CoreSubBuildInfo* copy = Scheduling::FindParentMultiBuild(step)) {
        message->MultiBuildProgress = std::make_shared<MultiBuildProgress>();
        message->MultiBuildProgress->Current = copy->MultibuildIndex;
        message->MultiBuildProgress->Total = copy->Multiplier;
        // The device shows this copy in its multi-build widget: its pictures, and whether this is its last step.
        message->MultiBuildProgress->SubBuildIdForMultiBuildWidget = copy->Id;
    }
    message->Progress = _session->Progress.value_or(0);
    message->ProgressDecimals = _session->ProgressDecimals.value_or(0);
    // A bag is opened once in a session, by whoever first needs it.
    message->BagsToOpen = std::make_shared<std::vector<int>>();
    for (const int bag : Scheduling::FindBagsForStep(*_subModel->Experience, step)) {
        if (Contains(_openedBags, bag)) continue;
        _openedBags.push_back(bag);
        message->BagsToOpen->push_back(bag);
    }
    // Sub-builds that others finished change hands here, the copies of a multi-build from one builder together.
    message->Receive = std::make_shared<std::vector<SubbuildData>>();
    SubBuildList mounted = step.SubBuilds;
    while (!mounted.empty()) {
        CoreSubBuildInfo* const first = mounted.front();
        const auto* finisher = Find(_finishers, first);
        const auto isTogether = [&](const CoreSubBuildInfo* other) {
            const auto* otherFinisher = Find(_finishers, other);
            const bool isSame = other == first || (first->IsMultiBuild() && Scheduling::IsSiblingCopy(*first, *other));
            return isSame && finisher && otherFinisher && otherFinisher->first == finisher->first;
        };
        const int count = int(std::ranges::count_if(mounted, isTogether));
        if (finisher && finisher->first != member.Who)
            message->Receive->push_back(HandOver(member, step, first, count));
        std::erase_if(mounted, [&](const CoreSubBuildInfo* other) { return other == first || isTogether(other); });
    }
    message->HasHandover = !message->Receive->empty();
    member.Current = message;
    Note(StepRecord::Kind::Given, member, &subBuild, member.Step);
    SendTo(*member.Who, Message::MessageBuildStep, Write(Message::MessageBuildStep, message));
}

SubbuildData PartySession::HandOver(const Member& receiver, const CoreBiStep& step, CoreSubBuildInfo* subBuild,
                                    int count) {
    const std::shared_ptr<Builder>& sender = _finishers.at(subBuild).first;
    auto handover = std::make_shared<SubbuildData>();
    handover->SubBuildId = subBuild->Id;
    // Both devices picture the handed sub-build from its last step; the step that mounts it shows the taker's model.
    handover->StepId = subBuild->Steps.empty() ? step.Id : subBuild->Steps.back()->Id;
    handover->SubBuildName = subBuild->Name;
    handover->HandoverTo = receiver.Who->Id;
    handover->InstallId = receiver.Who->InstallId;
    handover->SubBuildCount = std::to_string(count);
    SendTo(*sender, Message::MessageHandoverSubBuild, Write(Message::MessageHandoverSubBuild, handover));
    _handovers.push_back({subBuild->Id, sender, receiver.Who});

    // The receiver's entry is about the builder who built it.
    SubbuildData received = *handover;
    received.Type.clear();
    received.FromBuilderId = sender->Id;
    received.BuilderId = sender->Id;
    received.InstallId = sender->InstallId;
    received.BuilderIndex = sender->BuilderIndex;
    received.BuilderState = sender->BuilderState;
    received.AvatarIndex = sender->AvatarIndex;
    return received;
}

void PartySession::CompleteStep(Member& member, const std::string& stepId, bool wholeMultiBuild) {
    if (!member.Current || member.Current->StepId != stepId) {
        Ledger.push_back({.What = StepRecord::Kind::Refused, .BuilderId = member.Who->Id, .Id = stepId});
        return Refuse(*member.Who, "The step " + stepId + " is not the one that this builder was given.");
    }
    Note(StepRecord::Kind::Completed, member, member.SubBuild, member.Step);
    const auto record = [&](const CoBuilding::BuildStep& step) {
        HistoricalBuildStep done(step);
        done.CompletedAt = Now();
        member.History.push_back(std::move(done));
    };
    record(*member.Current);
    member.Current.reset();
    CoreSubBuildInfo* const subBuild = member.SubBuild;
    if (wholeMultiBuild && subBuild->IsMultiBuild()) {
        // One report stands for the rest of this copy and the next copies that nobody else has begun, as many as the
        // step announced, and never more than there are.
        SubBuildList copies = Scheduling::UnfinishedCopies(_unfinished, *subBuild);
        for (const auto& other : _members) {
            if (other.get() != &member) std::erase(copies, other->SubBuild);
        }
        std::erase_if(copies,
                      [&](const CoreSubBuildInfo* copy) { return copy->MultibuildIndex < subBuild->MultibuildIndex; });
        if (Count(copies) > subBuild->Multiplier) copies.resize(subBuild->Multiplier);
        for (CoreSubBuildInfo* copy : copies) {
            const std::size_t first = copy == subBuild ? member.Step + 1 : TakeUp(copy);
            for (std::size_t step = first; step < copy->Steps.size(); ++step) {
                CoBuilding::BuildStep entry;
                entry.StepId = copy->Steps[step]->Id;
                entry.StepName = copy->Steps[step]->Name;
                entry.MultiBuildIndex = copy->MultibuildIndex;
                record(entry);
                Note(StepRecord::Kind::Skipped, member, copy, step);
            }
            if (copy != subBuild) Finish(member, copy);
        }
        member.Step = subBuild->Steps.size() - 1;
    }
    if (member.Step + 1 < subBuild->Steps.size()) {
        ++member.Step;
        return SendStep(member);
    }
    member.SubBuild = nullptr;
    Finish(member, subBuild);
    if (_unfinished.empty()) {
        _session->State = SessionStates::Completed;
        UpdateProgress();
        Ledger.push_back({.What = StepRecord::Kind::Whole});
        return Broadcast(Message::MessageBuildComplete, SessionMessage(Message::MessageBuildComplete));
    }
    GiveStep(member);
    WakeWaiting();
}

void PartySession::Finish(Member& member, CoreSubBuildInfo* subBuild) {
    const CoreSubBuildInfo& info = *subBuild;
    std::erase(_unfinished, subBuild);
    _finished.push_back(subBuild);
    _finishers[subBuild] = {member.Who, Now()};
    _session->AnyCompletedSubBuilds = true;
    UpdateProgress();
    auto completed = std::make_shared<SubbuildData>();
    completed->SubBuildId = info.Id;
    completed->StepId = info.Steps.empty() ? "" : info.Steps.back()->Id;
    completed->SubBuildName = info.Name;
    completed->FromBuilderId = member.Who->Id;
    completed->BuilderId = member.Who->Id;
    completed->InstallId = member.Who->InstallId;
    completed->BuilderIndex = member.Who->BuilderIndex;
    completed->AvatarIndex = member.Who->AvatarIndex;
    Broadcast(Message::MessageSubbuildCompleted, Write(Message::MessageSubbuildCompleted, completed));
}

void PartySession::WakeWaiting() {
    if (_session->State != SessionStates::Started) return;
    for (const auto& member : _members) {
        if (member->IsWaiting && member->Who->IsConnected()) GiveStep(*member, false);
    }
}

void PartySession::UpdateProgress() {
    const bool isDone = _session->State == SessionStates::Completed;
    const float progress =
        _totalSubBuilds == 0 ? (isDone ? 100.0f : 0.0f) : 100.0f * float(_finished.size()) / float(_totalSubBuilds);
    _session->ProgressDecimals = progress;
    _session->Progress = int(progress);
}

int PartySession::NextAvatar(int current) {
    int candidate = (current + 1) % Builder::MaxNumberOfAvatars;
    while (!Contains(_freeAvatars, candidate) && candidate != current)
        candidate = (candidate + 1) % Builder::MaxNumberOfAvatars;
    std::erase(_freeAvatars, candidate);
    if (current >= 0 && candidate != current) _freeAvatars.push_back(current);
    return candidate;
}

void PartySession::ChooseAvatar(Member& member, int index) {
    Builder& builder = *member.Who;
    if (index < 0) {
        index = NextAvatar(builder.AvatarIndex);
    } else if (index >= Builder::MaxNumberOfAvatars || !Contains(_freeAvatars, index)) {
        return SendTo(builder, Message::MessageAvatarNotAvailable,
                      SessionMessage(Message::MessageAvatarNotAvailable, member.Who));
    } else {
        std::erase(_freeAvatars, index);
        if (builder.AvatarIndex >= 0) _freeAvatars.push_back(builder.AvatarIndex);
    }
    builder.AvatarIndex = index;
    Broadcast(Message::MessageAvatarChanged, SessionMessage(Message::MessageAvatarChanged, member.Who));
}

void PartySession::SendHistory(const Builder& to, const WebSocketAction& action) {
    const auto& data = static_cast<const ActionRequestHistoryData&>(*action.Data);
    // The device asks by its install id; failing that, by builder id; and without either, for its own.
    const Member* whose = MemberOf(to);
    for (const auto& member : _members) {
        if (data.BuilderId && (member->Who->InstallId == *data.BuilderId || member->Who->Id == *data.BuilderId))
            whose = member.get();
    }
    auto history = std::make_shared<BuildHistoryResponse>();
    history->StepHistory.assign(whose->History.rbegin(), whose->History.rend());
    history->BuilderInstallId = whose->Who->InstallId;
    history->Type = std::string(Message::BuildHistoryResponse);
    const auto* packed = dynamic_cast<const WebSocketActionWithCompression*>(&action);
    MessageDataBuildHistoryResponse message;
    message.ProtocolVersion = _protocolVersion;
    message.MessageType = std::string(Message::BuildHistoryResponse);
    message.Message = history;
    SendTo(to, Message::BuildHistoryResponse,
           packed && packed->Compression == Compression::Brotli ? ProtocolJson::WriteCompressed(message)
                                                                : ProtocolJson::Write(message));
}

void PartySession::SendCompletedSubBuilds(const Builder& to) {
    auto data = std::make_shared<CompletedSubBuildsData>();
    for (const CoreSubBuildInfo* subBuild : _finished) {
        const auto& [builder, when] = _finishers.at(subBuild);
        auto item = std::make_shared<SubBuildItemData>();
        item->SubBuildId = subBuild->Id;
        item->CompletedBy = builder->Id;
        item->CompletedAt = when;
        item->InstallId = builder->InstallId;
        item->BuilderIndex = builder->BuilderIndex;
        item->BuilderState = builder->BuilderState;
        item->AvatarIndex = builder->AvatarIndex;
        data->SubBuilds.push_back(std::move(item));
    }
    SendTo(to, Message::MessageCompletedSubBuilds, Write(Message::MessageCompletedSubBuilds, data));
}

std::string PartySession::StepOf(const Builder& builder) const {
    for (const auto& member : _members) {
        if (member->Who->IsSameBuilder(&builder)) return member->Current ? member->Current->StepId : "";
    }
    return "";
}

std::string PartySession::RestRecord() const {
    return JsonValue::Object({{"id", _session->Id},
                              {"productNumber", _session->ProductNumber},
                              {"subModelId", _session->SubModelId},
                              {"revision", _session->Revision},
                              {"maxBuilders", _session->MaxBuilders},
                              {"minSubBuildSize", 1},
                              {"state", _session->State},
                              {"progress", _session->Progress.value_or(0)},
                              {"progressDecimals", _session->ProgressDecimals.value_or(0)},
                              {"algorithmVersion", "sample-1"}})
        .ToString();
}

} // namespace QudaPlatform::Samples
