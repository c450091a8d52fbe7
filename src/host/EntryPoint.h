#pragma once

#include "framework/agents/DebugRequest.h"
#include "host/bridge/NativeBridge.h"

#include <string>

/// The beginning and the end of the library's life in a host. A binding calls both, outside every frame.
namespace QudaPlatform::EntryPoint {

/// The host hears "OnVexelLoaded" a few frames later.
void OnInitialized(NativeBridge::EventSink sink);
void OnUnload();
bool IsLoaded();
/// Where an automation harness sends its debug requests: the running experience's manager, or null.
IDebugRequestHandler* DebugRequestHandler();

/// A developer's batch export of the settings file of that name (`QudaExperience::StartExporterRun`). Throws when
/// the library is not loaded.
void StartExporterRun(const std::string& settingsName, const std::string& optionWords);

/// Drops what outlives an experience only to make the next start faster. Does nothing while one runs.
void ReleaseCaches();

} // namespace QudaPlatform::EntryPoint
