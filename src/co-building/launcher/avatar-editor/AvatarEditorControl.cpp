/*
 * Runs the avatar chooser between the server and the view. A tap goes from the view through the
 * control to the server; the session message that follows makes the abstraction ask for a new list
 * of free avatars, and that list, merged with the session's builders, goes back to the view as one
 * state per avatar. A flag carried from the message to the list tells the view whether the
 * player's own avatar was what changed. The registration at the end assembles view, abstraction
 * and control on request.
 */
#include <algorithm>

#include "co-building/connection/IConnectionManager.h"
#include "co-building/launcher/ILauncherControl.h"
#include "co-building/launcher/avatar-editor/AvatarEditorPresentation.h"
#include "co-building/launcher/avatar-editor/IAvatarEditorControl.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "engine/text/Format.h"
#include "services/tracking/TrackingEvents.h"
#include "services/tracking/TrackingService.h"

namespace QudaPlatform::CoBuilding {
namespace {

using BuilderRef = std::shared_ptr<Builder>;
using SessionRef = std::shared_ptr<Session>;

/// Which avatars are free, the own one and the taken ones, from the server's lists and the session; and the choice
/// sent back.
class AvatarEditorAbstraction final : public BaseLauncherScreenAbstraction {
public:
    using BaseLauncherScreenAbstraction::BaseLauncherScreenAbstraction;

    // Carries one state per avatar, at the avatar's index, and whether the own avatar has changed
    // since the last list.
    Event<const std::vector<AvatarState>&, bool> AvatarsRefreshed;
    Event<> AvatarNotAvailable;

    // Kept apart from construction so that the control can subscribe to the events first. Without
    // a connection it neither subscribes nor asks.
    void Listen() {
        IConnectionManager* connection = ConnectionManager.Get();
        if (!connection) return;
        connection->OnSessionMessage += Bind(this, &AvatarEditorAbstraction::OnSessionMessage);
        connection->OnSimpleMessage += Bind(this, &AvatarEditorAbstraction::OnSimpleMessage);
        connection->OnAvailableAvatars += Bind(this, &AvatarEditorAbstraction::OnAvailableAvatars);
        // Sent after the handlers are in place; the result is not awaited here but arrives through
        // OnAvailableAvatars.
        connection->ActionsHandler().SendRequestAvailableAvatars().Forget();
    }

    // A disposed chooser neither asks nor hears.
    void Dispose() override {
        if (IConnectionManager* connection = ConnectionManager.Get()) {
            // Mirrors Listen: a handler added there needs its removal here.
            connection->OnSessionMessage -= Bind(this, &AvatarEditorAbstraction::OnSessionMessage);
            connection->OnSimpleMessage -= Bind(this, &AvatarEditorAbstraction::OnSimpleMessage);
            connection->OnAvailableAvatars -= Bind(this, &AvatarEditorAbstraction::OnAvailableAvatars);
        }
        BaseLauncherScreenAbstraction::Dispose();
    }

    // Works in two passes whose order matters. If the list holds 0 and 2, avatar 1 is first locked
    // as not free; if the session then shows that the player has 1, it becomes Selected. The other
    // way round, the own avatar would end up locked.
    std::vector<AvatarState> GetAvatarsStates() const {
        std::vector<AvatarState> states(Builder::MaxNumberOfAvatars, AvatarState::Unselected);
        // No list yet leaves all avatars unselected, whereas a list that came empty locks them all
        // until the session marks the own one.
        if (_avatarsList)
            for (int i = 0; i < Builder::MaxNumberOfAvatars; ++i)
                if (std::ranges::find(*_avatarsList, i) == _avatarsList->end()) states[i] = AvatarState::Locked;
        IConnectionManager* connection = ConnectionManager.Get();
        const SessionRef session = connection ? connection->Session() : nullptr;
        if (!session) return states;
        for (const BuilderRef& builder : session->Builders()) {
            // The index is used to write into the vector, so a builder without a valid avatar has
            // to be passed over.
            if (!builder || builder->AvatarIndex < 0 || builder->AvatarIndex >= Builder::MaxNumberOfAvatars) continue;
            states[builder->AvatarIndex] = builder->IsPlayer(*session) ? AvatarState::Selected : AvatarState::Locked;
        }
        return states;
    }

    void SendChooseAvatar(int avatarIndex) {
        if (IConnectionManager* connection = ConnectionManager.Get())
            connection->ActionsHandler().SendChooseAvatar(avatarIndex).Forget();
    }

private:
    void OnSessionMessage(const std::string& opCode, const SessionRef& session, const BuilderRef& builder) {
        // These four messages can change who holds which avatar; others ask for no new list.
        if (opCode != WebSocketMessageBroadcast::MessageBuilderJoinedSession &&
            opCode != WebSocketMessageBroadcast::MessageSessionJoined &&
            opCode != WebSocketMessageBroadcast::MessageBuilderLeftSession &&
            opCode != WebSocketMessageBroadcast::MessageAvatarChanged)
            return;
        // Only the next list clears it: another builder's message in between must not make the own change count
        // as none.
        if (opCode == WebSocketMessageBroadcast::MessageAvatarChanged && builder && session &&
            builder->IsPlayer(*session))
            _myBuilderChanged = true;
        // The message itself does not update the view; the states are worked out when the new list
        // arrives.
        if (IConnectionManager* connection = ConnectionManager.Get())
            connection->ActionsHandler().SendRequestAvailableAvatars().Forget();
    }

    void OnSimpleMessage(const std::string& type) {
        if (type == WebSocketMessageBroadcast::MessageAvatarNotAvailable) AvatarNotAvailable();
    }

    void OnAvailableAvatars(const std::vector<int>& available) {
        // Stored before the event is raised, because GetAvatarsStates reads it.
        _avatarsList = available;
        // Read and cleared in one step, so one own change is reported with one list and the next
        // list reports false again.
        const bool myBuilderChanged = std::exchange(_myBuilderChanged, false);
        AvatarsRefreshed(GetAvatarsStates(), myBuilderChanged);
    }

    bool _myBuilderChanged = false;
    std::optional<std::vector<int>> _avatarsList;
};

/// Wires the chooser's view to the server's answers: a tap sends the choice and takes the large avatar away, which
/// comes back with the server's confirmation, or as it was on a refusal.
class AvatarEditorControl final : public BaseLauncherScreenControl<IAvatarEditorPresentation, AvatarEditorAbstraction>,
                                  public virtual IAvatarEditorControl {
public:
    using BaseLauncherScreenControl::BaseLauncherScreenControl;

    void Show(Action<> onComplete) override {
        RaiseBackButtonState();
        // Passing true treats the states as an own change, so the large picture follows the
        // current choice even if it already shows an avatar.
        Presentation->SetAvatarsStates(Abstraction->GetAvatarsStates(), true);
        BaseLauncherScreenControl::Show(std::move(onComplete));
    }

    void ShowImmediate(Action<> onComplete) override {
        Presentation->SetAvatarsStates(Abstraction->GetAvatarsStates(), true);
        RaiseBackButtonState();
        BaseLauncherScreenControl::ShowImmediate(std::move(onComplete));
    }

protected:
    void Construct() override {
        BaseLauncherScreenControl::Construct();
        Presentation->SpawnAvatars();
        Presentation->CheckLayoutOrientation();
        HideImmediate({});
        Presentation->SetAvatarsStates(Abstraction->GetAvatarsStates(), true);
        Abstraction->AvatarsRefreshed += Bind(this, &AvatarEditorControl::OnAvatarsRefreshed);
        Abstraction->AvatarNotAvailable += Bind(this, &AvatarEditorControl::OnAvatarNotAvailable);
        Presentation->ReadyToStart += Bind(this, &AvatarEditorControl::OnReadyToStart);
        Presentation->AvatarSelected += Bind(this, &AvatarEditorControl::OnAvatarSelected);
        // Comes last because it sends the first request, whose answer needs the subscriptions
        // above.
        Abstraction->Listen();
    }

    void OnDispose() override {
        BaseLauncherScreenControl::OnDispose();
        Abstraction->AvatarsRefreshed -= Bind(this, &AvatarEditorControl::OnAvatarsRefreshed);
    }

    std::unique_ptr<EventArgument> GenerateBackButtonEventArgument() override {
        return std::make_unique<AvatarEditorBackButtonEventArgument>();
    }

private:
    // Both ways of showing the screen call this, so the back button can be used however the screen
    // was opened.
    void RaiseBackButtonState() {
        LauncherBackButtonSetStateEventArgument event;
        event.Interactable = true;
        Notify(event);
    }

    void OnAvatarsRefreshed(const std::vector<AvatarState>& states, bool myBuilderChanged) {
        Presentation->SetAvatarsStates(states, myBuilderChanged);
    }
    void OnAvatarNotAvailable() { Presentation->CancelAvatarHiding(); }
    void OnReadyToStart() { Raise(AvatarEditorReadyEventArgument{}); }

    void OnAvatarSelected(int avatarIndex) {
        if (ITrackingService* tracking = Abstraction->TrackingService.Get())
            tracking->TrackEvent(
                ButtonClick{.Label = Format("{0}-{1}", "vn-avatar-selected-clicked-with-index", avatarIndex)});
        // The view starts hiding before the choice is sent, so the confirmation finds the hiding
        // under way and continues it instead of starting it.
        Presentation->NewAvatarSelected(avatarIndex);
        Abstraction->SendChooseAvatar(avatarIndex);
    }
};

const AgentKind<IAvatarEditorControl, AvatarEditorControlCreateOptions, VarnelAgentFactory>
    KIND([](VarnelAgentFactory& factory, auto& request) {
        auto* view = factory.View<AvatarEditorPresentation>(request);
        view->GetSceneObject()->Name = "AvatarEditor";
        // The theme is set before the control is made, since spawning the bubbles hands them the
        // theme's avatar data.
        view->SetFranchiseData(VarnelAgentFactory::Theme(request.Options.FranchiseManager.Get()));
        return Make<AvatarEditorControl>(view, Make<AvatarEditorAbstraction>(request.Options), request.Parent,
                                         factory.AudioManager, request.Options);
    });

} // namespace
} // namespace QudaPlatform::CoBuilding
