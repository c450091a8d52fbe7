#include "engine/graphics/ScreenCapture.h"

#include "engine/async/Wait.h"
#include "engine/async/Workers.h"
#include "engine/graphics/Display.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"

namespace Engine::ScreenCapture {

Task<> CaptureToFile(std::filesystem::path file) {
    if (file.is_relative()) file = Folders::Persistent() / file;
    co_await EndOfFrame();
    // Only encoding and writing leave the frame loop, so that later frames cannot change the picture.
    const Bitmap picture = Display::Capture();
    co_await RunOnWorker([picture, file] { Files::WriteBytes(file, ImageCodec::EncodePng(picture)); });
}

} // namespace Engine::ScreenCapture
