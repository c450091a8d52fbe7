#pragma once

#include <vector>

#include "co-building/connection/RequestAsyncHandler.h"
#include "co-building/manager/ApiClient.h"
#include "co-building/protocol/WebSocketMessageBroadcast.h"

namespace QudaPlatform::CoBuilding {

/// The step history that a start waited for did not come, and why, as its question failed: for example the server did
/// not answer in time, or its answer came in a form that the device cannot take. What the builder is told follows from
/// the kind.
struct BuildHistoryFailure : BackEndException {
    explicit BuildHistoryFailure(RequestFailure what) : BackEndException("BuildHistoryRequestHandler"), What(what) {}

    RequestFailure What;
};

/// The steps that this builder has finished, as the server keeps them, and whether they are still current.
class IBuildHistoryRequestHandler : public virtual IRequestAsyncHandler<std::shared_ptr<BuildHistoryResponse>> {
public:
    using History = std::shared_ptr<std::vector<HistoricalBuildStep>>;

    Event<const History&> OnRequestComplete;

    /// Cleared by every step handed out, set by every history that arrives.
    bool HistoryIsUpToDate = false;
    /// The step handed out last, in history form.
    std::shared_ptr<HistoricalBuildStep> LatestBuildStep;

    /// A reply empties the list given out so far, and the next call gives a new one.
    virtual History GetBuildHistory() const = 0;
};

class BuildHistoryRequestHandler final : public RequestAsyncHandler<std::shared_ptr<BuildHistoryResponse>>,
                                         public virtual IBuildHistoryRequestHandler {
public:
    using RequestAsyncHandler::RequestAsyncHandler;

    History GetBuildHistory() const override { return _buildHistory; }

protected:
    void Construct() override;

private:
    bool PreRequest(const Action<std::shared_ptr<BuildHistoryResponse>>&) override { return false; }
    void RequestInitiator() override;
    void ResponseHandler() override;
    void OnCleanup() override;
    bool IsRequestSuccess() const override { return _response != nullptr; }
    std::shared_ptr<BuildHistoryResponse> GetRequestResult() const override { return _response; }
    bool IsRequestRefused() const override { return _isRefused; }

    void Listen();
    void StopListening();
    void OnBuildHistoryResponseMessage(const std::shared_ptr<BuildHistoryResponse>& response);
    void OnMessageRefused(const std::string& type);

    std::shared_ptr<BuildHistoryResponse> _response;
    /// A history came while a request waited, and could not be taken.
    bool _isRefused = false;
    History _buildHistory = std::make_shared<std::vector<HistoricalBuildStep>>();
};

} // namespace QudaPlatform::CoBuilding
