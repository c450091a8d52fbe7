#include "engine/graphics/renderers/Renderer.h"

#include "engine/core/Collections.h"

namespace Engine {
namespace {

/// One list for each layer, and a last one for objects on a number that is no layer, which no camera sees.
using Registry = std::array<std::vector<EnabledRenderer>, Layers::COUNT + 1>;

Registry& EnabledLists() {
    static auto& renderers = *new Registry;
    return renderers;
}

int ListOf(int layer) { return layer >= 0 && layer < Layers::COUNT ? layer : Layers::COUNT; }

Matrix4x4 Blend(const BoneWeight& influence, std::span<const Matrix4x4> skinning) {
    Matrix4x4 blend = Matrix4x4::Zero;
    float total = 0;
    for (size_t i = 0; i < influence.Bones.size(); ++i) {
        const auto bone = static_cast<size_t>(influence.Bones[i]);
        if (influence.Weights[i] == 0 || bone >= skinning.size()) continue;
        total += influence.Weights[i];
        for (int column = 0; column < 4; ++column)
            blend.Columns[column] += skinning[bone].Columns[column] * influence.Weights[i];
    }
    return total > 0 ? blend : Matrix4x4::Identity;
}

} // namespace

Renderer::~Renderer() { Unregister(); }

void Renderer::SetSharedMaterial(Ref<Material> material) {
    if (_materials.empty()) _materials.emplace_back();
    _materials[0] = std::move(material);
    UpdatePassTags();
}

void Renderer::SetSharedMaterials(std::vector<Ref<Material>> materials) {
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

void Renderer::MakeOwn(Ref<Material>& material) {
    if (!material || Contains(_ownMaterials, material.Get())) return;
    material = material->Clone();
    material->Name += " (Instance)";
    std::erase(_ownMaterials, nullptr);
    _ownMaterials.emplace_back(material);
}

const Bounds& Renderer::WorldBounds() {
    const Mesh* mesh = CurrentMesh();
    const uint64_t poseStamp = GetTransform()->ChangeStamp();
    const uint64_t meshVersion = mesh ? mesh->Version() : 0;
    if (poseStamp != _boundsPoseStamp || meshVersion != _boundsMeshVersion) {
        _worldBounds = mesh ? mesh->LocalBounds().Transformed(ObjectToWorld()) : Bounds(GetTransform()->Position(), {});
        _boundsPoseStamp = poseStamp;
        _boundsMeshVersion = meshVersion;
    }
    return _worldBounds;
}

const std::vector<EnabledRenderer>& Renderer::EnabledOn(int layer) {
    // A material that has changed its shader may draw other passes on every renderer that wears it.
    static uint64_t knownShaderChanges = 0;
    if (std::exchange(knownShaderChanges, Material::ShaderChanges()) != Material::ShaderChanges())
        for (auto& list : EnabledLists())
            for (EnabledRenderer& entry : list) entry.PassTags = entry.Source->PassTags();
    return EnabledLists()[ListOf(layer)];
}

void Renderer::OnEnable() { Register(); }

void Renderer::OnLayerChanged() {
    if (_slot < 0 || ListOf(GetSceneObject()->Layer()) == _listedLayer) return;
    Unregister();
    Register();
}

void Renderer::Register() {
    if (_slot >= 0) return;
    _listedLayer = ListOf(GetSceneObject()->Layer());
    auto& list = EnabledLists()[_listedLayer];
    _slot = Count(list);
    list.push_back({this, PassTags()});
}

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
    if (_slot >= 0) EnabledLists()[_listedLayer][_slot].PassTags = PassTags();
}

void Renderer::OnDisable() { Unregister(); }

void Renderer::Unregister() {
    if (_slot < 0) return;
    auto& renderers = EnabledLists()[_listedLayer];
    renderers[_slot] = renderers.back();
    renderers[_slot].Source->_slot = _slot;
    renderers.pop_back();
    _slot = -1;
}

void Renderer::CopyFrom(const Component& original, const CopyMap&) {
    const auto& source = static_cast<const Renderer&>(original);
    SortingOrder = source.SortingOrder;
    CastShadows = source.CastShadows;
    _materials = source._materials;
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
    if (!_filter) _filter = GetComponent<MeshFilter>();
    return _filter && _filter->SharedMesh.IsAlive() ? _filter->SharedMesh.Get() : nullptr;
}

void SkinnedMeshRenderer::BakeMesh(Mesh& result) const {
    MeshData data = SharedMesh ? SharedMesh->Data() : MeshData();
    const Matrix4x4 worldToLocal = GetTransform()->WorldToLocalMatrix();
    std::vector<Matrix4x4> skinning(std::min(Bones.size(), data.BindPoses.size()));
    for (size_t bone = 0; bone < skinning.size(); ++bone)
        if (Bones[bone]) skinning[bone] = worldToLocal * Bones[bone]->LocalToWorldMatrix() * data.BindPoses[bone];

    for (size_t i = 0; i < std::min(data.Vertices.size(), data.BoneWeights.size()); ++i) {
        const Matrix4x4 blend = Blend(data.BoneWeights[i], skinning);
        data.Vertices[i] = blend.MultiplyPoint3x4(data.Vertices[i]);
        if (i < data.Normals.size()) data.Normals[i] = blend.MultiplyVector(data.Normals[i]).Normalized();
        if (i < data.Tangents.size())
            data.Tangents[i] = Vector4(blend.MultiplyVector(data.Tangents[i].XYZ()).Normalized(), data.Tangents[i].w);
    }
    data.BoneWeights.clear();
    data.BindPoses.clear();
    result.Edit() = std::move(data);
}

Mesh* SkinnedMeshRenderer::CurrentMesh() {
    if (!SharedMesh.IsAlive()) return nullptr;
    if (Bones.empty()) return SharedMesh;

    _skinnedStamps.resize(Bones.size() + 2);
    auto stamp = _skinnedStamps.begin();
    const auto differs = [&](uint64_t now) { return std::exchange(*stamp++, now) != now; };
    bool isOutdated = differs(SharedMesh->Version());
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
    Bones = map(source.Bones);
}

} // namespace Engine
