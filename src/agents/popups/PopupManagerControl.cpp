/*
 * Keeps the requested dialogs sorted by falling priority and has the presentation show the front
 * one. A request is merged with its popup's resource, queued, and shown at once if it lands in
 * front. A button press runs the request's callback; the close that may follow reports the entry,
 * removes it and shows the next. The front entry is looked up afresh after callbacks, since these
 * may show, close or clear dialogs. When the queue is empty, the layer is hidden and OnPopupClosed
 * is raised.
 */
#include "agents/popups/PopupManagerPresentation.h"
#include "engine/core/ScopeExit.h"
#include "engine/storage/Resources.h"
#include "engine/text/Strings.h"
#include "framework/agents/AgentFactory.h"
#include "services/audio/IAudioManager.h"

namespace QudaPlatform {
namespace {

using ButtonType = PopupArguments::ButtonType;

constexpr auto DEBUG_POPUP = "DebugPopup";
// Counted in bytes, not characters, as it is compared with std::string::size.
constexpr std::size_t LONGEST_DEBUG_TITLE = 199;

bool IsDebug(const PopupEntry& entry) { return entry->Arguments.PopupName == DEBUG_POPUP; }

// The callback that learns the button runs before the plain one. Entries dropped by ClearQueue
// come through here too, with ButtonType::Close.
void ReportClose(const PopupArguments& arguments, ButtonType button) {
    arguments.OnCloseWithButtonType(button);
    arguments.OnClose();
}

struct PopupManagerAbstraction final : Abstraction {
    static constexpr auto Root = "PopupData/";

    explicit PopupManagerAbstraction(CreatePopupManagerOptions options) : Options(std::move(options)) {}

    const CreatePopupManagerOptions Options;

    /// The popup's own data, with what the request overrides.
    PopupData GetPopupData(const PopupArguments& request) const {
        // A request for "Quit" loads "PopupData/Quit", so a popup's resource must be defined under
        // that prefix.
        const auto asset = Resources::Load<PopupAsset>(Root + request.PopupName);
        if (!asset) throw ArgumentException("There is no popup named '" + request.PopupName + "'.");

        // The overrides go into a copy, so a later request for the same popup starts from its own
        // values again.
        PopupData data = asset->Data;
        if (!data.OverrideBackgroundColorStyle) data.BackgroundColorStyle = Options.DefaultBackgroundColorStyle;
        // These two are taken over even if the request leaves them empty, while a prefab replaces
        // the popup's own only if one is given.
        data.OnPopUpSpawned = request.OnPopUpSpawned;
        data.GetActivePopup = request.GetActivePopup;
        if (request.Prefab) data.Prefab = request.Prefab;
        if (request.ContentImagePrefab) data.ContentImagePrefab = request.ContentImagePrefab;
        if (const auto& custom = request.CustomPopupData) {
            // A text that the request gives stands in place of the popup's own.
            const auto take = [](std::string& term, std::string& text, const std::string& given) {
                // The custom text is overwritten even by an empty one, but the term changes only
                // for a text that isn't empty. A localisation key therefore stays in force when
                // the request gives no text.
                text = given;
                if (!given.empty()) term = PopupData::CUSTOM;
            };
            take(data.TitleTerm, data.TitleCustomText, custom->Title);
            take(data.DescriptionTerm, data.DescriptionCustomText, custom->Description);
            take(data.PrimaryButtonTerm, data.PrimaryButtonCustomText, custom->PrimaryText);
            take(data.SecondaryButtonTerm, data.SecondaryButtonCustomText, custom->SecondaryText);
        }
        return data;
    }
};

/// The queue of dialogs, whose first entry is the one on screen. Any callback may change the queue.
class PopupManagerControl final : public Control<PopupManagerPresentation, PopupManagerAbstraction>,
                                  public virtual IPopupManagerControl,
                                  public virtual IBackButtonPopupHandler {
public:
    PopupManagerControl(PopupManagerPresentation* view, PopupManagerAbstraction* data, IMediator* parent,
                        IAudioManager* audioManager)
        : Control(view, data, parent), _audioManager(audioManager) {}

    void ShowPopup(PopupArguments popupArguments) override {
        if (IsDisposed()) return;
        GetSortingManager()->MoveToFront(Presentation);
        OnPopupShown();
        // Must be built before the next line moves the arguments into the entry.
        PopupData data = Abstraction->GetPopupData(popupArguments);
        const auto entry = std::make_shared<PopupArgumentsAndData>(std::move(popupArguments), std::move(data));
        // Tested before the insertion, while an empty queue still means that the layer has to fade
        // in.
        if (_popupQueue.empty()) Presentation->Show({});

        // Only a strictly lower priority is passed, so equal ones keep their order of arrival: a
        // new 3 joins 5, 3, 3, 1 just before the 1.
        const auto place = std::ranges::find_if(
            _popupQueue, [&](const PopupEntry& queued) { return queued->Data.Priority < entry->Data.Priority; });
        // Worked out before the insertion, which can invalidate the iterator.
        const bool comesFirst = place == _popupQueue.begin();
        // A name that is already queued is not added again. Debug dialogs all share one name and
        // are exempt, so that several can wait.
        if (IsDebug(entry) || !GetPopupArgumentsAndData(entry->Arguments.PopupName)) _popupQueue.insert(place, entry);
        // The dialog shown until now loses its place on screen but not in the queue, and is built
        // again when it returns to the front.
        if (comesFirst) Presentation->CloseCurrentPopup(Bind(this, &PopupManagerControl::ShowNext));
    }

    void ShowDebugPopup(const std::string& message, const std::string& primaryText,
                        const std::optional<std::string>& secondaryText, Action<> onClose, Action<> onPrimary,
                        Action<> onSecondary) override {
        PopupArguments request{.PopupName = DEBUG_POPUP, .OnClose = std::move(onClose)};
        const std::vector<std::string> lines = Strings::Split(message, '\n');
        // A message of "Error", "A" and "B", each ended by a line feed, gets the title "Error" and
        // a body of "A" and "B". A first line of 200 bytes is too long for a title, so the whole
        // message becomes the description.
        if (lines.size() < 2 || lines.front().size() > LONGEST_DEBUG_TITLE) {
            request.CustomPopupData = {.Description = message, .PrimaryText = primaryText};
        } else {
            // Callers end their message with a line feed, so the last piece is no line.
            const std::string body = Strings::Join({lines.begin() + 1, lines.end() - 1}, "\n");
            request.CustomPopupData = {lines.front(), body, primaryText, secondaryText.value_or("")};
            request.OnPrimaryButtonClicked = std::move(onPrimary);
            request.OnSecondaryButtonClicked = std::move(onSecondary);
        }
        ShowPopup(std::move(request));
    }

    bool HasActivePopup() const override { return !_popupQueue.empty(); }
    // Null stands for an empty queue; Press and Close let it through, so that ShowNext can still
    // hide the layer.
    PopupEntry CurrentPopUp() const override { return HasActivePopup() ? _popupQueue.front() : nullptr; }

    // Passes over debug dialogs, so the result may be waiting behind the one on screen. It is null
    // when only debug dialogs are queued.
    PopupEntry GetFirstPopupArgumentsAndData() const override {
        const auto entry = std::ranges::find_if_not(_popupQueue, IsDebug);
        return entry == _popupQueue.end() ? nullptr : *entry;
    }

    PopupEntry GetPopupArgumentsAndData(const std::string& popupName) const override {
        for (const PopupEntry& entry : _popupQueue)
            if (entry->Arguments.PopupName == popupName) return entry;
        return nullptr;
    }

    // Reads the data rather than the screen: without a custom text, the localisation key comes
    // back untranslated.
    std::string GetActivePopupDescription() const override {
        if (!HasActivePopup()) return "";
        const PopupData& data = _popupQueue.front()->Data;
        return data.DescriptionCustomText.empty() ? data.DescriptionTerm : data.DescriptionCustomText;
    }

    // Plays no click and runs no button callback; the entry is just reported as closed.
    void ClosePopup() override { Close(CurrentPopUp(), ButtonType::Close); }
    void ToggleClearQueue() override { SetClearQueueToggleValue(!_shouldClearQueue); }

    void PrimaryAction() override {
        Press(ButtonType::Primary, &PopupData::PrimaryButtonClick, &PopupArguments::CloseOnPrimaryButtonClicked,
              &PopupArguments::OnPrimaryButtonClicked);
    }

    void SecondaryAction() override {
        Press(ButtonType::Secondary, &PopupData::SecondaryButtonClick, &PopupArguments::CloseOnSecondaryButtonClicked,
              &PopupArguments::OnSecondaryButtonClicked);
    }

    // Drops the front entry without running its close callbacks and without showing the next one.
    // Debug dialogs cleared along with it are reported.
    void DismissActivePopup() override {
        Presentation->CloseCurrentPopup({});
        if (HasActivePopup()) Remove(CurrentPopUp(), _shouldClearQueue);
    }

private:
    void Construct() override {
        Control::Construct();
        if (const auto& prefabs = Abstraction->Options.OverridePopupPrefabs)
            Presentation->SetDefaultPopupManagerPrefab(*prefabs);
        Presentation->OnPrimaryAction += Bind(this, &PopupManagerControl::PrimaryAction);
        Presentation->OnSecondaryAction += Bind(this, &PopupManagerControl::SecondaryAction);
        Presentation->OnCloseButtonPressed += Bind(this, [this] {
            Press(ButtonType::Close, &PopupData::CloseButtonClick, &PopupArguments::CloseOnCloseButtonClicked,
                  &PopupArguments::OnCloseButtonClicked);
        });
        // Follows the user's changes to the toggle; changes made from this side go through
        // SetClearQueueToggleValue.
        Presentation->OnClearQueueToggleChanged += Bind(this, [this](bool value) { _shouldClearQueue = value; });
    }

    void OnDispose() override { ClearQueue(false); }

    void Press(ButtonType button, Ref<AudioClip> PopupData::* sound, bool PopupArguments::* closes,
               Action<> PopupArguments::* callback) {
        // Holding the entry here keeps it alive if its own callback takes it out of the queue.
        const PopupEntry entry = CurrentPopUp();
        if (entry) {
            _audioManager->PlaySfx(entry->Data.*sound);
            (entry->Arguments.*callback)();
            // The callback may have closed its own dialog already. Without the second test, that
            // close would be reported twice.
            if (!(entry->Arguments.*closes) || !Contains(_popupQueue, entry)) return;
        }
        Close(entry, button);
    }

    /// A dialog that has come before the entry in the meantime stays on screen.
    void Close(const PopupEntry& entry, ButtonType button) {
        // The toggle's value is captured now, because a close callback may show another dialog,
        // and ShowNext then resets the field before Remove runs.
        const Action<> closeAndAdvance = Bind(this, [this, entry, button, clearsQueue = _shouldClearQueue] {
            if (entry) {
                // Its own callbacks may close it again, or dispose of the queue.
                if (Contains(_closing, entry)) return;
                _closing.push_back(entry);
                const ScopeExit closed([&] { RemoveFirst(_closing, entry); });
                // The entry is still queued while its callbacks run, so CurrentPopUp can return it
                // to them.
                ReportClose(entry->Arguments, button);
                Remove(entry, clearsQueue);
            }
            ShowNext();
        });
        // An entry that is not in front has no dialog to take down, so it is only reported and
        // removed.
        if (entry == CurrentPopUp())
            Presentation->CloseCurrentPopup(closeAndAdvance);
        else
            closeAndAdvance();
    }

    void Remove(const PopupEntry& entry, bool clearsQueue) {
        // An entry with ExitApp stays queued after it is reported, and nothing is cleared; if it
        // is still in front, ShowNext brings its dialog back.
        if (entry->Arguments.ExitApp) return;
        RemoveFirst(_popupQueue, entry);
        if (clearsQueue) ClearQueue(true);
    }

    void ShowNext() {
        // A callback may have put a dialog on screen before the close that ran it gets here, so
        // this must cope with being called twice.
        if (IsDisposed() || Presentation->HasPopup()) return;
        const PopupEntry entry = CurrentPopUp();
        // The lambda holds its own copy of the event, not this object, so it can run after a fade
        // that outlasts the control.
        if (!entry) return Presentation->Hide([subscribers = OnPopupClosed] { subscribers(); });
        // This pointer leads to the data but shares ownership of the whole entry, so the data
        // lives for as long as the presentation keeps it.
        Presentation->ShowPopup(entry->Arguments.PopupName, {entry, &entry->Data}, false);
        // Comes after ShowPopup, because the presentation passes the value to the dialog it
        // currently has.
        SetClearQueueToggleValue(entry->Data.ClearQueueToggle);
    }

    void ClearQueue(bool onlyDebug) {
        const auto matches = [=](const PopupEntry& entry) { return !onlyDebug || IsDebug(entry); };
        // Matches are copied and erased before the first is reported, so callbacks can change the
        // queue without disturbing the loop. Entries in _closing are left to the Close call that
        // is already reporting them.
        const std::vector<PopupEntry> removed = Filter(_popupQueue, matches);
        std::erase_if(_popupQueue, matches);
        for (const PopupEntry& entry : removed)
            if (!Contains(_closing, entry)) ReportClose(entry->Arguments, ButtonType::Close);
    }

    void SetClearQueueToggleValue(bool value) {
        _shouldClearQueue = value;
        Presentation->SetClearQueueToggleValue(value);
    }

    Ref<IAudioManager> _audioManager;
    std::vector<PopupEntry> _popupQueue;
    /// Those whose close callbacks are running.
    std::vector<PopupEntry> _closing;
    // Belongs to the dialog on screen; ShowNext sets it anew from the data of the one it shows.
    bool _shouldClearQueue = false;
};

const AgentKind<IPopupManagerControl, CreatePopupManagerOptions> KIND([](AgentFactory& factory, auto& request) {
    auto* view = factory.View<PopupManagerPresentation>(request);
    return Make<PopupManagerControl>(view, Make<PopupManagerAbstraction>(request.Options), request.Parent,
                                     factory.AudioManager);
});

} // namespace

} // namespace QudaPlatform
