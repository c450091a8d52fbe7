#pragma once

#include <memory>
#include <string>

#include "co-building/protocol/Builder.h"
#include "engine/core/Callback.h"

namespace QudaPlatform::CoBuilding {

using namespace Engine;

struct HandoverAcknowledgedData;

/// One hand-over of a sub-build between two builders, seen from this device: a pass when this builder gives it
/// away, a receive when another builder gives it to this one. Held by identity.
struct HandoverInfo {
    /// A step of the handed sub-build, from which its picture is drawn.
    std::string StepId;
    std::string SubBuildId;
    std::shared_ptr<Builder> Sender;
    std::shared_ptr<Builder> Receiver;
    bool IsPassHandover = false;
    /// The sender has left the session and was rebuilt from the message.
    bool Disconnected = false;
    /// How many travel together, as the server sends it.
    std::string SubbuildCount;
    /// Runs once the hand-over has been dealt with on screen.
    Action<> OnShow;

    /// The same step, sender, receiver and side; the sub-build does not count.
    bool IsSameHandover(const HandoverInfo* other) const;
    /// A pass hand-over of that sub-build to that receiver.
    bool MatchesHandoverAcknowledge(const HandoverAcknowledgedData& data) const;
    /// Of the same sub-build between the same builders, on the same side, whatever its step.
    bool IsSameSubBuild(const HandoverInfo* other) const;
};

} // namespace QudaPlatform::CoBuilding
