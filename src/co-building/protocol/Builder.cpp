/*
 * Creates and updates builders and answers who a builder is within a session. Identity is the pair
 * of builder id and install id, and the player and host checks both compare that pair with what
 * the session holds. The player flag is a stored result, so it must be refreshed when the
 * session's player or the builder's ids change.
 */
#include "co-building/protocol/Builder.h"

#include "co-building/protocol/Session.h"

namespace QudaPlatform::CoBuilding {

std::shared_ptr<Builder> Builder::CopyOf(const Builder& other) {
    auto copy = std::make_shared<Builder>();
    copy->UpdateBuilder(other);
    return copy;
}

std::shared_ptr<Builder> Builder::GenerateBuilder(std::string id, std::string installId, int builderIndex,
                                                  int avatarIndex, const Session& session) {
    auto builder = std::make_shared<Builder>();
    builder->Id = std::move(id);
    builder->InstallId = std::move(installId);
    builder->BuilderIndex = builderIndex;
    builder->AvatarIndex = avatarIndex;
    // Must come after Id and InstallId are set, since the flag is worked out from both.
    builder->RefreshBuilderState(session);
    return builder;
}

bool Builder::IsPlayer(const Session& session) const {
    return IsSameBuilder(session.StateData.PlayerBuilderId, session.StateData.PlayerBuilderInstallId);
}

void Builder::RefreshBuilderState(const Session& session) { State.IsPlayer = IsPlayer(session); }

bool Builder::IsHost(const Session& session) const {
    if (!session.Initiator) return !session.Builders().empty() && IsSameBuilder(session.Builders().front().get());
    // An empty initiator install id matches nobody, even a builder whose own install id is empty.
    return *session.Initiator == Id && !session.InitiatorInstallId.empty() && session.InitiatorInstallId == InstallId;
}

bool Builder::IsSameBuilder(const Builder* other) const { return other && IsSameBuilder(other->Id, other->InstallId); }

bool Builder::IsSameBuilder(std::string_view id, std::string_view installId) const {
    return Id == id && InstallId == installId;
}

void Builder::UpdateBuilder(const Builder& other) {
    Id = other.Id;
    Name = other.Name;
    BuilderIndex = other.BuilderIndex;
    InstallId = other.InstallId;
    AvatarIndex = other.AvatarIndex;
}

} // namespace QudaPlatform::CoBuilding
