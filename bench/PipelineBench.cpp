/*
 * Sets the render pipeline's frame time against two yardsticks: a bare GL loop over the same
 * balls, and an idle frame of a smaller scene. Each figure builds its own Wall, grows it and takes
 * medians from it. Pipeline frames and the bare loop both end in Graphics::Finish, so that the two
 * times cover the same span of work.
 */
#include "Bench.h"
#include "content/quality/QualityManager.h"
#include "engine/async/FrameLoop.h"
#include "engine/device/Device.h"
#include "engine/graphics/Display.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Primitives.h"
#include "engine/storage/Resources.h"
#include "rendering/ODRController.h"
#include "rendering/TavoRenderPipeline.h"
#include "support/engine/Driver.h"

#include <epoxy/gl.h>

namespace {

using namespace QudaPlatform;

/// A wall of balls, each with about the triangles of a small brick, before a Low-tier camera at 1280 by 720.
class Wall {
public:
    Wall() {
        Device::Resize(1280, 720);
        RenderPipeline::SetAsset(Resources::Load<TavoRenderPipelineAsset>(TavoRenderPipelineAsset::RESOURCE_PATH));
        QualityManager::MakeInstance();
        QualityManager::Instance()->SetTargetQualityTier(SrpGraphicsTier::Low);
        Display::SetDrawsEveryFrame(true);
        _camera->GetTransform()->SetPosition({20, 12, -24});
        _camera->GetSceneObject()->AddComponent<TRPCamera>();
    }

    // Adds only the balls still missing, so a wall can grow between two measurements but never
    // shrinks.
    void GrowTo(size_t count) {
        for (size_t i = _poses.size(); i < count; ++i) {
            SceneObject* object = SceneObject::Create("Brick");
            object->SetLayer(RenderConstants::OPAQUE_LAYER);
            // Layers of 40 by 25 balls, one behind the other: ball 1,234 is at (34, 5, 1).
            object->GetTransform()->SetPosition(Vector3(i % 40, i / 40 % 25, i / 1000));
            MeshRenderer::AddTo(*object, _mesh, _material);
            // The bare loop draws from these copies, so a ball moved later would differ between
            // the two loops.
            _poses.push_back(object->GetTransform()->LocalToWorldMatrix());
        }
    }

    static double FrameMs() { return Bench::MedianMs(RunFrame); }

    // Runs past the controller's grace frames before timing, so that the median holds idle frames
    // alone. The controller stays on the camera: a later call reuses it, and FrameMs on the same
    // wall would then no longer time full frames.
    double IdleFrameMs() const {
        SceneObject* object = _camera->GetSceneObject();
        object->GetOrAddComponent<ODRController>()->Camera = object->GetComponent<TRPCamera>();
        for (int frame = 0; frame < ODRController::MaxGraceFrames + 2; ++frame) RunFrame();
        return FrameMs();
    }

    /// The engine sets up the first draw; the others are plain GL calls.
    double BareLoopMs() const {
        return Bench::MedianMs([&] {
            Graphics::SetRenderTarget({&Display::Target()});
            Graphics::SetupCamera(*_camera);
            Graphics::Clear(Color::Black);
            // Needs at least one ball. This draw leaves the program, the buffers and the
            // material's state bound, and the raw calls below rely on them; they change only the
            // object's matrix, and start at the second pose because the first is drawn here.
            Graphics::DrawMesh(*_mesh, 0, _poses.front(), *_material);
            GLint program = 0;
            glGetIntegerv(GL_CURRENT_PROGRAM, &program);
            const GLint location = glGetUniformLocation(program, "_ObjectToWorld");
            for (const Matrix4x4& pose : std::span(_poses).subspan(1)) {
                glUniformMatrix4fv(location, 1, GL_FALSE, pose.Data());
                glDrawElements(GL_TRIANGLES, _mesh->GetSubMesh(0).IndexCount, GL_UNSIGNED_INT, nullptr);
            }
            Graphics::Finish();
        });
    }

private:
    static void RunFrame() {
        FrameLoop::RunFrame(Seconds(1.0 / 60));
        Graphics::Finish();
    }

    Camera* _camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    Ref<Mesh> _mesh = Primitives::SharedMesh(PrimitiveType::Sphere);
    Ref<Material> _material = Make<Material>("TRP/Brick/ShinyPlastic");
    std::vector<Matrix4x4> _poses;
};

double FullFrameOverBareLoop() {
    Wall wall;
    wall.GrowTo(1000);
    const double frame = Wall::FrameMs();
    return frame / wall.BareLoopMs();
}

// The small scene has to be timed first, since the same wall is then grown from 100 balls to
// 5,000.
double IdleFrameGrowth() {
    Wall wall;
    wall.GrowTo(100);
    const double few = wall.IdleFrameMs();
    wall.GrowTo(5000);
    return wall.IdleFrameMs() / few;
}

const Bench::Figure FULL{"Low-tier frame of 1,000 bricks over a bare GL loop", Bench::Goal::AtMost, 1,
                         FullFrameOverBareLoop};
const Bench::Figure IDLE{"idle frame with 5,000 bricks over one with 100", Bench::Goal::AtMost, 2, IdleFrameGrowth};

} // namespace
