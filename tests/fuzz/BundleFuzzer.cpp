// A downloaded bundle, unpacked as a worker does it, and its objects made into prototypes on the main thread.

#include "engine/async/FrameLoop.h"
#include "engine/bundles/Bundle.h"
#include "fuzz/FuzzSupport.h"

namespace {

using namespace Engine;

Ref<Bundle> TryRead(ByteView file) {
    try {
        return Bundle::FromBytes(file);
    } catch (const BundleException&) {
        return nullptr;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (const Ref<Bundle> bundle = TryRead({data, size})) {
        bundle->LoadAllObjects();
        bundle->Unload();
    }
    // What was made and dropped is freed at the end of a frame.
    FrameLoop::RunFrame(std::chrono::milliseconds(16));
    return 0;
}
