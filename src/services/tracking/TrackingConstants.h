#pragma once

namespace QudaPlatform {

/// The names of custom events.
namespace TrackingEventConstants {
inline constexpr auto CUSTOM_TOGGLE_SOUND_EFFECT = "quda-sound_effect_set";
inline constexpr auto CUSTOM_TOGGLE_MUSIC = "quda-music-set";
inline constexpr auto CUSTOM_SLIDER_USED = "quda-slider_was_used";
inline constexpr auto CUSTOM_CONNECTION_ERROR_MODEL = "quda-connectionerror-model";
inline constexpr auto CUSTOM_CONNECTION_ERROR_SKU = "quda-connectionerror-sku";
inline constexpr auto CUSTOM_INTERACTION_ZOOM = "quda-interaction-zoom";
inline constexpr auto CUSTOM_INTERACTION_ROTATE = "quda-interaction-rotate";
inline constexpr auto CUSTOM_INTERACTION_PAN = "quda-interaction-pan";
inline constexpr auto CUSTOM_INTERACTION_REANIMATE_BRICKS = "quda-interaction-reanimate-bricks";
inline constexpr auto CUSTOM_TIMELINE_SESSION = "quda-timeline-session";
inline constexpr auto CUSTOM_TOGGLE_EOP_BIGSCREEN = "quda-eop_set";
inline constexpr auto CUSTOM_CHOICE_MOMENT_SELECTION = "quda-choicemoment-selection";
inline constexpr auto CUSTOM_RESET_CAMERA = "reset-camera";
inline constexpr auto CUSTOM_CALLOUT = "callout";
inline constexpr auto ACCESSBILITY_INTERACTION = "quda-accessibility-interaction";
inline constexpr auto CUSTOM_VOICE_CONTROL_ENABLED = "quda-voice-control-enabled";
inline constexpr auto CUSTOM_VIDEO_PLAYBACK = "quda-video-playback";
inline constexpr auto CUSTOM_INPUT_WITHOUT_RESPONSE = "quda-input_without_response";
inline constexpr auto CUSTOM_HELP_FEATURE_BUTTON_PRESENTED = "quda-helpfeaturebutton-presented";
inline constexpr auto CUSTOM_HELP_FEATURE_BUTTON_CLICKED = "quda-helpfeaturebutton-clicked";
inline constexpr auto CUSTOM_HELP_FEATURE_TIME_SPENT = "quda-helpfeature-timespent";
inline constexpr auto CUSTOM_EOP_FULLSCREEN_TIMESPENT = "quda-timespentinstep_fullscreen_eop";
} // namespace TrackingEventConstants

/// The keys of their arguments.
namespace TrackingArgumentConstants {
inline constexpr auto StateIdentifier = "state";
inline constexpr auto SkuIdentifier = "product_number";
inline constexpr auto SubModelIdentifier = "model_name";
inline constexpr auto SubModelSelectionIdentifier = "chosen_model_name";
inline constexpr auto SubModelVxid = "chosen_model_vxid";
inline constexpr auto PathIdentifier = "path_name";
inline constexpr auto UiContext = "ui_context";
inline constexpr auto TapCountIdentifier = "tap_count";
inline constexpr auto SwipeCountIdentifier = "swipe_count";
inline constexpr auto StepIndexIdentifier = "step_number";
inline constexpr auto StepCountIdentifier = "step_count";
inline constexpr auto StepIdIdentifier = "step_id";
inline constexpr auto ExitTypeIdentifier = "exit_type";
inline constexpr auto BatteryLevelStartIdentifier = "battery_level_start";
inline constexpr auto BatteryLevelEndIdentifier = "battery_level_end";
inline constexpr auto TimeChoiceSpentIdentifier = "choice_time_spent";
inline constexpr auto TimeSpentIdentifier = "time_spent";
inline constexpr auto StartTimeIdentifier = "start_time";
inline constexpr auto EndTimeIdentifier = "end_time";
inline constexpr auto AppSessionIdentifier = "app_session";
inline constexpr auto StepNameIdentifier = "step_name";
inline constexpr auto StartStepIdentifier = "start_step";
inline constexpr auto StartStepIndex = "start_step_index";
inline constexpr auto EndStepIdentifier = "end_step";
inline constexpr auto EndStepIndex = "end_step_index";
inline constexpr auto HelpFeatureName = "help_feature_name";
} // namespace TrackingArgumentConstants

} // namespace QudaPlatform
