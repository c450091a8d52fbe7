#pragma once

#include <memory>
#include <optional>

#include "agents/popups/PopupData.h"
#include "content/launch/HostProviders.h"
#include "engine/core/Event.h"
#include "framework/agents/IControl.h"

namespace QudaPlatform {

struct CustomPopupData {
    std::string Title;
    std::string Description;
    std::string PrimaryText;
    std::string SecondaryText;
};

/// One request for a dialog.
struct PopupArguments {
    enum class ButtonType { Primary, Secondary, Close };

    /// The dialog comes back after every button.
    bool ExitApp = false;
    /// Its data lies under "PopupData/".
    std::string PopupName;
    /// Also when it is cleared from the queue without having been shown.
    Action<> OnClose;
    Action<ButtonType> OnCloseWithButtonType;
    Action<> OnPrimaryButtonClicked;
    bool CloseOnPrimaryButtonClicked = true;
    Action<> OnSecondaryButtonClicked;
    bool CloseOnSecondaryButtonClicked = true;
    Action<> OnCloseButtonClicked;
    bool CloseOnCloseButtonClicked = true;
    /// With the dialog and its custom content, if any; again whenever a rotation rebuilds it.
    Action<Popup*, SceneObject*> OnPopUpSpawned;
    ObjectTemplate Prefab;
    std::optional<QudaPlatform::CustomPopupData> CustomPopupData;
    ObjectTemplate ContentImagePrefab;
    Callback<Popup*()> GetActivePopup;
};

/// A request in the queue, with its own copy of the popup's data.
struct PopupArgumentsAndData {
    PopupArguments Arguments;
    PopupData Data;
};
using PopupEntry = std::shared_ptr<PopupArgumentsAndData>;

struct PopupEventArgument : EventArgument {
    explicit PopupEventArgument(QudaPlatform::PopupArguments arguments) : PopupArguments(std::move(arguments)) {}
    QudaPlatform::PopupArguments PopupArguments;
};

struct DebugPopupEventArgument : EventArgument {
    explicit DebugPopupEventArgument(std::string message) : Message(std::move(message)) {}
    std::string Message;
};

struct PopupPrefabs {
    ObjectTemplate PortraitPopup;
    ObjectTemplate PortraitPopupTablet;
    ObjectTemplate LandscapePopup;
};

struct CreatePopupManagerOptions {
    std::string Culture;
    std::optional<PopupPrefabs> OverridePopupPrefabs;
    Types::ColorStyle DefaultBackgroundColorStyle = Types::ColorStyle::Secondary;
};

/// Shows one modal dialog at a time, and keeps the others waiting by priority.
class IPopupManagerControl : public virtual IControl, public virtual IDebugPopupQueue {
public:
    /// For every request, even one that waits or is dropped.
    Event<> OnPopupShown;
    /// When the last dialog has gone and the layer has faded out.
    Event<> OnPopupClosed;

    /// Dropped when a popup of that name is queued already. Throws for an unknown name.
    virtual void ShowPopup(PopupArguments popupArguments) = 0;
    virtual bool HasActivePopup() const = 0;
    /// The custom description, or else the untranslated key.
    virtual std::string GetActivePopupDescription() const = 0;
    virtual void ClosePopup() = 0;
    /// As if the button had been tapped.
    virtual void PrimaryAction() = 0;
    virtual void SecondaryAction() = 0;
    virtual void ToggleClearQueue() = 0;

    /// These three give null when there is none.
    virtual PopupEntry CurrentPopUp() const = 0;
    /// Passes over debug dialogs.
    virtual PopupEntry GetFirstPopupArgumentsAndData() const = 0;
    virtual PopupEntry GetPopupArgumentsAndData(const std::string& popupName) const = 0;
};

class IBackButtonPopupHandler {
public:
    virtual ~IBackButtonPopupHandler() = default;
    /// Runs no callback, and shows no next dialog.
    virtual void DismissActivePopup() = 0;
};

} // namespace QudaPlatform
