#include "co-building/launcher/party-code/PartyCodeViewerControl.h"

#include "agents/popups/IPopupManagerControl.h"
#include "co-building/connection/IConnectionManager.h"
#include "co-building/connection/PartyCodeRequestHandler.h"
#include "co-building/themes/VarnelFranchiseData.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "engine/async/Wait.h"
#include "services/events/PlatformEvents.h"

namespace QudaPlatform::CoBuilding {
namespace {

const AgentKind<IPartyCodeViewerControl, PartyCodeViewerControlCreateOptions, VarnelAgentFactory>
    KIND([](VarnelAgentFactory& factory, auto& request) {
        auto* view = factory.View<PartyCodeViewerPresentation>(request);
        view->SetFranchiseData(request.Options.VarnelFranchiseData);
        return Make<PartyCodeViewerControl>(view, Make<PartyCodeViewerAbstraction>(request.Options), request.Parent);
    });

} // namespace

void PartyCodeViewerControl::Construct() {
    Control::Construct();
    Presentation->OnTimerElapsed += Bind(this, &PartyCodeViewerControl::RefreshPinCode);
}

void PartyCodeViewerControl::OnDispose() {
    _cancellationTokenSource.Cancel();
    Presentation->OnTimerElapsed -= Bind(this, &PartyCodeViewerControl::RefreshPinCode);
    ForceStopRequest();
}

void PartyCodeViewerControl::Show(Action<> onComplete) {
    Presentation->Show(std::move(onComplete));
    RefreshPinCode();
}

// The request keeps running while the viewer is hidden, so that a code is there when it shows again.
void PartyCodeViewerControl::Hide(Action<> onComplete) {
    Presentation->Hide(std::move(onComplete));
    ForceStopRequest();
}

void PartyCodeViewerControl::SetSessionFull(bool isSessionFull) {
    if (isSessionFull)
        ForceStopRequest();
    else
        RefreshPinCode();
    Presentation->SetSessionFull(isSessionFull);
}

void PartyCodeViewerControl::ForceStopRequest() {
    if (IConnectionManager* connection = Abstraction->ConnectionManager.Get())
        connection->PartyCodeRequestHandler().ForceStopRequest();
}

void PartyCodeViewerControl::RefreshPinCode() {
    if (IsDisposed()) return;
    if (_unsuccessfulRequestCount >= _maxRequestRetries) return ShowConnectionErrorPopup();
    // The fetch under way answers this ask too. Asked again while its request waits, the connection would turn the
    // second request away, and that would count as a failure and start a round of its own, every 5 s, whatever the
    // first one's answer: once the link is lost, those rounds would end in the popup while the code still holds.
    if (std::exchange(_isFetching, true)) return;
    RequestPin().Forget();
}

Task<> PartyCodeViewerControl::RequestPin() {
    const CancellationToken token = _cancellationTokenSource.Token();
    if (_previousRequestFailed) co_await Delay(RETRY_DELAY, token);
    // The code is the party's, and is asked for over its link. While the link is lost the device has said so, and
    // tries to get back in or lets the child try, in the lobby and while building alike: a code asked for meanwhile
    // could only fail, and the failures would end in a word that the party cannot be reached, which stood behind the
    // lost link's and came after it, however that ended.
    co_await WaitWhile(Bind(this,
                            [this] {
                                const IConnectionManager* connection = Abstraction->ConnectionManager.Get();
                                return connection && connection->Session() && !connection->Session()->Id.empty() &&
                                       !connection->IsInSession();
                            }),
                       token);
    IConnectionManager* connection = Abstraction->ConnectionManager.Get();
    if (!connection || IsDisposed()) {
        _isFetching = false;
        co_return;
    }
    connection->PartyCodeRequestHandler().RequestAsync(Bind(this, &PartyCodeViewerControl::OnPinReceived),
                                                       Bind(this, &PartyCodeViewerControl::OnRequestFailed), false);
}

void PartyCodeViewerControl::OnPinReceived(std::shared_ptr<Pincode> pinCode) {
    _isFetching = false;
    // A code that has already run out when it arrives (the two clocks disagree) would leave the viewer waiting for
    // ever; it counts as a failure, so that a new one is asked for.
    if (!pinCode || PinCodeExtensions::IsExpired(*pinCode)) return OnRequestFailed("expired on arrival");
    Presentation->SetPinCode(*pinCode);
    _unsuccessfulRequestCount = 0;
    _previousRequestFailed = false;
}

void PartyCodeViewerControl::OnRequestFailed(std::string) {
    if (IsDisposed()) return;
    _isFetching = false;
    _previousRequestFailed = true;
    ++_unsuccessfulRequestCount;
    RefreshPinCode();
}

void PartyCodeViewerControl::ShowConnectionErrorPopup() {
    if (std::exchange(_isPopupShowing, true)) return;
    // Trying again reaches the server: over a link to a party that was lost, the device asks to be let back in, and
    // a server that no longer holds it says so, which the launcher tells as the end of the party. The popup may be
    // answered once the builder has left the party's screens, this viewer with them.
    const Action<> retry = Bind(this, &PartyCodeViewerControl::OnRetryChosen);
    const Action<> tryAgain = [connection = Abstraction->ConnectionManager, retry] {
        const bool isLost = connection && !connection->IsConnected() && !connection->IsReconnecting() &&
                            connection->Session() && !connection->Session()->Id.empty();
        if (isLost) connection->TryReconnect();
        retry();
    };
    Raise(PopupEventArgument({.PopupName = ConnectionErrorPopup,
                              .OnPrimaryButtonClicked = tryAgain,
                              .OnSecondaryButtonClicked = Bind(this, &PartyCodeViewerControl::OnLeaveChosen)}));
}

void PartyCodeViewerControl::OnRetryChosen() {
    _isPopupShowing = false;
    _unsuccessfulRequestCount = 0;
    RefreshPinCode();
}

void PartyCodeViewerControl::OnLeaveChosen() {
    _isPopupShowing = false;
    Raise(ExitExperienceEventArgument{});
}

} // namespace QudaPlatform::CoBuilding
