#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Describe.h"

namespace QudaPlatform::CoBuilding {

class Session;

/// What only the device knows of a builder: whether it is the device's own.
struct BuilderState {
    bool IsPlayer = false;

    void CopyFrom(const BuilderState& other) { IsPlayer = other.IsPlayer; }
};
using IBuilderState = BuilderState;

/// One builder of a session. Two are the same builder when both their builder ids and their install ids are equal.
class Builder {
public:
    static constexpr std::string_view StateConnected = "Connected";
    static constexpr std::string_view StateDisconnected = "Disconnected";
    static constexpr int MaxNumberOfAvatars = 16;

    std::string Id;
    std::string Name;
    std::string InstallId;
    int BuilderIndex = 0;
    /// -1 while none is chosen.
    int AvatarIndex = 0;
    /// Only the exact text "Disconnected" marks a disconnected builder.
    std::string BuilderState;
    /// Never sent.
    CoBuilding::BuilderState State;

    DESCRIBE(Builder, Id, Name, InstallId, BuilderIndex, AvatarIndex, BuilderState)

    /// A new builder with the other's identity, name and indexes, but neither its state text nor its player flag.
    static std::shared_ptr<Builder> CopyOf(const Builder& other);
    /// A builder that no message brought, such as the one behind a completed sub-build of someone who has left.
    static std::shared_ptr<Builder> GenerateBuilder(std::string id, std::string installId, int builderIndex,
                                                    int avatarIndex, const Session& session);

    bool IsConnected() const { return BuilderState != StateDisconnected; }
    bool IsDisconnected() const { return BuilderState == StateDisconnected; }

    bool IsPlayer(const Session& session) const;
    void RefreshBuilderState(const Session& session);
    bool IsHost(const Session& session) const;
    /// False for null.
    bool IsSameBuilder(const Builder* other) const;
    bool IsSameBuilder(std::string_view id, std::string_view installId) const;
    /// Takes the other's identity, name and indexes; the state text and the player flag stay.
    void UpdateBuilder(const Builder& other);
};
using IBuilder = Builder;

} // namespace QudaPlatform::CoBuilding
