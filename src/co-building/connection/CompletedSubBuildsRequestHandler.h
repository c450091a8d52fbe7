#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "co-building/connection/RequestAsyncHandler.h"
#include "co-building/protocol/WebSocketMessageBroadcast.h"

namespace QudaPlatform::CoBuilding {

/// The sub-builds of the session that are finished, as the server last listed them and as messages added since.
class ISubBuildsListRequestHandler : public virtual IRequestAsyncHandler<std::shared_ptr<CompletedSubBuildsData>> {
public:
    Event<const std::shared_ptr<CompletedSubBuildsData>&> OnSubBuildsCompleted;

    /// The same list for the handler's whole life; a reply replaces what it holds.
    virtual const std::vector<std::shared_ptr<SubBuildItemData>>& SubBuildsCompleted() const = 0;
    /// Also true when only the session says so.
    virtual bool AnyCompletedSubBuilds() const = 0;
    /// Records one sub-build from a message, or updates its entry. Past `Limits::MOST_CO_BUILDING_COMPLETED_SUB_BUILDS`
    /// entries a new sub-build is let go, as a longer list from the server is refused. Raises nothing.
    virtual void AddCompletedSubBuild(const SubbuildData& data) = 0;
};

class CompletedSubBuildsRequestHandler final : public RequestAsyncHandler<std::shared_ptr<CompletedSubBuildsData>>,
                                               public virtual ISubBuildsListRequestHandler {
public:
    using RequestAsyncHandler::RequestAsyncHandler;

    const std::vector<std::shared_ptr<SubBuildItemData>>& SubBuildsCompleted() const override {
        return _subBuildsCompleted;
    }
    bool AnyCompletedSubBuilds() const override;
    void AddCompletedSubBuild(const SubbuildData& data) override;

protected:
    void Construct() override;

private:
    bool PreRequest(const Action<std::shared_ptr<CompletedSubBuildsData>>&) override { return false; }
    void RequestInitiator() override;
    void ResponseHandler() override;
    void OnCleanup() override;
    bool IsRequestSuccess() const override { return _response != nullptr; }
    std::shared_ptr<CompletedSubBuildsData> GetRequestResult() const override { return _response; }

    void OnSubBuildsCompletedMessage(const std::shared_ptr<CompletedSubBuildsData>& data);
    /// Finds the entry's builder in the session, or makes a stand-in for one who has left.
    void Refresh(SubBuildItemData& entry) const;

    std::shared_ptr<CompletedSubBuildsData> _response;
    std::vector<std::shared_ptr<SubBuildItemData>> _subBuildsCompleted;
    /// The first entry of each sub-build: a server that has lost track of its session sends thousands of sub-builds
    /// of their own, and a search of the list for each made their cost grow with their square.
    std::unordered_map<std::string, std::shared_ptr<SubBuildItemData>> _entries;
    /// The new sub-builds let go since the list was last replaced, past the ceiling of what it holds.
    std::size_t _letGo = 0;
};

} // namespace QudaPlatform::CoBuilding
