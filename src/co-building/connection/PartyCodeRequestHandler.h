/*
 * Declares the party code request as overrides of the steps of RequestAsyncHandler, with one
 * shared pointer serving as both the result and the sign of success.
 */
#pragma once

#include "co-building/connection/RequestAsyncHandler.h"

namespace QudaPlatform::CoBuilding {

/// Asks for the session's party code, unless the one last received is still valid.
class IPartyCodeRequestHandler : public virtual IRequestAsyncHandler<std::shared_ptr<Pincode>> {};

class PartyCodeRequestHandler final : public RequestAsyncHandler<std::shared_ptr<Pincode>>,
                                      public virtual IPartyCodeRequestHandler {
public:
    using RequestAsyncHandler::RequestAsyncHandler;

private:
    bool PreRequest(const Action<std::shared_ptr<Pincode>>& onComplete) override;
    void RequestInitiator() override;
    void ResponseHandler() override;
    void OnCleanup() override;
    // A message that carries a null pincode therefore does not count as success.
    bool IsRequestSuccess() const override { return _pinCodeResponse != nullptr; }
    std::shared_ptr<Pincode> GetRequestResult() const override { return _pinCodeResponse; }

    void OnPinCodeMessage(const std::shared_ptr<Pincode>& pincode);

    // Null until the message arrives and again after cleanup; a kept code that PreRequest hands
    // over never passes through it.
    std::shared_ptr<Pincode> _pinCodeResponse;
};

} // namespace QudaPlatform::CoBuilding
