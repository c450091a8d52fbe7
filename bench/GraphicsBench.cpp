/*
 * Times the engine's own share of rendering 5,000 objects that share one mesh and 40 materials.
 */
#include "Bench.h"
#include "engine/graphics/Primitives.h"
#include "engine/graphics/pipeline/Culling.h"

namespace {

using namespace Engine;

/// A whole frame, but of meshes without a complete triangle, so that the driver has nothing to draw.
double MeasureFrame() {
    // A triangle needs three indices and this mesh has one.
    MeshData point{.Vertices = {{0, 0, 0}}, .Indices = {0}};
    const auto mesh = Make<Mesh>(std::move(point));
    std::vector<Ref<Material>> materials;
    for (int i = 0; i < 40; ++i) materials.push_back(Make<Material>(i % 4 == 0 ? "Unlit/Transparent" : "Lit"));
    for (int i = 0; i < 5000; ++i) {
        SceneObject* object = SceneObject::Create("Renderer");
        // Fills rows of 70: object 75 stands at x = -30, y = -34.
        object->GetTransform()->SetPosition({static_cast<float>(i % 70 - 35), static_cast<float>(i / 70 - 35), 100});
        // As 7 and 40 have no common factor, any 40 objects in a row use all 40 materials, and
        // neighbours never share one.
        MeshRenderer::AddTo(*object, mesh, materials[i * 7 % materials.size()]);
    }
    Camera* camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    camera->TargetTexture = Make<RenderTexture>(16, 16);
    return Bench::MedianMs([&] { camera->Render(); }, 31);
}

const Bench::Figure FRAME{"engine time for 5,000 renderers, ms", Bench::Goal::AtMost, 1, MeasureFrame};

} // namespace
