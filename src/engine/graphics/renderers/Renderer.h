#pragma once

#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/renderers/RendererBatch.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

class Camera;
class Renderer;

/// An enabled renderer beside what culling asks of all of them for each pass, kept where the search need not visit the
/// renderer itself.
struct EnabledRenderer {
    Renderer* Source;
    /// A bit for each pass tag of its materials' shaders, though tags share bits: a clear bit rules a tag out.
    uint64_t PassTags = 0;

    static uint64_t TagBit(PropertyId tag) { return uint64_t{1} << (tag.Index() % 64); }
    bool MayHavePass(PropertyId tag) const { return (PassTags & TagBit(tag)) != 0; }
};

/// The enabled renderers of a layer: those that are drawn on their own, and the batches of the others.
struct LayerRenderers {
    std::vector<EnabledRenderer> Singles;
    std::vector<std::shared_ptr<RendererBatch>> Batches;
};

/// Something that cameras draw: a mesh, of which material n draws sub-mesh n (or the last one). A subclass only
/// supplies the mesh; one that overrides `OnEnable` or `OnDisable` calls the base's. Renderers on one layer that draw
/// the same mesh with the same materials are drawn together, as instances (`RendererBatch`).
class Renderer : public Component {
public:
    /// Among opaque and among transparent renderers, a higher order is drawn later, whatever the queue and distance.
    int SortingOrder = 0;
    bool CastShadows = true;
    MaterialPropertyBlock PropertyBlock;

    ~Renderer() override;

    /// The first material, or null. Changing it changes everything that shares it.
    Material* SharedMaterial() const { return _materials.empty() ? nullptr : _materials[0].Get(); }
    void SetSharedMaterial(Ref<Material> material);
    const std::vector<Ref<Material>>& SharedMaterials() const { return _materials; }
    void SetSharedMaterials(std::vector<Ref<Material>> materials);
    /// The first material, replaced by a private copy named "... (Instance)" unless it already is this renderer's own.
    Material* OwnMaterial();
    const std::vector<Ref<Material>>& OwnMaterials();

    /// The box around the mesh as it stands in the scene; without a mesh, the object's position.
    const Bounds& WorldBounds();

    /// The geometry as it is now, or null.
    virtual Mesh* CurrentMesh() = 0;
    /// The geometry for one camera, asked for after culling; null hides the renderer from that camera.
    virtual Mesh* MeshFor(const Camera& /*camera*/) { return CurrentMesh(); }
    /// The values that win over those of one of its materials.
    virtual const MaterialPropertyBlock& PropertyBlockFor(int /*subMesh*/) const { return PropertyBlock; }
    /// From the mesh's space to the world.
    const Matrix4x4& ObjectToWorld() const {
        return IsInWorldSpace() ? Matrix4x4::Identity : GetTransform()->LocalToWorldMatrix();
    }

    /// Those on a layer that are active and enabled, in no order. A camera that sees a few layers visits only their
    /// renderers: a snapshot of three bricks on a layer of its own need not pass the thousands of the model. Those
    /// whose layer or materials changed since the last cull are filed first; all are then sorted again into batches by
    /// what was changed in place since (a mesh filter's mesh, a property block, the sorting order or shadow casting). A
    /// cull for one pass names its tag: only what may have that pass is sorted then, since nothing else is drawn, and a
    /// snapshot's cull of every layer for one pass need not visit the whole model.
    static const LayerRenderers& EnabledOn(int layer, std::optional<PropertyId> passTag = {});
    /// Whether renderers that may share a draw do; on unless switched off.
    static bool Batches();
    static void SetBatches(bool batches);
    /// Rises with every renderer made, and so settles ties in sorting.
    uint32_t InstanceId() const { return _instanceId; }

protected:
    /// Whether the mesh's vertices are world positions already.
    virtual bool IsInWorldSpace() const { return false; }
    /// The mesh that it would share with others of a batch, or null while it must be drawn on its own. Only a renderer
    /// that draws that mesh unchanged, in its object's space and for every camera alike, may give one.
    virtual Mesh* BatchableMesh() { return nullptr; }
    void OnEnable() override;
    void OnDisable() override;
    void OnLayerChanged() override;
    void CopyFrom(const Component& original, const CopyMap& map) override;

private:
    friend class RendererBatch;

    void MakeOwn(Ref<Material>& material);
    /// Whether a picture sees both as one material: a change from one to the other is none for
    /// `Transform::HasChangedBelowSince`.
    static bool IsSeenAlike(const Ref<Material>& worn, const Ref<Material>& other);
    /// Whether it would join a batch now, and which: `key` is overwritten.
    bool WantsBatch(BatchKey& key);
    bool FitsBatch(const BatchKey& key, bool meshMayDiffer);
    bool IsRegistered() const { return _slot >= 0 || _batch; }
    void Register();
    /// A renderer that `mayReturn` leaves its batch listed though it was the last: a snapshot moves what it shows to
    /// a layer of its own and back, and each renderer then takes its old place again. Such batches go at the next cull.
    void Unregister(bool mayReturn = false);
    /// Into the list or the batch that suits it now.
    void Reregister();
    /// After a change of its layer or materials: it is filed again at the next cull, so that the changes made before
    /// it, such as an outline's and a picture's, cost one filing.
    void ReregisterLater();
    /// Files again those that changed since the last cull.
    static void ReregisterChanged();
    /// Whether the list or batch that it stands in still suits it.
    bool IsFiledAsItIs();
    static void DropEmptyBatches();
    bool MayJoinBatch();
    static void Settle(int layer, std::optional<PropertyId> passTag);
    uint64_t PassTags() const;
    /// After every change of the materials.
    void UpdatePassTags();

    static inline uint32_t _lastInstanceId = 0;
    uint32_t _instanceId = ++_lastInstanceId;
    /// Where it stands in the list of the layer that it was enabled on, or -1.
    int _slot = -1;
    /// Or the batch of that layer that it belongs to, and where it stands among the batch's members or among those
    /// that wait to join it; once it has left as a member, where it stood, until it is added to a batch again.
    RendererBatch* _batch = nullptr;
    size_t _batchSlot = 0;
    bool _isJoining = false;
    bool _hasLeftMember = false;
    /// Where it stands among those to file again at the next cull, or -1.
    int _changedSlot = -1;
    int _listedLayer = 0;
    std::vector<Ref<Material>> _materials;
    std::vector<Handle<Material>> _ownMaterials;
    Bounds _worldBounds;
    uint64_t _boundsPoseStamp = 0;
    uint64_t _boundsMeshVersion = 0;
};

/// Holds the mesh that the mesh renderer on the same object draws.
class MeshFilter : public Component {
public:
    /// A mesh that counts each time that any filter is given one, or goes: batches look at their members' meshes
    /// again only after that.
    class Slot : public Ref<Mesh> {
    public:
        Slot() = default;
        Slot(Ref<Mesh> mesh) : Ref<Mesh>(std::move(mesh)) {}
        Slot(const Slot&) = default;
        Slot& operator=(const Slot& mesh) { return *this = static_cast<const Ref<Mesh>&>(mesh); }
        Slot& operator=(Ref<Mesh> mesh) {
            Ref<Mesh>::operator=(std::move(mesh));
            ++_changes;
            return *this;
        }
    };

    Slot SharedMesh;

    explicit MeshFilter(Ref<Mesh> mesh = nullptr) : SharedMesh(std::move(mesh)) {}

    static uint64_t MeshChanges() { return _changes; }

private:
    static inline uint64_t _changes = 0;

    void CopyFrom(const Component& original, const CopyMap& map) override;
    void OnDestroy() override { ++_changes; }
};

/// Draws the mesh of its object's mesh filter.
class MeshRenderer : public Renderer {
public:
    /// Gives an object a mesh filter and a mesh renderer.
    static MeshRenderer* AddTo(SceneObject& object, Ref<Mesh> mesh, Ref<Material> material);

    Mesh* CurrentMesh() override;

protected:
    Mesh* BatchableMesh() override { return CurrentMesh(); }

private:
    Handle<MeshFilter> _filter;
};

/// Draws a mesh that bones deform. The skinning is done on the CPU, and only after a bone has moved.
class SkinnedMeshRenderer : public Renderer {
public:
    Ref<Mesh> SharedMesh;
    /// One for each bind pose of the mesh.
    std::vector<Handle<Transform>> Bones;

    /// Writes the present shape, in this object's local space and without bone weights, into `result`.
    void BakeMesh(Mesh& result) const;
    Mesh* CurrentMesh() override;

private:
    void CopyFrom(const Component& original, const CopyMap& map) override;

    Ref<Mesh> _skinned;
    std::vector<uint64_t> _skinnedStamps;
};

} // namespace Engine
