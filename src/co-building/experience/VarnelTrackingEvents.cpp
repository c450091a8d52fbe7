/*
 * Turns a session's state and a measured time into named tracking arguments, the first on request,
 * the second at construction.
 */
#include "co-building/experience/VarnelTrackingEvents.h"

#include <fmt/format.h>

#include "co-building/connection/Session.h"

namespace QudaPlatform::CoBuilding {

namespace Arguments = VarnelTrackingArgumentConstants;

void VarnelTrackingEventArgument::SetPartyInfo(const CoBuilding::Session* session) {
    if (!session) return;
    Set(Arguments::SessionId, "none");
    Set(Arguments::NoMoreSteps, session->HasNoMoreSteps());
    Set(Arguments::BuildersCount, int(session->Builders().size()));
    // Unset progress still adds the argument, as empty text, unlike a null session, which adds
    // none.
    Set(Arguments::SessionProgress, session->Progress ? std::to_string(*session->Progress) : std::string());
}

// Two decimals are always written, so 12.5 becomes the text "12.50".
TimeSpentTrackingEventArgument::TimeSpentTrackingEventArgument(std::string eventIdentifier, double timeSpent)
    : VarnelTrackingEventArgument(std::move(eventIdentifier)) {
    // The format knows no locale.
    Set(Arguments::TimeSpent, fmt::format("{:.2f}", timeSpent));
}

} // namespace QudaPlatform::CoBuilding
