#pragma once

#include "host/bridge/NativeBridge.h"

#include <quda.h>

namespace QudaPlatform {

/// `quda_load` for a binding that carries the events its own way.
bool LoadLibrary(const QudaHost& host, NativeBridge::EventSink sink) noexcept;

} // namespace QudaPlatform
