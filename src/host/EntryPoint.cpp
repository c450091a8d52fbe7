#include "host/EntryPoint.h"

#include "content/assets/AssetCache.h"
#include "content/entities/RequestOperator.h"
#include "content/loading/BiLoadManager.h"
#include "content/materials/MaterialFactory.h"
#include "engine/async/Wait.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Resources.h"
#include "engine/tween/Tweens.h"
#include "host/HostAdapters.h"
#include "host/QudaExperience.h"
#include "ui-kit/display/DisplayUtility.h"
#include "ui-kit/resources/MorvikResources.h"

namespace QudaPlatform::EntryPoint {
namespace {

constexpr auto SETUP_DELAY = 100ms;

enum Severity { INFORMATION = 1, WARNING = 2, ERROR = 3 };

/// What exists from loading to unloading.
struct Session {
    std::string StartScene = Scene::Active()->Name();
    TaskScope Tasks;
    Ref<QudaExperience> Experience;
};

std::optional<Session> session;

void OnVexelLog(const LogEntry& entry) {
    const Severity severity = entry.Type == LogType::Log       ? INFORMATION
                              : entry.Type == LogType::Warning ? WARNING
                                                               : ERROR;
    NativeBridge::Send({.Event = HostEvent::OnVexelLog,
                        .Text = severity == ERROR ? entry.Message + '\n' + entry.StackTrace : entry.Message,
                        .Number = severity});
}

Task<> Setup() {
    co_await Delay(SETUP_DELAY);

    DisplayUtility::SetOrientationHandler(Make<DefaultOrientationHandler>());
    session->Experience = Make<QudaExperience>(QudaExperience::Providers{
        Make<RNBridgeTavoAuthHandler>(), Make<RNSaveToPhotoLibraryHandler>(), Make<RNDeviceSupportPopupHandler>()});
    NativeBridge::Send(HostEvent::OnVexelLoaded);
    Log::Info("Vexel integration setup complete");
}

void CleanUp(const Session& ended) {
    if (ended.Experience) ended.Experience->DestroyImmediate();
    RequestOperator::DestroyInstance();
    ended.Tasks.CancelPending();
    DisplayUtility::SetOrientationHandler(nullptr);
    Tweens::KillAll();
    Scene::Load(ended.StartScene, SceneLoadMode::Single);
    ReleaseCaches();
    Log::Info("Vexel cleaned up");
}

} // namespace

void OnInitialized(NativeBridge::EventSink sink) {
    FrameLoop::ClaimMainThread();
    FrameLoop::Started()();
    Log::MessageReceived() += OnVexelLog;
    Log::Info("Vexel initialized");
    session.emplace();
    NativeBridge::SetEventSink(std::move(sink));
    Setup().Forget();
}

void OnUnload() {
    if (!session) return;
    Log::Info("Vexel unloading");
    Guarded([] { CleanUp(*std::exchange(session, std::nullopt)); });
    // Only now, so that what the experience stored as it ended is flushed too.
    Guarded(FrameLoop::Unloading());
    CollectObjects();
    Log::MessageReceived() -= OnVexelLog;
    NativeBridge::SetEventSink(nullptr);
}

bool IsLoaded() { return session.has_value(); }

IDebugRequestHandler* DebugRequestHandler() {
    return session && session->Experience ? session->Experience->DebugRequestHandler() : nullptr;
}

void StartExporterRun(const std::string& settingsName, const std::string& optionWords) {
    if (!session || !session->Experience) throw InvalidOperationException("The library is not loaded.");
    session->Experience->StartExporterRun(settingsName, optionWords);
}

void ReleaseCaches() {
    if (session && session->Experience && session->Experience->IsRunning()) return;
    RequestOperator::DestroyInstance();
    BiLoadManager::Initialize();
    AssetCache::ClearCache(true).Forget();
    MaterialLibraryAsset::Dispose();
    MaterialFactory::Initialize();
    MorvikResources::Dispose();
    Resources::ReleaseUnused();
    CollectObjects();
}

} // namespace QudaPlatform::EntryPoint
