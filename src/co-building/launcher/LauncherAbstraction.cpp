/*
 * Gives the launcher one place to reach the product data, the stored session ids and the
 * connection, and runs the steps that host or join a session. Each of these services may be null:
 * queries then return an empty, null or false value, and commands do nothing. Hosting either
 * connects at once or first loads the product, then its sub-models, and connects last. A join
 * callback is kept aside until the connection reports the joined message, so `Construct` must have
 * subscribed before a session is hosted or joined.
 */
#include "co-building/launcher/LauncherAbstraction.h"

#include "co-building/connection/IConnectionManager.h"
#include "co-building/loading/VarnelSkuDataLoader.h"
#include "co-building/manager/VarnelSettingsController.h"
#include "co-building/protocol/WebSocketMessageBroadcast.h"
#include "co-building/web-socket/WebSocketActionsHandler.h"

namespace QudaPlatform::CoBuilding {

LauncherAbstraction::LauncherAbstraction(const LauncherControlCreateOptions& options)
    : BaseLauncherScreenAbstraction(options),
      ShouldGenerateCovers(options.ShouldGenerateCovers),
      ShowOnboardingFlow(options.ShowFullOnboardingFlow),
      Continue(options.Continue),
      ResetSession(options.ResetSession) {}

void LauncherAbstraction::Construct() {
    BaseLauncherScreenAbstraction::Construct();
    if (ConnectionManager) ConnectionManager->OnSessionMessage += Bind(this, &LauncherAbstraction::OnSessionMessage);
    const std::string sku = Sku();
    // Taken once, before this launch stores an id, so a later `StoreSessionId` leaves it
    // unchanged, while `HasSessionProgress` looks the id up on every call. No loader, no settings
    // controller or no stored id all count as fresh.
    IsFreshSession = sku.empty() || StoredSessionId(sku).empty();
}

void LauncherAbstraction::Dispose() {
    if (ConnectionManager) ConnectionManager->OnSessionMessage -= Bind(this, &LauncherAbstraction::OnSessionMessage);
    // Drops whatever the callback captured, along with the wait for a join.
    _sessionJoined = nullptr;
    BaseLauncherScreenAbstraction::Dispose();
}

std::string LauncherAbstraction::Sku() const { return SkuLoader() ? SkuLoader()->GetCurrentSkuData().SkuId : ""; }

std::vector<Ref<SubModelInfo>> LauncherAbstraction::GetSupportedSubModels() const {
    return SkuLoader() ? SkuLoader()->GetValidSubModels() : std::vector<Ref<SubModelInfo>>{};
}

// Without a loader the result is nullopt, not an empty list, so callers must check it before
// reading.
std::optional<std::vector<Ref<SubModelInfo>>> LauncherAbstraction::GetAllSubModels() const {
    return SkuLoader() ? SkuLoader()->GetAllSubModels() : std::nullopt;
}

bool LauncherAbstraction::HasSessionProgress() const { return SettingsController && !StoredSessionId(Sku()).empty(); }

std::string LauncherAbstraction::StoredSessionId(const std::string& sku) const {
    return SettingsController ? SettingsController->GetSessionId(sku) : "";
}

void LauncherAbstraction::StoreSessionId(const std::string& sku, const std::string& sessionId) {
    if (SettingsController) SettingsController->AddSession(sku, sessionId);
}

std::shared_ptr<Session> LauncherAbstraction::Session() const {
    return ConnectionManager ? ConnectionManager->Session() : nullptr;
}

bool LauncherAbstraction::IsConnected() const { return ConnectionManager && ConnectionManager->IsConnected(); }

void LauncherAbstraction::SendStartBuilding() {
    // The send is not awaited, so the caller learns nothing of its outcome here.
    if (ConnectionManager) ConnectionManager->ActionsHandler().SendStartBuilding().Forget();
}

void LauncherAbstraction::SendChooseSubModel(const std::string& subModelId) {
    if (ConnectionManager) ConnectionManager->ActionsHandler().SendChooseSubModel(subModelId).Forget();
}

void LauncherAbstraction::SetQueueBuildMessages(bool enable) {
    if (ConnectionManager) ConnectionManager->SetQueueBuildMessages(enable);
}

void LauncherAbstraction::JoinSessionWithPin(const std::string& pin) {
    if (ConnectionManager) ConnectionManager->JoinSessionWithPin(pin);
}

void LauncherAbstraction::JoinSessionWithSessionId(const std::string& sessionId, const std::string& sku,
                                                   Action<> onJoined) {
    if (ConnectionManager) ConnectionManager->JoinSessionWithSessionId(sessionId, sku);
    _sessionJoined = std::move(onJoined);
}

void LauncherAbstraction::DoDisconnect(bool checkConnected) {
    // With `checkConnected` true, a manager that is not connected is left alone; with false, it is
    // told to disconnect whatever its state.
    if (ConnectionManager && (!checkConnected || ConnectionManager->IsConnected())) ConnectionManager->DoDisconnect();
}

void LauncherAbstraction::SetForceReconnectOnAbnormalClose(bool force) {
    if (ConnectionManager) ConnectionManager->SetForceReconnectOnAbnormalClose(force);
}

void LauncherAbstraction::HostSession(const std::string& sku, Action<> onFailed, Action<> onJoined) {
    _sessionJoined = std::move(onJoined);
    // Without covers to render nothing has to load, and `onFailed` is dropped: it reports failed
    // loads, not failed connections.
    if (!ShouldGenerateCovers || !SkuLoader()) return ConnectionManager ? ConnectionManager->HostSession(sku) : void();
    // The covers are rendered from the loaded product and its sub-models, so they must be there before the session is.
    _hostingFailed = std::move(onFailed);
    // The load finishes later, so the lambda holds its own copy of `sku`; the reference parameter
    // may be gone by then.
    SkuLoader()
        ->LoadSkuInfo(Make<SubscribableProgress<float>>(), Bind(this, [this, sku] { LoadSubModelsForHosting(sku); }),
                      Bind(this, &LauncherAbstraction::OnHostingLoadFailed))
        .Forget();
}

void LauncherAbstraction::LoadSubModelsForHosting(std::string sku) {
    SkuLoader()
        ->LoadAllSubModelData(Make<SubscribableProgress<float>>(), Bind(this, [this, sku] { ConnectForHosting(sku); }),
                              Bind(this, &LauncherAbstraction::OnHostingLoadFailed))
        .Forget();
}

void LauncherAbstraction::ConnectForHosting(std::string sku) {
    // Loading is over, so the failure callback and its captures are released before connecting.
    _hostingFailed = nullptr;
    if (ConnectionManager) ConnectionManager->HostSession(sku);
}

void LauncherAbstraction::OnHostingLoadFailed(std::exception_ptr failure) {
    // No session will come of this attempt, so a joined message that arrives later must not run
    // its callback.
    _sessionJoined = nullptr;
    // Emptied before the call, so a callback that hosts again can store a new one without losing
    // it.
    const Action<> onFailed = std::exchange(_hostingFailed, nullptr);
    // A load cut short by going back or by the exit is no failure to host: the launcher is already elsewhere, or gone.
    if (onFailed && !ExceptionAs<OperationCanceledException>(failure)) onFailed();
}

void LauncherAbstraction::OnSessionMessage(const std::string& opCode, const std::shared_ptr<CoBuilding::Session>&,
                                           const std::shared_ptr<CoBuilding::Builder>&) {
    // Other messages leave the callback waiting.
    if (opCode != WebSocketMessageBroadcast::MessageSessionJoined) return;
    // Taken out before it runs, so it fires once per join: a second joined message finds it empty
    // and does nothing.
    if (const Action<> joined = std::exchange(_sessionJoined, nullptr)) joined();
}

} // namespace QudaPlatform::CoBuilding
