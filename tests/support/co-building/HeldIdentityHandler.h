#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "co-building/manager/IdentityHandler.h"
#include "engine/async/Task.h"

namespace Testing {

/// The identity of a test device without an account, whose token a test can make the device wait for, as an account
/// does whose token is being renewed: while `HoldsToken` is set, a fetch of the token is answered only by
/// `ReleaseToken`.
class HeldIdentityHandler final : public QudaPlatform::CoBuilding::BaseIdentityHandler {
public:
    explicit HeldIdentityHandler(std::string installId) : _installId(std::move(installId)) { DisableTavoId = true; }

    std::string GetName() const override { return "Builder"; }
    std::string GetInstallId() const override { return _installId; }
    Engine::Task<std::string> GetAccessTokenAsync() override {
        if (!HoldsToken) return Engine::FromResult(GetAccessToken());
        return _held.emplace_back().GetTask();
    }

    bool HoldsToken = false;
    /// The fetches that wait for their answer.
    std::size_t HeldFetches() const { return _held.size(); }
    /// Answers the fetch that came `index`th among those that wait, and goes on holding the rest.
    void AnswerFetch(std::size_t index) {
        const Engine::TaskCompletionSource<std::string> fetch = _held.at(index);
        _held.erase(_held.begin() + static_cast<std::ptrdiff_t>(index));
        fetch.TrySetResult(GetAccessToken());
    }
    /// Answers every fetch that waits, and holds no more.
    void ReleaseToken() {
        HoldsToken = false;
        for (const Engine::TaskCompletionSource<std::string>& fetch : std::exchange(_held, {}))
            fetch.TrySetResult(GetAccessToken());
    }

private:
    std::string _installId;
    std::vector<Engine::TaskCompletionSource<std::string>> _held;
};

} // namespace Testing
