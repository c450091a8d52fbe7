/*
 * Asks the server for the step history over the WebSocket connection and keeps the newest reply as
 * a shared list. The handler listens for replies from construction on and again from each call of
 * ResponseHandler, and a reply ends the listening once it is stored. Refused messages are listened
 * for apart from that, and count while a request waits.
 */
#include "co-building/connection/BuildHistoryRequestHandler.h"

#include "co-building/web-socket/WebSocketActionsHandler.h"
#include "co-building/web-socket/WebSocketEventMediator.h"

namespace QudaPlatform::CoBuilding {

void BuildHistoryRequestHandler::Construct() {
    RequestAsyncHandler::Construct();
    _ignoreConnectedCheck = true;
    // A history that comes before anybody asks is taken in too.
    Listen();
    _webSocketConnection->EventMediator().OnMessageRefused += Bind(this, &BuildHistoryRequestHandler::OnMessageRefused);
}

void BuildHistoryRequestHandler::RequestInitiator() {
    _webSocketConnection->ActionsHandler().SendRequestBuildHistory(true, "").Forget();
}

void BuildHistoryRequestHandler::ResponseHandler() {
    _response = nullptr;
    _isRefused = false;
    Listen();
}

void BuildHistoryRequestHandler::OnCleanup() {
    _response = nullptr;
    _isRefused = false;
    StopListening();
}

void BuildHistoryRequestHandler::Listen() {
    _webSocketConnection->EventMediator().OnBuildHistoryResponseMessage +=
        Bind(this, &BuildHistoryRequestHandler::OnBuildHistoryResponseMessage);
}

void BuildHistoryRequestHandler::StopListening() {
    // Cleanup can come when there is no connection to take the binding from.
    if (_webSocketConnection)
        _webSocketConnection->EventMediator().OnBuildHistoryResponseMessage -=
            Bind(this, &BuildHistoryRequestHandler::OnBuildHistoryResponseMessage);
}

void BuildHistoryRequestHandler::OnBuildHistoryResponseMessage(const std::shared_ptr<BuildHistoryResponse>& response) {
    // Holders of the old list share it and see it emptied; the new list is a separate object, so
    // filling it does not reach them. A null reply leaves the new list empty and _response null,
    // so IsRequestSuccess stays false.
    _buildHistory->clear();
    _buildHistory = std::make_shared<std::vector<HistoricalBuildStep>>();
    if (response) *_buildHistory = response->StepHistory;
    _response = response;
    HistoryIsUpToDate = true;
    OnRequestComplete(_buildHistory);
    StopListening();
}

void BuildHistoryRequestHandler::OnMessageRefused(const std::string& type) {
    // A refusal that comes while nobody waits is ignored, so it cannot count against a request
    // made later.
    if (type == WebSocketMessageBroadcast::BuildHistoryResponse && IsWaitingForResponse()) _isRefused = true;
}

} // namespace QudaPlatform::CoBuilding
