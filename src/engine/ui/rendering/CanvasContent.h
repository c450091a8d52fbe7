#pragma once

#include <optional>
#include <vector>

#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/renderers/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Masks.h"

namespace Engine {

/// All that one root canvas shows, flattened into drawing order and merged into one mesh. Both happen on demand, and
/// only after something has changed.
class CanvasContent final : public Object {
public:
    /// A run of the mesh that one draw shows.
    struct Batch {
        int SortingOrder = 0;
        Ref<Engine::Material> Material;
        MaterialPropertyBlock Values;
    };

    explicit CanvasContent(Canvas* root) : _root(root) {}

    void Invalidate() { _isCollected = _isBatched = false; }
    /// Batch n is sub-mesh n, in the root's space.
    const std::vector<Batch>& Batches();
    Mesh& GetMesh() const { return *_mesh; }
    /// Adds the hits in drawing order.
    void Raycast(Vector2 screenPoint, std::vector<GraphicHit>& hits);

private:
    /// `Hidden` takes touches without being drawn.
    enum class Role { Draw, Hidden, OpenMask, OpenHiddenMask, CloseMask };

    /// A soft mask and the graphic whose alpha it takes.
    struct Fade {
        Handle<SoftMask> Mask;
        Handle<Graphic> Shape;

        bool operator==(const Fade&) const = default;
    };

    /// What the masks above a graphic leave of it; areas are in the root's space.
    struct Masking {
        std::optional<Rect> Clip;
        std::optional<Rect> TouchArea;
        /// The innermost mask with rounded corners or soft edges.
        Handle<RectMask> Shape;
        int StencilDepth = 0;
        /// The soft masks, outermost first.
        std::array<Fade, SoftMask::MAX_DEPTH> Fades{};
        int FadeCount = 0;

        bool operator==(const Masking&) const = default;
    };

    /// What an object inherits from those above it.
    struct Context {
        Handle<Canvas> Owner;
        int SortingOrder = 0;
        /// Numbers the canvases that are sorted on their own.
        int Layer = 0;
        float Alpha = 1;
        Masking Masks;
    };

    struct Item : Context {
        Handle<Engine::Graphic> Graphic;
        Role Part = Role::Draw;
        /// Those of the `PlainPart` beside the graphic.
        std::optional<Rect> PlainArea;
        bool IsPlainAround = false;
    };

    /// A graphic with a plain part is drawn in two pieces, the plain one with its own shader variant.
    enum class Piece { Whole, Varying, Plain };

    /// What two graphics must share to be drawn at once.
    struct BatchKey {
        int SortingOrder;
        Engine::Material* Material;
        Engine::Texture* Texture;
        Role Part;
        Masking Masks;
        bool IsPlain = false;

        bool operator==(const BatchKey&) const = default;
    };

    void Collect();
    void Visit(const Transform& transform, Context context);
    void Restrict(Masking& masks, RectMask& mask) const;
    void AddFade(Masking& masks, SoftMask& mask, Graphic& shape) const;

    void BuildBatches();
    void AppendMesh(const Item& item, Piece piece, MeshData& mesh) const;
    float PixelsPerUnitFor(const Matrix4x4& toRoot) const;
    Material* MaterialOf(const Graphic& graphic);
    Batch MakeBatch(const BatchKey& key) const;
    void SetFadeValues(const Masking& masks, MaterialPropertyBlock& values) const;

    Handle<Canvas> _root;
    Matrix4x4 _worldToRoot;
    std::vector<Item> _items;
    int _layerCount = 0;
    std::vector<Batch> _batches;
    Ref<Mesh> _mesh;
    std::vector<Ref<Material>> _defaultMaterials;
    int _atlasGeneration = 0;
    bool _isCollected = false;
    bool _isBatched = false;
};

/// Shows a canvas that stands in the scene to the cameras.
class CanvasRenderer final : public Renderer {
public:
    explicit CanvasRenderer(CanvasContent* content) : _content(content) { CastShadows = false; }

    Mesh* CurrentMesh() override;
    Mesh* MeshFor(const Camera& camera) override;
    const MaterialPropertyBlock& PropertyBlockFor(int subMesh) const override;

private:
    Handle<CanvasContent> _content;
    std::vector<CanvasContent::Batch> _batches;
    std::uint64_t _meshVersion = 0;
};

} // namespace Engine
