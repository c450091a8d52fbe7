#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

#include "content/drafts/BrickDraft.h"
#include "engine/core/Describe.h"
#include "scene/ScenePart.h"

namespace Tavo::MekLib {
struct Bag;
}

namespace Engine {
class Camera;
}

namespace QudaPlatform {

class PlanarFeature;
class SceneBrick;
using SceneBrickList = std::vector<Handle<SceneBrick>>;
/// What a reader of scene bricks takes, so that lists of their own and shared ones alike are given without a copy.
using SceneBrickSpan = std::span<const Handle<SceneBrick>>;

enum class SceneBrickVisibility { Visible, Ghosted, Silhouette, Hidden };
DESCRIBE_ENUM(SceneBrickVisibility, Visible, Ghosted, Silhouette, Hidden)

/// The flat outline of a sticker as it lies on its sheet, in the x-z plane.
class StickerDieCut final : public Component {
public:
    Vector2 Size;
    Rect UvRect;
    Handle<Engine::MeshFilter> MeshFilter;
    Handle<Engine::MeshRenderer> MeshRenderer;
    /// On the sheet, in degrees.
    float Rotation = 0;
    float AdjustmentRotation = 0;

    /// Measures the mesh.
    void Init();
};

/// One brick of the instructions in the scene; its parts are its children.
class SceneBrick final : public Component {
public:
    /// It also keeps the model of `Brick` and `Bag` alive.
    Ref<BrickDraft> Draft;
    MekLib::Brick* Brick = nullptr;
    const MekLib::Bag* Bag = nullptr;
    /// All of them, the inactive and the transparent ones too.
    RendererHandles Renderers;
    RendererHandles TransparentRenderers;
    std::vector<Handle<ScenePart>> Parts;
    /// The length printed beside an axle or a hose.
    std::optional<std::string> SizeIndicator;
    bool IsStickerBrick = false;
    bool IsCombined = false;
    /// It comes in no bag, although the product has bags.
    bool IsLooseBrick = false;
    bool IsTransparent = false;
    bool Colliding = false;
    /// Screens change it through the `VisibilityManager`.
    SceneBrickVisibility Visibility = SceneBrickVisibility::Visible;
    /// Its layers wait for a `VisibilityManager::LayerHold` to end.
    bool HasHeldLayers = false;
    /// Lets a walk over long lists tell the bricks of one list from the others without a set: it takes a new
    /// `NextMark()` and puts it on the bricks of that list.
    std::uint64_t Mark = 0;
    float Mass = 0;
    Handle<StickerDieCut> DieCut;

    static std::uint64_t NextMark();
    /// Rises with every brick made, and is never given again; the bricks of one model are made together, so their
    /// numbers lie in one run (`SceneBrickFlags`).
    std::uint32_t Number() const { return _number; }

    /// The design id.
    std::string Id() const;
    bool IsFlexBrick() const;
    bool IsVisible() const { return Visibility == SceneBrickVisibility::Visible; }
    bool IsGhosted() const { return Visibility == SceneBrickVisibility::Ghosted; }
    bool IsSilhouette() const { return Visibility == SceneBrickVisibility::Silhouette; }
    bool IsHidden() const { return Visibility == SceneBrickVisibility::Hidden; }
    bool HasConnectivity() const;

    /// Builds the parts and goes to the first or the last of them. After a failure no part is left.
    bool Setup(BrickDraft* draft, MekLib::Brick* brick, bool useFirstPart = true, bool useDefaultGeometry = false,
               bool buildCollisionVolumes = false);

    /// Where the renderers stand before a `SetLayers`, for whoever puts each of them back there.
    struct LayerChange {
        bool Followed = false;
        std::uint64_t Before = 0;
        std::uint64_t After = 0;
    };

    void SetVisibility(SceneBrickVisibility visibility);
    /// Puts the renderers on other layers than their visibility's, until the next `SetVisibility`.
    void SetLayers(int opaque, int transparent);
    /// The change that the next `SetLayers` makes, taken just before it.
    LayerChange NextLayerChange() const { return {_layersFollowVisibility, _layerChanges, _layerChanges + 1}; }
    /// Once every renderer stands again where it stood before `change`: unless that `SetLayers` was not the only
    /// change of the layers since, the brick is as it was then, and they follow its visibility if they did then.
    void PutBackLayers(const LayerChange& change);
    /// False once anything but `SetVisibility` may have moved the renderers to other layers.
    bool LayersFollowVisibility() const { return _layersFollowVisibility; }
    void ToggleDefaultGeometries(bool on);

    /// Turning one on gives the renderers marked copies of their materials; turning any off undoes them all.
    void ToggleSelectionStencil(bool on);
    void ToggleSelectionMark(bool on, float mark);
    /// What the renderers draw and where, to the bit, so that bricks of one look show as one; empty where a renderer
    /// draws otherwise than its mesh and materials say, as a skinned mesh does.
    std::string DrawnLook() const;
    void ToggleEmission(bool on);
    void ToggleGrayscale(bool on);
    void BackupMaterials(const std::function<void(Renderer&)>& action = {});
    void RestoreMaterials();
    void SetDoubleColor(bool isDoubleColor);

    /// Both renew the cached box; the first gives false when no renderer counted.
    bool CalculateBounds(bool includeSkin = true);
    void CalculateVerticesBounds();
    /// As last calculated: only `TranslateTo` moves it along.
    const Bounds& GetBrickBounds() const { return _brickBounds; }
    void TranslateTo(Vector3 position);

    /// By element: the last brick of each, and how many there are.
    static OrderedMap<std::string, std::pair<Handle<SceneBrick>, int>> CountUniqueBricks(const SceneBrickList& bricks);
    static OrderedMap<std::string, std::pair<BrickInfo, int>> CountUniqueBricks(const std::vector<BrickInfo>& bricks);

    /// These four are for bricks that are put together from ready-made objects.
    bool QuickSetup(BrickDraft* draft, MekLib::Brick* brick);
    void ConstructWithExistingParts(const std::vector<std::pair<MekLib::Part*, SceneObject*>>& parts);
    void ReplaceRenderers(const SceneObject& removePart, const SceneObject& addPart);
    /// Takes in the renderers of a shape given to one of its parts after setup, such as an explosion's variant.
    void AddRenderersOf(const ScenePartGeometry& geometry);
    void AddPartsFromBrick(SceneBrick& other);

    /// The box around the vertices that `MeshVertices` components hold: in the target space, or else in the camera's
    /// viewport, or else in the world.
    static Bounds GetBounds(SceneBrickSpan bricks, const Transform* targetSpace = nullptr,
                            const Camera* targetCamera = nullptr);
    static Vector3 TransformVertex(Vector3 localPos, const Transform& localSpace, const Transform* targetSpace,
                                   const Camera* targetCamera);
    static const std::vector<Vector3>* GetVertices(const Renderer& renderer);

    /// Asks memory at once for what changing the materials and layers of these bricks' renderers reads. A walk over a
    /// whole model that meets them one at a time waits for each of their lines in turn, for most of its time. The
    /// bricks' renderers are gathered in `scratch`, which the walk's owner keeps from one stretch to the next.
    static void Prefetch(SceneBrickSpan bricks, std::vector<const Renderer*>& scratch);
    static void Prefetch(std::span<const Renderer* const> renderers);

    /// Binds the first stud that stands on the planar point, facing its way, and puts it on its field's layer.
    static void MatchConnectionWithKnob(PlanarFeature& connection, const std::vector<Handle<Knob>>& knobs);
    /// Binds up to four tubes around a point that tubes hold, and puts them on its field's layer.
    static void MatchConnectionWithTubes(PlanarFeature& connection, const std::vector<Handle<Tube>>& tubes);

private:
    bool CreateParts(bool useFirstPart, bool useDefaultGeometry, bool buildCollisionVolumes);
    bool CreatePart(MekLib::Part* part, bool useDefaultGeometry, bool buildCollisionVolumes);
    ScenePart* BeginPart(MekLib::Part* part, SceneObject& object);
    /// From the primitive description of the part's design; the part's collider group is then these volumes.
    void BuildCollisionVolumes(ScenePart& part);
    void AddRenderersOf(const ScenePart& part);
    void DestroyParts();
    void CacheTransformations();
    void LoadDieCut();
    void WriteLayers(int opaque, int transparent);
    /// The renderers may stand on other layers than the visibility's.
    void LoseLayers();

    static inline std::uint32_t _lastNumber = 0;
    std::uint32_t _number = ++_lastNumber;
    /// The material that each renderer wore before its toggles, in the order in which they were saved: a brick has a
    /// few renderers, which a list finds faster than a table would.
    using SavedMaterial = std::pair<Handle<Renderer>, Ref<Material>>;
    std::vector<SavedMaterial> _materialBuffer;
    float _currentMark = 0;
    Bounds _brickBounds;
    bool _layersFollowVisibility = false;
    /// Counts the changes of the layers, and goes back with the change that `PutBackLayers` undoes.
    std::uint64_t _layerChanges = 0;
};

/// Hands out the marks of bricks that are outlined each on their own. Each mark is a material of its own, so bricks
/// that draw the very same triangles in the very same place, which show as one, take one mark, the first of them's:
/// with marks of their own, a document's thousands of copies of a brick in its place would each be a draw that covers
/// all its pixels again, where with one they are one draw of one batch.
class SharedMarks {
public:
    /// `mark`, or that of an earlier brick of the same drawn look.
    float For(const SceneBrick& brick, float mark);

private:
    std::unordered_map<std::string, float> _byLook;
};

/// A set of bricks as one bit a brick, for sets that a step change rewrites whole: it reads and writes a brick's bit
/// without a probe. The bricks that one view shows are mostly of one model, whose numbers lie in one run, so the bits
/// span little more than that run; a brick that has gone keeps its bit, which no other brick is given.
class SceneBrickFlags {
public:
    bool Contains(const SceneBrick& brick) const {
        const std::uint32_t bit = brick.Number() - _first;
        return brick.Number() >= _first && bit < _bits.size() && _bits[bit];
    }
    void Set(const SceneBrick& brick, bool on) {
        if (const std::uint32_t bit = brick.Number() - _first; brick.Number() >= _first && bit < _bits.size())
            _bits[bit] = on;
        else if (on)
            Add(brick.Number());
    }

private:
    void Add(std::uint32_t number);

    std::uint32_t _first = 0;
    std::vector<bool> _bits;
};

/// The bricks whose visibility or layers changed, in order, so that a view that set the whole model once can later
/// mend only what changed since. It keeps the latest few thousand; a reader further behind must walk all again.
class SceneBrickChanges {
public:
    /// How many changes there have been.
    static std::uint64_t Count();
    /// The bricks changed since `Count()` gave `count`, a brick once for each change; none when some are not kept.
    static std::optional<SceneBrickList> Since(std::uint64_t count);
    static void Note(SceneBrick& brick);
    /// Sends every reader to walk all again: what it did before may no longer hold, as when the counts that
    /// `VisibilityManager` keeps of the bricks were cleared.
    static void Forget();
};

/// Keeps the vertices of its object's mesh, for `SceneBrick::GetBounds`.
class MeshVertices final : public Component {
public:
    std::vector<Vector3> Vertices;

    /// Takes a skinned mesh in its present shape.
    void Init();
};

} // namespace QudaPlatform
