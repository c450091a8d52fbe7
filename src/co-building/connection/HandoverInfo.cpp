/*
 * Compares hand-overs by value for the queue, which uses these tests to turn away repeats and to
 * find the entry that an acknowledgement confirms.
 */
#include "co-building/connection/HandoverInfo.h"

#include "co-building/protocol/WebSocketMessageBroadcast.h"

namespace QudaPlatform::CoBuilding {

namespace {

// False when the first is null, so two hand-overs that both lack a receiver do not count as the
// same.
bool SameBuilder(const std::shared_ptr<Builder>& one, const std::shared_ptr<Builder>& other) {
    return one && one->IsSameBuilder(other.get());
}

} // namespace

bool HandoverInfo::IsSameHandover(const HandoverInfo* other) const {
    return other && StepId == other->StepId && SameBuilder(Sender, other->Sender) &&
           SameBuilder(Receiver, other->Receiver) && IsPassHandover == other->IsPassHandover;
}

bool HandoverInfo::IsSameSubBuild(const HandoverInfo* other) const {
    return other && SubBuildId == other->SubBuildId && SameBuilder(Sender, other->Sender) &&
           SameBuilder(Receiver, other->Receiver) && IsPassHandover == other->IsPassHandover;
}

// The receiver is tested before its ids are read, so a pass without one simply does not match.
bool HandoverInfo::MatchesHandoverAcknowledge(const HandoverAcknowledgedData& data) const {
    return IsPassHandover && Receiver && data.SubBuildId == SubBuildId && data.HandedoverToBuilderId == Receiver->Id &&
           data.HandedoverToInstallId == Receiver->InstallId;
}

} // namespace QudaPlatform::CoBuilding
