/*
 * Builds the question asked before leaving a party and picks its description from the session's
 * state. The three public popup methods all end in one local helper, which sets a custom
 * description only when it is given words. Nothing is kept between calls, so a popup shows the
 * session as it stood when it was built.
 */
#include "co-building/connection/LeavingParty.h"

#include <algorithm>

#include "co-building/protocol/Session.h"
#include "services/localization/LocalizationService.h"

namespace QudaPlatform::CoBuilding {

bool LeavingParty::HasOthers(const Session& session) {
    return std::ranges::any_of(session.Builders(), [](const std::shared_ptr<Builder>& builder) {
        // Null entries are skipped, and an empty list gives false.
        return builder && !builder->State.IsPlayer && builder->IsConnected();
    });
}

namespace {

PopupArguments Question(Action<> leave, const ILocalizationService* localization = nullptr,
                        std::string_view description = {}) {
    PopupArguments popup{.PopupName = std::string(LeavingParty::POPUP), .OnPrimaryButtonClicked = std::move(leave)};
    // Without a localization service the words are dropped and the question is still asked.
    if (localization && !description.empty())
        popup.CustomPopupData = CustomPopupData{.Description = localization->GetString(std::string(description), true)};
    return popup;
}

} // namespace

PopupArguments LeavingParty::Popup(const Session* session, const ILocalizationService* localization, Action<> leave) {
    // Completion is tested before company, so a finished model gets its own words even while
    // others are connected.
    if (session && session->IsCompleted()) return FinishedPopup(localization, std::move(leave));
    if (session && !HasOthers(*session)) return Question(std::move(leave), localization, WORDS_LEFT_ALONE);
    return Question(std::move(leave));
}

PopupArguments LeavingParty::LobbyPopup(const Session* session, const ILocalizationService* localization,
                                        Action<> leave) {
    if (!session || HasOthers(*session)) return Question(std::move(leave));
    // Counts seats, not connected builders: one seat gives WORDS_ALONE_YET, two with the other
    // away give WORDS_LEFT_ALONE.
    const bool isTheOnlySeat = session->Builders().size() <= 1;
    return Question(std::move(leave), localization, isTheOnlySeat ? WORDS_ALONE_YET : WORDS_LEFT_ALONE);
}

PopupArguments LeavingParty::FinishedPopup(const ILocalizationService* localization, Action<> leave) {
    return Question(std::move(leave), localization, WORDS_FINISHED);
}

} // namespace QudaPlatform::CoBuilding
