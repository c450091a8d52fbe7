#pragma once

#include <string_view>

#include "agents/popups/IPopupManagerControl.h"

namespace QudaPlatform {
class ILocalizationService;
}

namespace QudaPlatform::CoBuilding {

class Session;

/// The question whether to leave a party under way, as the hub and the step ask it.
struct LeavingParty {
    static constexpr std::string_view POPUP = "QuitSembraPopup";
    static constexpr std::string_view WORDS_LEFT_ALONE = "Popups/QuitSembraPopup/DescriptionLeftAlone";
    static constexpr std::string_view WORDS_FINISHED = "Popups/QuitSembraPopup/DescriptionFinished";

    /// Whether anybody but the device's own builder is still in the party: a builder who has gone away keeps its
    /// seat, but builds nothing meanwhile.
    static bool HasOthers(const Session& session);

    /// The question, whose primary button does `leave`. Its words tell of the others going on without the builder
    /// only while there are others to go on.
    static PopupArguments Popup(const Session* session, const ILocalizationService* localization, Action<> leave);

    /// The question on the party's finished model, where nobody builds any more: its words say that it is finished.
    static PopupArguments FinishedPopup(const ILocalizationService* localization, Action<> leave);
};

} // namespace QudaPlatform::CoBuilding
