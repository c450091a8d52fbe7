#pragma once

#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/renderers/Renderer.h"

namespace Engine {

/// A renderer that a camera sees, with the geometry that it showed then.
struct VisibleRenderer {
    Renderer* Source;
    Mesh* Geometry;
    int Layer;
    float Distance;
};

/// A batch of renderers that reaches into a camera's view, taken as a whole.
struct VisibleBatch {
    std::shared_ptr<RendererBatch> Source;
    int Layer;
    float Distance;
};

/// Where a camera stood when it culled.
struct CullingView {
    std::array<Plane, 6> Volume;
    Vector3 Eye;
    Vector3 Forward;
    bool IsOrthographic = false;

    explicit CullingView(const Camera& camera);
    /// Of the centre of a box: along the view under an orthographic projection, otherwise squared.
    float DistanceTo(const Bounds& bounds) const;
};

/// What a camera sees. The pointers are good until the end of the frame.
struct CullingResults {
    std::vector<VisibleRenderer> Renderers;
    std::vector<VisibleBatch> Batches;
    std::vector<Light*> Lights;
    /// Absent where it is not the view that chose the renderers.
    std::optional<CullingView> View;
};

/// The renderers on the given layers that reach into the camera's view, and the lights that do. With a pass tag, only
/// those with a material that has such a pass: they are all that lists of that tag can draw, and the others are then
/// never measured.
CullingResults Cull(const Camera& camera, LayerMask layers, std::optional<PropertyId> passTag = {});
/// Only the lights.
std::vector<Light*> CullLights(const Camera& camera);
/// False when the camera has no pixels, or a projection that is not a number.
bool CanCull(const Camera& camera);

enum class DrawSorting {
    /// In the order of creation.
    None,
    /// By sorting order, queue and state, then front to back.
    Opaque,
    /// The same without regard to state.
    FrontToBack,
    /// By sorting order and queue, then back to front.
    Transparent,
};

/// Both ends are included.
struct RenderQueueRange {
    int Min = 0;
    int Max = RenderQueues::Last;

    static const RenderQueueRange All, Opaque, Transparent;
};

inline constexpr RenderQueueRange RenderQueueRange::All{};
inline constexpr RenderQueueRange RenderQueueRange::Opaque{0, RenderQueues::LastOpaque};
inline constexpr RenderQueueRange RenderQueueRange::Transparent{RenderQueues::LastOpaque + 1};

/// Which draws a renderer list holds: those of materials that have a pass with the tag.
struct RendererListFilter {
    PropertyId PassTag;
    DrawSorting Sorting = DrawSorting::Opaque;
    RenderQueueRange Queues;
    LayerMask Layers = Layers::EVERYTHING;
};

/// Sorted draws, fixed when the list is made, to be issued within the same frame. A batch is one draw where the list
/// sorts by state or from the front; where it keeps the order of creation or draws from the back, members of batches
/// take their places in that order, and those that follow each other there with one mesh and materials that draw alike
/// are instances of one draw, which GL draws in the order of its instances.
class RendererList {
public:
    RendererList() = default;
    RendererList(const CullingResults& visible, const RendererListFilter& filter);

    bool IsEmpty() const { return _draws.empty(); }
    size_t Size() const { return _draws.size(); }
    /// Draws into the active target.
    void Draw() const;

private:
    struct Entry {
        std::array<uint64_t, 3> Key;
        const Renderer* Source;
        Mesh* Geometry;
        const Material* Surface;
        int SubMesh;
        int Pass;
        /// For a batch: the batch, and its members as they were when the list was made, which the list holds.
        RendererBatch* Batch = nullptr;
        const RendererBatch::MemberList* Members = nullptr;
        /// For a member of a batch that takes its own place in the order: where it stood among those members.
        int Member = -1;

        bool IsMember() const { return Member >= 0; }
        /// Whether the batch still has those members.
        bool IsBatchAsMade() const { return Batch && Batch->Members().get() == Members; }
    };

    void Add(const VisibleRenderer& visible, const RendererListFilter& filter);
    void Add(const VisibleBatch& visible, const std::optional<CullingView>& view, const RendererListFilter& filter);
    /// Null unless the material is alive, in the filter's queues and has a pass of its tag; that pass is `_lastPass`.
    const Material* DrawnMaterial(const Ref<Material>& material, const RendererListFilter& filter);
    /// Where the members that follow each other from `first` on and can be instances of one draw end, short of the
    /// first that has to be drawn apart: the same mesh, range and pass, materials that draw alike (`DrawsLike`), no
    /// property block, and all mirrored or none. Their poses are appended.
    size_t RunEnd(size_t first, std::vector<Matrix4x4>& poses, bool& areMirrored) const;
    /// Where a run's materials differ in what instances carry, appends the values of each draw and says where they
    /// begin; otherwise every instance draws with the first material's.
    std::optional<size_t> AppendInstanceValues(size_t first, size_t end, std::vector<Vector4>& values) const;
    static const Matrix4x4& PoseOf(const Entry& draw);

    std::vector<Entry> _draws;
    /// What the entries of batches point into, once for each batch.
    std::vector<std::pair<std::shared_ptr<RendererBatch>, std::shared_ptr<const RendererBatch::MemberList>>> _held;
    /// The pass of the last shader asked about, since neighbouring draws mostly share one.
    const Shader* _lastShader = nullptr;
    int _lastPass = -1;
};

/// The renderers that cast shadows, whether or not the camera sees them, with the box around them.
struct ShadowCasters {
    RendererList Draws;
    std::optional<Bounds> WorldBounds;

    static ShadowCasters Find(const Camera& camera, LayerMask layers);
};

/// The view from a directional light onto one depth range of a camera.
struct ShadowCascade {
    Matrix4x4 View;
    Matrix4x4 Projection;
    /// The centre and radius of the space that the cascade serves.
    Vector4 CullingSphere;

    /// `ratios` are where the first three cascades end, as fractions of `distance`. The view is no wider than the
    /// casters, so what it does not cover is unshadowed.
    static ShadowCascade Compute(const Camera& camera, const Light& light, const Bounds& casters, float distance,
                                 int index, int count, Vector3 ratios);
};

} // namespace Engine
