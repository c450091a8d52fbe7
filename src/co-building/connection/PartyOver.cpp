/*
 * Judges from a refused join's status code whether the party is gone, and builds the popup for it.
 */
#include "co-building/connection/PartyOver.h"

namespace QudaPlatform::CoBuilding {

namespace {

constexpr int NOT_FOUND = 404;
constexpr int GONE = 410;

} // namespace

bool PartyOver::IsToldBy(std::string_view askedForSession, int statusCode) {
    // A 404 without a session asked for gives false.
    return !askedForSession.empty() && (statusCode == NOT_FOUND || statusCode == GONE);
}

PopupArguments PartyOver::Popup(Action<> home) {
    return {.PopupName = std::string(POPUP), .OnPrimaryButtonClicked = home, .OnCloseButtonClicked = home};
}

} // namespace QudaPlatform::CoBuilding
