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

struct ExitExperienceTrackingEventArgument : VarnelTrackingEventArgument {
    ExitExperienceTrackingEventArgument();
};

struct DuzeButtonClickedTrackingEventArgument : VarnelTrackingEventArgument {
    DuzeButtonClickedTrackingEventArgument();
};

struct PartyPanelAddUserButtonClickedTrackingEventArgument : VarnelTrackingEventArgument {
    PartyPanelAddUserButtonClickedTrackingEventArgument();
};

/// A builder's avatar in the party panel was pressed.
struct PartyPanelAvatarClickedTrackingEventArgument : VarnelTrackingEventArgument {
    explicit PartyPanelAvatarClickedTrackingEventArgument(int avatarIndex);

    int AvatarIndex = 0;
};

struct TroubleshooterButtonClickedTrackingEventArgument : VarnelTrackingEventArgument {
    TroubleshooterButtonClickedTrackingEventArgument();
};

/// How long a builder stayed somewhere, under the given identifier.
struct TimeSpentTrackingEventArgument : VarnelTrackingEventArgument {
    TimeSpentTrackingEventArgument(std::string eventIdentifier, double timeSpent);
};

/// What a builder did with a sticker of the group photo; one of `VarnelTrackingPhotoMomentActionsConstants`.
struct PhotoMomentStickerPlacement {
    static constexpr bool HasFullIdentifier = true;
    static constexpr auto Identifier = "iglu:com.tavo.orlapglobal/quda-photo_moment_sticker_placement/jsonschema/1-0-0";
    TrackedText StickerId;
    TrackedText Action;
    DESCRIBE(PhotoMomentStickerPlacement, (StickerId, Key("sticker_id")), (Action, Key("action")))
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
inline constexpr auto EXPERIENCE_EXIT = "custom-experience_exit";
inline constexpr auto DUZE_BUTTON_CLICKED = "vn-duze_button_clicked";
inline constexpr auto DUZE_BUILD_BUTTON_CLICKED = "vn-duze_build_button_clicked";
inline constexpr auto DUZE_HOME_BUTTON_CLICKED = "vn-duze_home_button_clicked";
inline constexpr auto ADD_USER_TO_PARTY_BUTTON_CLICKED = "vn-duze_add_user_to_party_button_clicked";
inline constexpr auto PARTY_PANEL_AVATAR_CLICKED = "vn-duze_party_panel_avatar_clicked";
inline constexpr auto DUZE_INTERACTION_ROTATE = "vn-duze_interaction_rotate";
inline constexpr auto TROUBLESHOOTER_MODEL_ROTATED = "vn-troubleshooter_model_rotated";
inline constexpr auto TROUBLESHOOTER_MODEL_CLICKED = "vn-troubleshooter_model_clicked";
inline constexpr auto TROUBLESHOOTER_BUTTON_CLICKED = "vn-troubleshooter_button_clicked";
inline constexpr auto TROUBLESHOOTER_SELECTION_SLIDED = "vn-troubleshooter_selection_slided";
inline constexpr auto TROUBLESHOOTER_SUBBUILD_BUTTON_CLICKED = "vn-troubleshooter_sub_build_button_clicked";
inline constexpr auto TROUBLESHOOTER_EXITED = "vn-troubleshooter_exited";
} // namespace VarnelTrackingEventConstants

/// What a builder did with a sticker of the group photo.
namespace VarnelTrackingPhotoMomentActionsConstants {
inline constexpr auto PLACED_FROM_SOURCE_TO_PHOTO = "placed_from_source_to_photo";
inline constexpr auto DELETED_FROM_SOURCE = "deleted";
inline constexpr auto MOVED_IN_PHOTO = "moved_in_photo";
inline constexpr auto SCALED_IN_PHOTO = "scaled_in_photo";
inline constexpr auto ROTATED_IN_PHOTO = "rotated_in_photo";
} // namespace VarnelTrackingPhotoMomentActionsConstants

/// The labels of the co-building mode's button clicks.
namespace VarnelTrackingButtonClickConstants {
inline constexpr auto VN_RECOMMENDED_BUILDERS_POPUP_CLOSE = "vn-recommended-builders-popup-close";
inline constexpr auto VN_WRONG_CLIENT_POPUP_CLOSE = "vn-wrong-client-popup-close";
inline constexpr auto VN_CONNECTION_ERROR_POPUP_ACCEPT = "vn-connection-error-popup-accept";
inline constexpr auto VN_QUIT_LOBBY_POPUP_ACCEPT = "vn-quit-lobby-popup-accept";
inline constexpr auto VN_MULTIBUILD_OVERVIEW = "vn-multibuild-overview";
inline constexpr auto VN_LAUNCHER_BACK_EVENT = "vn-launcher-back-event";
inline constexpr auto VN_TROUBLESHOOTER_NEXT_PRESSED = "vn-troubleshooter-next-event";
inline constexpr auto VN_TROUBLESHOOTER_PREV_PRESSED = "vn-troubleshooter-back-event";
inline constexpr auto VN_HISTORY_PREV_PRESSED = "vn-history-back-event";
inline constexpr auto VN_HISTORY_NEXT_PRESSED = "vn-history-next-event";
inline constexpr auto VN_AVATAR_SELECTED_CLICKED_WITH_INDEX = "vn-avatar-selected-clicked-with-index";
inline constexpr auto VN_CELEBRATION_DONE_CLICK = "vn-celebration-done-click";
inline constexpr auto VN_MODELMENU_PHOTOMOMENTCARD_CLICK = "vn-modelmenu-photomomentcard-click";
inline constexpr auto VN_MODELMENU_NPS_CLICK = "vn-modelmenu-nps-click";
inline constexpr auto VN_MODELMENU_NPS_CLICK_SUCCESSFUL = "vn-modelmenu-nps-successful";
inline constexpr auto VN_PHOTOMOMENT_EDIT_QUICKSAVE = "vn-photomoment-edit-quicksave";
inline constexpr auto VN_PHOTOMOMENT_EDIT_CONTINUE = "vn-photomoment-edit-continue";
inline constexpr auto VN_PHOTOMOMENT_EDIT_EXIT = "vn-photomoment-edit-exit";
inline constexpr auto VN_PHOTOMOMENT_SAVE_SKIP = "vn-photomoment-save-skip";
inline constexpr auto VN_PHOTOMOMENT_SAVE_SAVE = "vn-photomoment-save-save";
inline constexpr auto VN_PHOTOMOMENT_SAVE_BACK = "vn-photomoment-save-back";
inline constexpr auto VN_PHOTOMOMENT_SAVE_PHOTO_SUCCESS = "vn-photomoment-save-photo-success";
inline constexpr auto VN_PHOTOMOMENT_SAVE_PHOTO_FAIL = "vn-photomoment-save-photo-fail";
} // namespace VarnelTrackingButtonClickConstants

/// The names of the co-building mode's screens.
namespace VarnelScreens {
inline constexpr auto DuzeHome = "DuZE Home";
inline constexpr auto DuzeNoMoreSteps = "DuZE NoMoreSteps";
inline constexpr auto DuzeCelebration = "DuZE Celebration";
inline constexpr auto DuzeCelebrationFinal = "DuZE Celebration Final";
inline constexpr auto DuzeCelebrationStart = "DuZE Celebration Start";
inline constexpr auto TroubleshooterScreen = "Troubleshooter Screen";
inline constexpr auto SessionScreen = "Session Screen";
// Spelt so in every report so far, which the reports' readers rely on.
inline constexpr auto SessionHistroyScreen = "Session Histroy Screen";
inline constexpr auto LauncherAvatarEditor = "Launcher AvatarEditor";
inline constexpr auto LauncherBuildSelector = "Launcher BuildSelector";
inline constexpr auto LauncherHostOrJoin = "Launcher HostOrJoin";
inline constexpr auto LauncherLobby = "Launcher Lobby";
inline constexpr auto LauncherOnboardingScreen = "Launcher OnboardingScreen";
inline constexpr auto LauncherPartyCodeConfirmation = "Launcher PartyCodeConfirmation";
inline constexpr auto LauncherPartyCodeInput = "Launcher PartyCodeInput";
inline constexpr auto LauncherPreLobby = "Launcher PreLobby";
inline constexpr auto ModelMenu = "ModelMenu";
inline constexpr auto PhotoMomentIntro = "PhotoMoment Intro";
inline constexpr auto PhotoMomentEdit = "PhotoMoment Edit";
} // namespace VarnelScreens

/// The versions that the build wrote into the packages-information resource.
namespace VarnelPackagesInfo {
std::string GetVarnelPackageVersion();
std::string GetPlatformPackageVersion();
std::string GetGitBranch();
std::string GetGitCommit();
/// Empty, with an error line, for an empty name.
std::string GetPackageVersion(const std::string& packageName);
/// Empty, with a warning, when the resource or the key is missing; empty, with an error, when it cannot be read.
std::string GetPackageInfoValueFromJsonFile(const std::string& key);
} // namespace VarnelPackagesInfo

} // namespace QudaPlatform::CoBuilding
