/*
 * Keeps the enabled renderers in lists by layer, where those with the same mesh, materials,
 * sorting order and shadow setting share a batch and the others stand as singles. New layers and
 * materials are noted in `Changed`, and `EnabledOn` refiles what was noted before it hands a
 * layer's list to its caller. Fields that are set directly give no notice, so `Settle` compares
 * them each time. Each renderer remembers its index in the lists, and every removal has to keep
 * those indices true. The rest finds the mesh that a renderer draws, which for skinned ones is
 * deformed on the CPU.
 */
#include "engine/graphics/renderers/Renderer.h"

#include "engine/core/Collections.h"

#include <unordered_map>

namespace Engine {
namespace {

/// What each layer holds, and a last entry for objects on a number that is no layer, which no camera sees; and where
/// the batches of each layer are found by what their members share.
struct Registry {
    std::array<LayerRenderers, Layers::COUNT + 1> PerLayer;
    // For finding only: the shared pointers in `PerLayer` own the batches, so an entry has to go
    // before its batch does. The list for numbers that are no layer has no map, as nothing in it
    // is batched.
    std::array<std::unordered_map<BatchKey, RendererBatch*, BatchKeyHash>, Layers::COUNT> BatchesByKey;
    /// How many changes of mesh filters each layer's batches have seen.
    std::array<uint64_t, Layers::COUNT + 1> MeshChangesSeen{};
    /// The layers that may list batches that everyone has left.
    std::array<bool, Layers::COUNT> MayHoldEmptyBatches{};
    /// The registered renderers whose layer or materials changed since the last cull.
    std::vector<Renderer*> Changed;
    bool IsBatching = true;
};

// Never destroyed, because a renderer that dies while the program exits still unregisters itself
// here.
Registry& Registered() {
    static auto& registry = *new Registry;
    return registry;
}

int ListOf(int layer) { return layer >= 0 && layer < Layers::COUNT ? layer : Layers::COUNT; }

Matrix4x4 Blend(const BoneWeight& influence, std::span<const Matrix4x4> skinning) {
    Matrix4x4 blend = Matrix4x4::Zero;
    float total = 0;
    for (size_t i = 0; i < influence.Bones.size(); ++i) {
        const auto bone = static_cast<size_t>(influence.Bones[i]);
        // A negative index turns into a huge one in the cast, so this one test drops it too.
        if (influence.Weights[i] == 0 || bone >= skinning.size()) continue;
        total += influence.Weights[i];
        for (int column = 0; column < 4; ++column)
            blend.Columns[column] += skinning[bone].Columns[column] * influence.Weights[i];
    }
    // A vertex that no bone moves stays in place; the zero matrix would pull it to the origin.
    return total > 0 ? blend : Matrix4x4::Identity;
}

} // namespace

Renderer::~Renderer() { Unregister(); }

void Renderer::SetSharedMaterial(Ref<Material> material) {
    if (_materials.empty()) _materials.emplace_back();
    // Decides only whether the change can be seen. The renderer is queued for refiling either way,
    // because batches go by the material itself, and one that looks the same may belong to another
    // batch.
    if (!IsSeenAlike(_materials[0], material)) NoteChange();
    _materials[0] = std::move(material);
    UpdatePassTags();
}

void Renderer::SetSharedMaterials(std::vector<Ref<Material>> materials) {
    if (!std::ranges::equal(_materials, materials, &Renderer::IsSeenAlike)) NoteChange();
    _materials = std::move(materials);
    UpdatePassTags();
}

Material* Renderer::OwnMaterial() {
    if (!_materials.empty()) MakeOwn(_materials[0]);
    UpdatePassTags();
    return SharedMaterial();
}

const std::vector<Ref<Material>>& Renderer::OwnMaterials() {
    for (Ref<Material>& material : _materials) MakeOwn(material);
    UpdatePassTags();
    return _materials;
}

// A missing material is like nothing, not even another missing one, so swapping null for null
// counts as a change.
bool Renderer::IsSeenAlike(const Ref<Material>& worn, const Ref<Material>& other) {
    return worn && other && &worn->SeenAs() == &other->SeenAs();
}

// A material that is already this renderer's own stays, so asking twice gives the same clone. One
// shared material in two slots becomes two clones, one for each slot.
void Renderer::MakeOwn(Ref<Material>& material) {
    if (!material || Contains(_ownMaterials, material.Get())) return;
    material = material->Clone();
    material->Name += " (Instance)";
    NoteChange();
    std::erase(_ownMaterials, nullptr);
    _ownMaterials.emplace_back(material);
}

const Bounds& Renderer::WorldBounds() {
    // Must come before the version is read: a line renews its bounds in this call and a skinned
    // mesh may be baked anew.
    const Mesh* mesh = CurrentMesh();
    const uint64_t poseStamp = GetTransform()->ChangeStamp();
    const uint64_t meshVersion = mesh ? mesh->Version() : 0;
    if (poseStamp != _boundsPoseStamp || meshVersion != _boundsMeshVersion) {
        // Without a mesh the box is a point at the object's position.
        _worldBounds = mesh ? mesh->LocalBounds().Transformed(ObjectToWorld()) : Bounds(GetTransform()->Position(), {});
        _boundsPoseStamp = poseStamp;
        _boundsMeshVersion = meshVersion;
    }
    return _worldBounds;
}

const LayerRenderers& Renderer::EnabledOn(int layer, std::optional<PropertyId> passTag) {
    ReregisterChanged();
    // The loop below reads the first member of each batch, so no empty one may be left by then.
    DropEmptyBatches();
    // A material that has changed its shader may draw other passes on every renderer that wears it.
    static uint64_t knownShaderChanges = 0;
    if (std::exchange(knownShaderChanges, Material::ShaderChanges()) != Material::ShaderChanges())
        for (LayerRenderers& renderers : Registered().PerLayer) {
            for (EnabledRenderer& entry : renderers.Singles) entry.PassTags = entry.Source->PassTags();
            // Members of a batch wear the same materials, so the first speaks for all.
            for (const auto& batch : renderers.Batches) batch->PassTags = batch->Members()->front()->PassTags();
        }
    Settle(layer, passTag);
    // `Settle` may have moved the last member out of a batch, and the caller should not meet an
    // empty one.
    DropEmptyBatches();
    return Registered().PerLayer[ListOf(layer)];
}

void Renderer::DropEmptyBatches() {
    for (int layer = 0; layer < Layers::COUNT; ++layer) {
        if (!std::exchange(Registered().MayHoldEmptyBatches[layer], false)) continue;
        auto& batches = Registered().PerLayer[layer].Batches;
        for (size_t slot = 0; slot < batches.size();) {
            if (!batches[slot]->IsEmpty()) {
                ++slot;
                continue;
            }
            Registered().BatchesByKey[layer].erase(batches[slot]->Key());
            // Lists of draws that hold the batch keep it until they go.
            if (slot + 1 != batches.size()) {
                // The last batch fills the gap, and `slot` stays put so that it is checked next.
                // With A, an empty B and C, C moves to 1 and is looked at there.
                batches[slot] = std::move(batches.back());
                batches[slot]->_slot = slot;
            }
            batches.pop_back();
        }
    }
}

bool Renderer::Batches() { return Registered().IsBatching; }

void Renderer::SetBatches(bool batches) {
    if (std::exchange(Registered().IsBatching, batches) == batches) return;
    ReregisterChanged();
    // Gathered before anything moves, since each `Reregister` changes the lists that are walked
    // here.
    std::vector<Renderer*> all;
    for (const LayerRenderers& renderers : Registered().PerLayer) {
        for (const EnabledRenderer& entry : renderers.Singles) all.push_back(entry.Source);
        for (const auto& batch : renderers.Batches) Append(all, *batch->Members());
    }
    for (Renderer* renderer : all) renderer->Reregister();
}

// Finds singles that could now be batched and members that no longer match their batch. They are
// collected first and moved after both loops, as moving one changes the lists being read.
void Renderer::Settle(int layer, std::optional<PropertyId> passTag) {
    // Reused, so that a frame in which nothing changed allocates nothing.
    static std::vector<Renderer*> moving;
    LayerRenderers& renderers = Registered().PerLayer[ListOf(layer)];
    // What a cull for one pass leaves alone has yet to see the meshes that changed.
    uint64_t& meshChangesSeen = Registered().MeshChangesSeen[ListOf(layer)];
    // Comparing meshes means looking one up for each member, so it is done only if some mesh
    // filter has changed since this layer last took note.
    const bool meshesMayDiffer = meshChangesSeen != MeshFilter::MeshChanges();
    if (!passTag) meshChangesSeen = MeshFilter::MeshChanges();
    const uint64_t wanted = passTag ? EnabledRenderer::TagBit(*passTag) : ~uint64_t{0};
    for (const EnabledRenderer& entry : renderers.Singles)
        if ((entry.PassTags & wanted) != 0 && entry.Source->MayJoinBatch()) moving.push_back(entry.Source);
    for (const auto& batch : renderers.Batches) {
        if ((batch->PassTags & wanted) == 0) continue;
        for (Renderer* member : *batch->Members())
            if (!member->FitsBatch(batch->Key(), meshesMayDiffer)) moving.push_back(member);
    }
    for (Renderer* renderer : moving) renderer->Reregister();
    moving.clear();
}

void Renderer::OnEnable() { Register(); }

// Until the next cull refiles it, `_listedLayer` and not the object's layer tells which list holds
// the renderer.
void Renderer::OnLayerChanged() { ReregisterLater(); }

// Reads `_listedLayer`, so `Register` has to set that first. A property block rules batching out
// because its values belong to one renderer.
bool Renderer::MayJoinBatch() {
    return Registered().IsBatching && _listedLayer < Layers::COUNT && !_materials.empty() && PropertyBlock.IsEmpty() &&
           BatchableMesh() &&
           std::ranges::all_of(_materials, [](const Ref<Material>& material) { return material.IsAlive(); });
}

// The key is complete only when this returns true; on false it still holds what an earlier call
// left.
bool Renderer::WantsBatch(BatchKey& key) {
    if (!MayJoinBatch()) return false;
    key.Geometry = BatchableMesh();
    key.SortingOrder = SortingOrder;
    key.CastShadows = CastShadows;
    key.Materials.clear();
    for (const Ref<Material>& material : _materials) key.Materials.push_back(material.Get());
    return true;
}

// Layer and materials are not compared, because changes to those come through `Changed`. What is
// compared here are fields that can be set without notice.
bool Renderer::FitsBatch(const BatchKey& key, bool meshMayDiffer) {
    return PropertyBlock.IsEmpty() && SortingOrder == key.SortingOrder && CastShadows == key.CastShadows &&
           (!meshMayDiffer || BatchableMesh() == key.Geometry);
}

void Renderer::Register() {
    if (IsRegistered()) return;
    _listedLayer = ListOf(GetSceneObject()->Layer());
    LayerRenderers& renderers = Registered().PerLayer[_listedLayer];
    // Reused, so that the thousands of renderers of a model that change layer look their batch up without allocating.
    static BatchKey wanted;
    if (WantsBatch(wanted)) {
        auto& batches = Registered().BatchesByKey[_listedLayer];
        auto found = batches.find(wanted);
        if (found == batches.end()) {
            renderers.Batches.push_back(std::make_shared<RendererBatch>(wanted));
            RendererBatch* batch = renderers.Batches.back().get();
            // The batch's own index in the list, which `DropEmptyBatches` updates when it moves a
            // batch.
            batch->_slot = renderers.Batches.size() - 1;
            batch->PassTags = PassTags();
            found = batches.emplace(batch->Key(), batch).first;
        }
        _batch = found->second;
        _batch->Add(*this);
        return;
    }
    // The count before the push is the index that the renderer gets.
    _slot = Count(renderers.Singles);
    renderers.Singles.push_back({this, PassTags()});
}

void Renderer::Reregister() {
    if (!IsRegistered()) return;
    // An emptied batch is kept for now, so that this renderer, or another that wants the same key,
    // finds it again instead of making a new one.
    Unregister(true);
    Register();
}

void Renderer::ReregisterLater() {
    // One entry is enough for any number of changes. A renderer that is not registered needs none,
    // as `Register` reads its state afresh.
    if (!IsRegistered() || _changedSlot >= 0) return;
    std::vector<Renderer*>& changed = Registered().Changed;
    _changedSlot = Count(changed);
    changed.push_back(this);
}

void Renderer::ReregisterChanged() {
    // Reused, so that a cull after which nothing changed allocates nothing.
    static std::vector<Renderer*> changed;
    std::swap(changed, Registered().Changed);
    // All marks are cleared before the first renderer moves. `Unregister` takes a mark for an
    // index into `Registry::Changed`, which the swap has just emptied.
    for (Renderer* renderer : changed) renderer->_changedSlot = -1;
    for (Renderer* renderer : changed)
        if (!renderer->IsFiledAsItIs()) renderer->Reregister();
    changed.clear();
}

// Whether `Register` would put the renderer where it already is, which saves the move. A single
// gets fresh tags on the way; a member whose key still matches wears the same materials and needs
// none.
bool Renderer::IsFiledAsItIs() {
    if (ListOf(GetSceneObject()->Layer()) != _listedLayer) return false;
    static BatchKey wanted;
    const bool wantsBatch = WantsBatch(wanted);
    if (_batch) return wantsBatch && wanted == _batch->Key();
    if (wantsBatch || _slot < 0) return false;
    Registered().PerLayer[_listedLayer].Singles[_slot].PassTags = PassTags();
    return true;
}

// Joins the bits of every pass of every material, so a tag whose bit is missing cannot be drawn by
// this renderer, and a cull for it can skip the renderer without looking at its materials.
uint64_t Renderer::PassTags() const {
    uint64_t tags = 0;
    for (const Ref<Material>& material : _materials) {
        if (!material) continue;
        for (const ShaderPass& pass : material->GetShader()->Passes())
            for (const PropertyId tag : pass.Tags) tags |= EnabledRenderer::TagBit(tag);
    }
    return tags;
}

void Renderer::UpdatePassTags() {
    // Other materials may also make it join another batch, or leave its own.
    ReregisterLater();
}

void Renderer::OnDisable() { Unregister(); }

// Takes the renderer out of the queue of changes and out of its batch or the singles. Once it is
// out, calling this again does nothing, so both `OnDisable` and the destructor may do so.
void Renderer::Unregister(bool mayReturn) {
    if (_changedSlot >= 0) {
        std::vector<Renderer*>& changed = Registered().Changed;
        changed[_changedSlot] = changed.back();
        // If this renderer is the last entry, this writes to itself, so the reset to -1 has to
        // come afterwards.
        changed[_changedSlot]->_changedSlot = _changedSlot;
        changed.pop_back();
        _changedSlot = -1;
    }
    if (RendererBatch* batch = std::exchange(_batch, nullptr)) {
        batch->Remove(*this);
        if (batch->IsEmpty()) Registered().MayHoldEmptyBatches[_listedLayer] = true;
        // What is enabled no more lets its batch go at once, with any that others left for good.
        if (!mayReturn) DropEmptyBatches();
        return;
    }
    if (_slot < 0) return;
    auto& renderers = Registered().PerLayer[_listedLayer].Singles;
    // The last entry fills the gap. Removing A from A, B, C leaves C, B, with C's slot now 0.
    renderers[_slot] = renderers.back();
    renderers[_slot].Source->_slot = _slot;
    renderers.pop_back();
    _slot = -1;
}

void Renderer::CopyFrom(const Component& original, const CopyMap&) {
    const auto& source = static_cast<const Renderer&>(original);
    SortingOrder = source.SortingOrder;
    CastShadows = source.CastShadows;
    // The materials are shared with the original, but its list of own clones is not copied, so
    // `OwnMaterial` on the copy makes new ones.
    _materials = source._materials;
    NoteChange();
    UpdatePassTags();
}

void MeshFilter::CopyFrom(const Component& original, const CopyMap&) {
    SharedMesh = static_cast<const MeshFilter&>(original).SharedMesh;
}

MeshRenderer* MeshRenderer::AddTo(SceneObject& object, Ref<Mesh> mesh, Ref<Material> material) {
    object.GetOrAddComponent<MeshFilter>()->SharedMesh = std::move(mesh);
    auto* renderer = object.GetOrAddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(std::move(material));
    return renderer;
}

Mesh* MeshRenderer::CurrentMesh() {
    // The filter is looked up only while none is known. Its mesh is read on each call, so a new
    // `SharedMesh` shows at once.
    if (!_filter) _filter = GetComponent<MeshFilter>();
    return _filter && _filter->SharedMesh.IsAlive() ? _filter->SharedMesh.Get() : nullptr;
}

void SkinnedMeshRenderer::BakeMesh(Mesh& result) const {
    MeshData data = SharedMesh ? SharedMesh->Data() : MeshData();
    const Matrix4x4 worldToLocal = GetTransform()->WorldToLocalMatrix();
    std::vector<Matrix4x4> skinning(std::min(Bones.size(), data.BindPoses.size()));
    // Takes a vertex from the mesh into the bone's space as bound, to where the bone is now, and
    // back into this object's space, so the result can be drawn with the object's own matrix. With
    // the object at the origin, a bone bound at x = 2 and now at 3 takes a vertex from 2 to 0 and
    // then to 3.
    for (size_t bone = 0; bone < skinning.size(); ++bone)
        if (Bones[bone]) skinning[bone] = worldToLocal * Bones[bone]->LocalToWorldMatrix() * data.BindPoses[bone];

    for (size_t i = 0; i < std::min(data.Vertices.size(), data.BoneWeights.size()); ++i) {
        const Matrix4x4 blend = Blend(data.BoneWeights[i], skinning);
        data.Vertices[i] = blend.MultiplyPoint3x4(data.Vertices[i]);
        if (i < data.Normals.size()) data.Normals[i] = blend.MultiplyVector(data.Normals[i]).Normalized();
        // The w of a tangent gives the side of the bitangent, not a direction, so it is carried
        // over unblended.
        if (i < data.Tangents.size())
            data.Tangents[i] = Vector4(blend.MultiplyVector(data.Tangents[i].XYZ()).Normalized(), data.Tangents[i].w);
    }
    // The vertices are already deformed; with the weights left in, baking the result again would
    // deform them twice.
    data.BoneWeights.clear();
    data.BindPoses.clear();
    result.Edit() = std::move(data);
}

Mesh* SkinnedMeshRenderer::CurrentMesh() {
    if (!SharedMesh.IsAlive()) return nullptr;
    if (Bones.empty()) return SharedMesh;

    // One stamp for the mesh, one for this object's pose and one for each bone: three bones make
    // five.
    _skinnedStamps.resize(Bones.size() + 2);
    auto stamp = _skinnedStamps.begin();
    const auto differs = [&](uint64_t now) { return std::exchange(*stamp++, now) != now; };
    bool isOutdated = differs(SharedMesh->Version());
    // Each call stores a stamp and steps to the next, so all must run. A short-circuiting `||`
    // would skip some and leave old stamps behind. This object's own pose counts because the
    // vertices are baked relative to it.
    isOutdated |= differs(GetTransform()->ChangeStamp());
    for (const Handle<Transform>& bone : Bones) isOutdated |= differs(bone ? bone->ChangeStamp() : 0);

    if (!_skinned) _skinned = Make<Mesh>();
    if (isOutdated) BakeMesh(*_skinned);
    return _skinned;
}

void SkinnedMeshRenderer::CopyFrom(const Component& original, const CopyMap& map) {
    Renderer::CopyFrom(original, map);
    const auto& source = static_cast<const SkinnedMeshRenderer&>(original);
    SharedMesh = source.SharedMesh;
    // The mesh is shared as it is, while the bones go through the map, which can put the copy's
    // own transforms in their place.
    Bones = map(source.Bones);
}

} // namespace Engine
