/*
 * Defines the event that carries a snackbar message, and the names under which the co-building
 * mode writes its log lines. The event takes its strings by value and moves them into its fields,
 * so it owns its text and can outlive the sender's. The log names are compile-time constants that
 * need no set-up before use.
 */
#pragma once

#include <string>

#include "framework/agents/EventArgument.h"

namespace QudaPlatform::CoBuilding {

/// A short message for the snackbar.
struct SnackbarShowEvent : EventArgument {
    // Only the message is required: SnackbarShowEvent("Saved") gets the icon "icon_success" and
    // Instant false. To set Instant, a sender must name the icon as well, because the arguments
    // are positional. The constructor isn't explicit, so a std::string converts to this event
    // where one is expected.
    SnackbarShowEvent(std::string message, std::string iconId = "icon_success", bool instant = false)
        : Message(std::move(message)), IconId(std::move(iconId)), Instant(instant) {}

    std::string Message;
    std::string IconId;
    bool Instant;
};

/// The logger categories of the co-building mode.
namespace VarnelExperienceLogCategories {
// The categories below repeat this prefix in full and aren't built from it, so a change here must
// be made in each of them too.
inline constexpr const char* BaseNameSpace = "VarnelExperience";
inline constexpr const char* EnvironmentSwitcher = "VarnelExperience.EnvironmentSwitcher";
inline constexpr const char* Testing = "VarnelExperience.Testing";
inline constexpr const char* Tester = "VarnelExperience.Tester";
inline constexpr const char* Generic = "VarnelExperience.Generic";
inline constexpr const char* Connection = "VarnelExperience.Connection";
inline constexpr const char* EOP = "VarnelExperience.EOP";
inline constexpr const char* Notification = "VarnelExperience.Notification";
inline constexpr const char* PartyUIController = "VarnelExperience.PartyUIController";
inline constexpr const char* HandoverPanel = "VarnelExperience.HandoverPanel";
inline constexpr const char* SubBuildImageManager = "VarnelExperience.SubBuildImageManager";
inline constexpr const char* Login = "VarnelExperience.Login";
inline constexpr const char* Lobby = "VarnelExperience.Lobby";
inline constexpr const char* LocalServer = "VarnelExperience.LocalServer";
inline constexpr const char* WebSocketProxy = "VarnelExperience.WebSocketProxy";
inline constexpr const char* Init = "VarnelExperience.Init";
inline constexpr const char* WEXA = "VarnelExperience.WEXA";
inline constexpr const char* TrackingVarnel = "VarnelExperience.TrackingVarnel";
} // namespace VarnelExperienceLogCategories

} // namespace QudaPlatform::CoBuilding
