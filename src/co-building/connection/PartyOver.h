#pragma once

#include <string_view>

#include "agents/popups/IPopupManagerControl.h"

namespace QudaPlatform::CoBuilding {

/// When a device knows that its party is over, and the words that tell the child: the server has answered the rejoin
/// that it holds the session no more. The connection manager decides by it, and each screen that tells it shows its
/// popup.
struct PartyOver {
    static constexpr std::string_view POPUP = "PartyEndedPopup";

    /// Whether the server's refusal of the device's join says that the party is gone: the join asked for a session,
    /// and the server has none of that id (404) or has it no longer (410), as its REST API says of a session. A
    /// server that is starting, busy or in a muddle (503, 429, 409 and the rest) says nothing of the party, and the
    /// device tries again as after a lost link.
    static bool IsToldBy(std::string_view askedForSession, int statusCode);

    /// The words, whose buttons each do `home`.
    static PopupArguments Popup(Action<> home);
};

} // namespace QudaPlatform::CoBuilding
