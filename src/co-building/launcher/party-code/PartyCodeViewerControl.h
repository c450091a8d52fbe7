#pragma once

#include "co-building/launcher/party-code/IPartyCodeViewerControl.h"
#include "co-building/launcher/party-code/PartyCodeViewerPresentation.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "framework/agents/Control.h"

namespace QudaPlatform::CoBuilding {

/// The viewer's services.
class PartyCodeViewerAbstraction final : public Abstraction {
public:
    explicit PartyCodeViewerAbstraction(const PartyCodeViewerControlCreateOptions& options)
        : ConnectionManager(options.ConnectionManager), LocalizationService(options.LocalizationService) {}

    Handle<IConnectionManager> ConnectionManager;
    Handle<ILocalizationService> LocalizationService;
};

using IPartyCodeViewerAbstraction = PartyCodeViewerAbstraction;

/// Asks the server for the code whenever the one shown runs out, and again 5 s after each failure; the fifth failure
/// in a row asks the builder whether to try again or to leave.
class PartyCodeViewerControl final : public Control<IPartyCodeViewerPresentation, IPartyCodeViewerAbstraction>,
                                     public virtual IPartyCodeViewerControl {
public:
    static constexpr int _maxRequestRetries = 5;
    static constexpr auto ConnectionErrorPopup = "ErrorSembraPopup";

    using Control::Control;

    void Show(Action<> onComplete) override;
    void Hide(Action<> onComplete) override;
    void SetSessionFull(bool isSessionFull) override;
    void SetShouldShowDescription(bool shouldShow) override { Presentation->SetShouldShowDescription(shouldShow); }

    int UnsuccessfulRequestCount() const { return _unsuccessfulRequestCount; }

protected:
    void Construct() override;
    void OnDispose() override;

private:
    static constexpr float RETRY_DELAY = 5;

    void RefreshPinCode();
    Task<> RequestPin();
    void OnPinReceived(std::shared_ptr<Pincode> pinCode);
    void OnRequestFailed(std::string reason);
    void ShowConnectionErrorPopup();
    void OnRetryChosen();
    void OnLeaveChosen();
    void ForceStopRequest();

    int _unsuccessfulRequestCount = 0;
    bool _previousRequestFailed = false;
    /// A code is being fetched: its request waits for the answer, or for the delay after a failure to end.
    bool _isFetching = false;
    /// Asks that come while the popup stands, at a code's expiry or with the party's news, raise it no second time.
    bool _isPopupShowing = false;
    CancellationTokenSource _cancellationTokenSource;
};

} // namespace QudaPlatform::CoBuilding
