#pragma once

#include <vector>

#include "co-building/connection/RequestAsyncHandler.h"
#include "co-building/protocol/WebSocketMessageBroadcast.h"

namespace QudaPlatform::CoBuilding {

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

    void Listen();
    void StopListening();
    void OnBuildHistoryResponseMessage(const std::shared_ptr<BuildHistoryResponse>& response);

    std::shared_ptr<BuildHistoryResponse> _response;
    History _buildHistory = std::make_shared<std::vector<HistoricalBuildStep>>();
};

} // namespace QudaPlatform::CoBuilding
