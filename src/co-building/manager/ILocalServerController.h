#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "co-building/manager/ApiClient.h"
#include "engine/async/Task.h"

namespace Engine {
class IWebSocket;
}

namespace QudaPlatform {
class CoreBiStep;
class CoreSubBuildInfo;
class IQudaWexaService;
} // namespace QudaPlatform

namespace QudaPlatform::CoBuilding {

class Builder;
struct Pincode;

/// The switches of the simulated server that tests and debug screens turn.
struct LocalServerSwitches {
    /// Steps announce the bags to open.
    bool UseBags = true;
    /// Every multi-build is announced as copies of 2.
    bool SplitMultibuilds = true;
    /// The next sub-build is one that waits for nothing, instead of the last unfinished one.
    bool UseUnblockedSubBuildsFirst = false;
    /// Steps that mount sub-builds carry them as received hand-overs.
    bool SendHandoverOnMountingStep = false;
    /// Progress counts as 100, and every sub-build as finished.
    bool TestAllSubbuildsOnBack = false;
    /// Every completed step is answered with a bad request.
    bool TestStepCompletedBadRequest = false;
    /// Completed steps are lost on the way.
    bool LooseStepCompletePackage = false;
    /// Idle requests are ignored, and a completed step is answered with no step and a hand-over.
    bool EnableNoMoreStepsReceiveHandover = false;

    DESCRIBE(LocalServerSwitches, UseBags, SplitMultibuilds, UseUnblockedSubBuildsFirst, SendHandoverOnMountingStep,
             TestAllSubbuildsOnBack, TestStepCompletedBadRequest, LooseStepCompletePackage,
             EnableNoMoreStepsReceiveHandover)
};

/// The simulated co-building server as the rest of the app sees it: it answers the REST API in place of the real
/// server, makes the in-process socket of the connection, and offers its test controls.
/// The host disposes it when the experience has ended.
class ILocalServerController : public virtual IApiClient, public virtual IDisposable {
public:
    virtual void TestLobbySendStartBuildMessage() = 0;
    /// Removes the session's last builder, unless it is the only one.
    virtual void TestRemoveUser() = 0;
    /// Adds a generated builder, up to 8.
    virtual void TestAddUser() = 0;
    virtual void TestSendNoMoreStepsShow() = 0;
    /// Sends the next step of the current sub-build.
    virtual void TestSendNoMoreStepsHide() = 0;
    /// The link drops as if the network went.
    virtual void TestSendErrorCode() = 0;
    /// The next step brings one more sub-build from the companion; the argument is not used.
    virtual void TestHandoverReceive(std::string forceHandoverStepId) = 0;
    /// Hands a sub-build to the companion, at the given step when one is named.
    virtual void TestHandoverSend(std::string forceHandoverSendStepId) = 0;
    /// The companion acknowledges the oldest hand-over; the argument is not used.
    virtual void TestHandoverAcknowledgeMessage(std::string forceHandoverSendStepId) = 0;
    virtual void TestSendFinished() = 0;
    /// Null picks the last unfinished sub-build and a random builder other than the device's.
    virtual void TestSendCompletedSubBuild(CoreSubBuildInfo* subBuild, std::shared_ptr<Builder> builder) = 0;
    /// A text of three dashes or more is a step id, any other a step name.
    virtual void SetForceNextStep(std::string stepId, int multiBuildIndex) = 0;
    virtual void SetTestReceiveSubBuildDisconnected(bool value) = 0;
    virtual void SetTestReceiveFromSelf(bool value) = 0;
    virtual void SetLatency(int latencyMs) = 0;
    virtual int GetLatency() const = 0;
    virtual LocalServerSwitches& Switches() = 0;
    virtual std::vector<CoreSubBuildInfo*> GetAllSubBuilds() const = 0;
    virtual std::vector<CoreBiStep*> GetAllSteps() const = 0;
    virtual void SetPinTimeout(int pinTimeout) = 0;
    virtual const Pincode& GetPincode() const = 0;
    /// The value and validity of the next codes; an empty value draws one.
    virtual void ForceNewPinGeneration(std::string getPinCode, int getPinTimeout) = 0;
    virtual void SetWexaService(Ref<IQudaWexaService> service) = 0;
    /// Loads the product and keeps it; the sub-model stays as it is.
    virtual Task<> SetSkuAndSubModel(std::string skuId, std::string vxid) = 0;
    /// The device's link comes back, and the session with it.
    virtual void TestReconnect() = 0;
    /// Forgets product and sub-model.
    virtual void Cleanup() = 0;
    /// Gives the first other builder the next free avatar.
    virtual void TestChangeAvatar() = 0;
    /// The socket for the device's connection; it replaces the one before.
    virtual Ref<Engine::IWebSocket> GenerateWebSocketProxy() = 0;
};

/// Makes the simulated server for a launch that asks for it. Its own code registers the maker, as
/// `VarnelExperienceFactory` describes.
namespace LocalServerFactory {

using Maker = std::function<Ref<ILocalServerController>()>;

struct Registration {
    explicit Registration(Maker maker);
};

/// Null while nothing has registered.
Ref<ILocalServerController> Create();

} // namespace LocalServerFactory

} // namespace QudaPlatform::CoBuilding
