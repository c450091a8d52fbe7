// A part's primitive description, read into its connection fields and its collision volumes as a brick is built.

#include "engine/async/FrameLoop.h"
#include "engine/scene/SceneObject.h"
#include "engine/xml/Xml.h"
#include "fuzz/FuzzSupport.h"
#include "scene/ScenePartGeometry.h"

namespace {

using namespace QudaPlatform;

template <class Read>
void Guard(Read read) {
    try {
        read();
    } catch (const Engine::FormatException&) {
    } catch (const Engine::XmlException&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string xml(Fuzzing::AsText(data, size));
    SceneObject* part = SceneObject::Create("3001");
    Transform& transform = *part->GetTransform();
    Guard([&] { ScenePartGeometry::CreateConnectivityFields("3001", transform, xml); });
    Guard([&] { ScenePartGeometry::CreateCollisionVolumes(transform, xml, 0); });
    part->Destroy();
    Engine::FrameLoop::RunFrame(std::chrono::milliseconds(16));
    return 0;
}
