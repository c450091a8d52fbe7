/*
 * Answers a party code request from the code that the connection keeps, or sends for a new one and
 * takes it from the event mediator. The subscription serves a single message: its arrival ends it,
 * or else the cleanup does.
 */
#include "co-building/connection/PartyCodeRequestHandler.h"

#include "co-building/web-socket/WebSocketActionsHandler.h"
#include "co-building/web-socket/WebSocketEventMediator.h"

namespace QudaPlatform::CoBuilding {

bool PartyCodeRequestHandler::PreRequest(const Action<std::shared_ptr<Pincode>>& onComplete) {
    const std::shared_ptr<Pincode> kept = _webSocketConnection->GetPinCodeData();
    if (!kept || PinCodeExtensions::IsExpired(*kept)) return false;
    onComplete(kept);
    // True means that `onComplete` has already run, within this call.
    return true;
}

void PartyCodeRequestHandler::RequestInitiator() { _webSocketConnection->ActionsHandler().SendGetPin().Forget(); }

void PartyCodeRequestHandler::ResponseHandler() {
    // An answer left from an earlier request would make IsRequestSuccess true before the new
    // message arrives.
    _pinCodeResponse = nullptr;
    _webSocketConnection->EventMediator().OnPinCodeMessage += Bind(this, &PartyCodeRequestHandler::OnPinCodeMessage);
}

void PartyCodeRequestHandler::OnPinCodeMessage(const std::shared_ptr<Pincode>& pincode) {
    _pinCodeResponse = pincode;
    _webSocketConnection->EventMediator().OnPinCodeMessage -= Bind(this, &PartyCodeRequestHandler::OnPinCodeMessage);
}

void PartyCodeRequestHandler::OnCleanup() {
    _pinCodeResponse = nullptr;
    if (_webSocketConnection)
        _webSocketConnection->EventMediator().OnPinCodeMessage -=
            Bind(this, &PartyCodeRequestHandler::OnPinCodeMessage);
}

} // namespace QudaPlatform::CoBuilding
