/*
 * Ties each built-in popup to a path under "PopupData/", with a function that makes its asset. A
 * table row goes through MakeStock, which derives the text keys and draws the picture, while the
 * two custom popups go through MakeCustom and leave their words to the request. Both ways end in
 * WithSounds, so all of them share the same button sounds.
 */
#include "agents/popups/PopupData.h"
#include "engine/core/Collections.h"
#include "engine/storage/Resources.h"
#include "engine/ui/sprites/SpriteBuilder.h"
#include "services/audio/Sounds.h"
#include "ui-kit/tokens/Colors.h"

namespace QudaPlatform {
namespace {

/// One of the library's own popups. Its texts are "Popups/<Name>/Title" and ".../Description"; those of its buttons
/// lie under "Popups/Buttons/".
struct StockPopup {
    // Serves as both the resource path and the text keys, so renaming a popup means renaming its
    // translations and the requests for it.
    std::string Name;
    int Priority;
    const char* Glyph;
    Color Tint;
    std::string Primary;
    // Empty for a popup with one button, as Popup builds no button without a text.
    std::string Secondary;
    bool HasCustomDescription = false;
};

// Priorities for the queue of waiting dialogs. The custom popups set none and keep the default of
// PopupData.
constexpr int QUESTION = 0;
constexpr int PROBLEM = 5;
constexpr int FATAL = 10;

// Draws a tinted body with two feet on a pale disc of the same colour. The feet start at 108 and
// the body ends at 40 + 72 = 112, so they overlap by 4 and join into one shape. The glyph comes
// last, or the body would cover it; its box shares the body's centre, (80, 76).
Ref<Sprite> Illustration(const char* glyph, Color tint) {
    return SpriteBuilder(160, 160, 2)
        .Fill(Shape::Circle({80, 80}, 78), tint.WithAlpha(0.15f))
        .Fill(Shape::Box({52, 108, 20, 14}, 4) + Shape::Box({88, 108, 20, 14}, 4) + Shape::Box({36, 40, 88, 72}, 12),
              tint)
        .Glyph(glyph, {54, 50, 52, 52})
        .Build();
}

// Takes the data by value, so it can fill in the sounds and move the result into the asset; sounds
// set by the caller are overwritten. Confirming rises in pitch and dismissing falls, and the
// secondary button sounds like the close button.
Ref<PopupAsset> WithSounds(PopupData data) {
    data.PrimaryButtonClick = Synthesise("PopupConfirm", {{.Length = 0.08f, .Hertz = 520, .EndHertz = 780}});
    data.CloseButtonClick = Synthesise("PopupDismiss", {{.Length = 0.08f, .Hertz = 620, .EndHertz = 380}});
    data.SecondaryButtonClick = data.CloseButtonClick;
    return Make<PopupAsset>(std::move(data));
}

Ref<PopupAsset> MakeStock(const StockPopup& popup) {
    // An empty name stays empty: with the prefix it would become a key, and the missing button
    // would count as having a text.
    const auto button = [](const std::string& name) { return name.empty() ? name : "Popups/Buttons/" + name; };
    const std::string texts = "Popups/" + popup.Name;
    return WithSounds({.Priority = popup.Priority,
                       .TitleTerm = texts + "/Title",
                       .DescriptionTerm = popup.HasCustomDescription ? PopupData::CUSTOM : texts + "/Description",
                       .PrimaryButtonTerm = button(popup.Primary),
                       .SecondaryButtonTerm = button(popup.Secondary),
                       .Image = Illustration(popup.Glyph, popup.Tint),
                       .maxHeight = 160});
}

// Sets no picture, so Popup hides the image unless the popup has content of its own.
Ref<PopupAsset> MakeCustom(bool clearQueueToggle) {
    return WithSounds({.TitleTerm = PopupData::CUSTOM,
                       .DescriptionTerm = PopupData::CUSTOM,
                       .PrimaryButtonTerm = PopupData::CUSTOM,
                       .SecondaryButtonTerm = PopupData::CUSTOM,
                       .ClearQueueToggle = clearQueueToggle});
}

using namespace Colors;

// Fields go by position, so a row that needs the last one must spell out an empty secondary
// button, as DeviceDoesNotSupportSku does. "ReconnectPopup" becomes "PopupData/ReconnectPopup",
// with the title "Popups/ReconnectPopup/Title" and the primary button "Popups/Buttons/Rejoin".
const auto STOCK_POPUPS = Map(
    std::vector<StockPopup>{
        {"CloseNoMoreStepsPopup", QUESTION, "flag", Green800, "Ok"},
        {"ConnectionErrorPopup", PROBLEM, "wifi_off", Red900, "Ok"},
        {"CustomerServicePopup", QUESTION, "support_agent", Blue900, "GetHelp"},
        {"CYPResetProgress", QUESTION, "replay", Yellow600, "StartOver", "Cancel"},
        {"DeviceDoesNotSupportSku", FATAL, "phonelink_erase", Red900, "Ok", "", true},
        {"ErrorSembraPopup", PROBLEM, "priority_high", Red900, "TryAgain", "Leave"},
        {"IdleSembraPopup", QUESTION, "hourglass_empty", Purple900, "KeepBuilding"},
        {"LockedPathPopup", QUESTION, "lock", Yellow600, "Ok"},
        {"MaxBuildersPopup", PROBLEM, "groups", Purple900, "Ok"},
        {"ModelSelectionResetProgress", QUESTION, "replay", Yellow600, "StartOver", "Cancel"},
        {"MultiBuildPreviewPopup", QUESTION, "content_copy", Blue900, "Yes", "No"},
        {"NeedUpgradePopup", FATAL, "system_update", Blue900, "Ok"},
        {"NewHostPopup", QUESTION, "star", Yellow600, "Ok"},
        {"PartyEndedPopup", PROBLEM, "event_busy", Purple900, "Ok"},
        {"PartyLostPopup", PROBLEM, "wifi_off", Red900, "Leave"},
        {"PartyServerBusyPopup", PROBLEM, "hourglass_top", Blue900, "TryAgain", "Leave"},
        {"PartyServerStillBusyPopup", PROBLEM, "hourglass_top", Blue900, "Leave"},
        {"PartyUnreachablePopup", PROBLEM, "wifi_off", Red900, "TryAgain", "Leave"},
        {"QuitSembraPopup", QUESTION, "logout", Purple900, "Leave", "Cancel"},
        {"RecommendedBuildersPopup", QUESTION, "groups", Purple900, "Ok"},
        {"ReconnectPopup", PROBLEM, "sync", Blue900, "Rejoin", "Cancel"},
        {"RefusedPartyPopup", PROBLEM, "block", Red900, "Ok"},
        {"ResetSessionPopup", QUESTION, "replay", Yellow600, "StartOver", "Cancel"},
        {"SkuDoesNotExistPopup", FATAL, "search_off", Yellow600, "Ok"},
        {"SkuFailedNoInternetPopup", FATAL, "wifi_off", Red900, "Ok"},
        {"SkuFailedPopup", FATAL, "priority_high", Red900, "Ok"},
        {"StartNoMoreStepsPopup", QUESTION, "flag", Green800, "Ok"},
        {"UnreadableAnswerPopup", PROBLEM, "help", Red900, "Ok"},
        {"UpdateAppPopup", FATAL, "system_update", Blue900, "Ok"},
        {"VideoPlayerFailedLoadingPopup", PROBLEM, "videocam_off", Red900, "Ok"},
        {"VideoPlayerFailedPlaybackPopup", PROBLEM, "videocam_off", Red900, "Ok"},
    },
    [](const StockPopup& popup) {
        // Captures the row by copy, since the vector is a temporary that is gone once the table is
        // built; a reference would dangle if the function ran later.
        return Resource<PopupAsset>("PopupData/" + popup.Name, [popup] { return MakeStock(popup); });
    });

const Resource<PopupAsset> DUAL_BUTTON_POPUP("PopupData/CustomPopupDualButton", [] { return MakeCustom(false); });
// Differs from the dual-button popup only in showing the toggle that clears the queue.
const Resource<PopupAsset> DEBUG_POPUP("PopupData/DebugPopup", [] { return MakeCustom(true); });

} // namespace

} // namespace QudaPlatform
