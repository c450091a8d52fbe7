#pragma once

#include <string_view>

#include "agents/popups/IPopupManagerControl.h"

namespace QudaPlatform {
class ILocalizationService;
}

namespace QudaPlatform::CoBuilding {

class Session;

/// The question whether to leave a party, wherever it is asked: in the launcher, on the hub, on a step and after a
/// lost link. Its words tell of the others going on without the builder only while there are others to go on.
struct LeavingParty {
    static constexpr std::string_view POPUP = "QuitSembraPopup";
    static constexpr std::string_view WORDS_ALONE_YET = "Popups/QuitSembraPopup/DescriptionAlone";
    static constexpr std::string_view WORDS_LEFT_ALONE = "Popups/QuitSembraPopup/DescriptionLeftAlone";
    static constexpr std::string_view WORDS_FINISHED = "Popups/QuitSembraPopup/DescriptionFinished";

    /// Whether anybody but the device's own builder is still in the party: a builder who has gone away keeps its
    /// seat, but builds nothing meanwhile.
    static bool HasOthers(const Session& session);

    /// The question, whose primary button does `leave`. On a finished model its words say that it is finished.
    static PopupArguments Popup(const Session* session, const ILocalizationService* localization, Action<> leave);

    /// The question before the party builds. A builder whom nobody has joined yet is told so, with the way to a new
    /// party; one whose others hold their seats but are away, that nobody else is there right now.
    static PopupArguments LobbyPopup(const Session* session, const ILocalizationService* localization, Action<> leave);

    /// The question on the party's finished model, where nobody builds any more: its words say that it is finished.
    static PopupArguments FinishedPopup(const ILocalizationService* localization, Action<> leave);
};

} // namespace QudaPlatform::CoBuilding
