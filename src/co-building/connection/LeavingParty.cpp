#include "co-building/connection/LeavingParty.h"

#include <algorithm>

#include "co-building/protocol/Session.h"
#include "services/localization/LocalizationService.h"

namespace QudaPlatform::CoBuilding {

bool LeavingParty::HasOthers(const Session& session) {
    return std::ranges::any_of(session.Builders(), [](const std::shared_ptr<Builder>& builder) {
        return builder && !builder->State.IsPlayer && builder->IsConnected();
    });
}

PopupArguments LeavingParty::Popup(const Session* session, const ILocalizationService* localization, Action<> leave) {
    PopupArguments popup{.PopupName = std::string(POPUP), .OnPrimaryButtonClicked = std::move(leave)};
    if (session && localization && !HasOthers(*session))
        popup.CustomPopupData =
            CustomPopupData{.Description = localization->GetString(std::string(WORDS_LEFT_ALONE), true)};
    return popup;
}

} // namespace QudaPlatform::CoBuilding
