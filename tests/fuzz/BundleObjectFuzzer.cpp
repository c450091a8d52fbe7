// One object of a bundle, as its entry holds it once unpacked, made into a prototype. A whole bundle guards its
// entries with checksums, which mutated inputs rarely get past; this reaches the object reader itself.

#include "engine/async/FrameLoop.h"
#include "engine/bundles/BinaryGltf.h"
#include "engine/bundles/Bundle.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Engine;
    BundleContents contents;
    try {
        contents.Objects.push_back(BinaryGltf::Decode({data, size}));
    } catch (const BundleException&) {
        return 0;
    }
    contents.Objects.back().Name = "object";
    Make<Bundle>(std::move(contents))->LoadAllObjects();
    FrameLoop::RunFrame(std::chrono::milliseconds(16));
    return 0;
}
