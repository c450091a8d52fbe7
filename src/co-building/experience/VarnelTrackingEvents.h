#pragma once

#include <memory>

#include "services/tracking/TrackingEventFactory.h"

namespace QudaPlatform::CoBuilding {

class Session;

/// The base of the co-building mode's own analytics events; each sets its identifier.
struct VarnelTrackingEventArgument : TrackingCustomEventArgument {
    using TrackingCustomEventArgument::TrackingCustomEventArgument;

    /// Adds the party's state; the session's id itself never goes into tracking. Nothing without a session.
    void SetPartyInfo(const CoBuilding::Session* session);
};

/// How long a builder stayed somewhere, under the given identifier.
struct TimeSpentTrackingEventArgument : VarnelTrackingEventArgument {
    TimeSpentTrackingEventArgument(std::string eventIdentifier, double timeSpent);
};

/// The argument names of the co-building events.
namespace VarnelTrackingArgumentConstants {
inline constexpr auto SessionId = "session_id";
inline constexpr auto NoMoreSteps = "no_more_steps";
inline constexpr auto BuildersCount = "builders_count";
inline constexpr auto SessionProgress = "session_progress";
inline constexpr auto AvatarIndex = "avatar_index";
inline constexpr auto SubBuildId = "sub_build_id";
inline constexpr auto TimeSpent = "time_spent";
} // namespace VarnelTrackingArgumentConstants

/// The identifiers of the co-building events.
namespace VarnelTrackingEventConstants {
inline constexpr auto DUZE_BUILD_BUTTON_CLICKED = "vn-duze_build_button_clicked";
inline constexpr auto DUZE_HOME_BUTTON_CLICKED = "vn-duze_home_button_clicked";
inline constexpr auto DUZE_INTERACTION_ROTATE = "vn-duze_interaction_rotate";
inline constexpr auto TROUBLESHOOTER_MODEL_ROTATED = "vn-troubleshooter_model_rotated";
inline constexpr auto TROUBLESHOOTER_MODEL_CLICKED = "vn-troubleshooter_model_clicked";
inline constexpr auto TROUBLESHOOTER_EXITED = "vn-troubleshooter_exited";
} // namespace VarnelTrackingEventConstants

} // namespace QudaPlatform::CoBuilding
