#pragma once

#include <filesystem>

#include "engine/async/Task.h"

namespace Engine::ScreenCapture {

/// Writes the screen, interface included and opaque, to a PNG file as it is at the end of this frame; asked for after
/// this frame was drawn, as it is at the end of the next. A relative path lies in the persistent data folder. The
/// task ends once the file is there, which is replaced in one step, and fails as the writing does.
Task<> CaptureToFile(std::filesystem::path file);

} // namespace Engine::ScreenCapture
