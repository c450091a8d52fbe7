/*
 * Builds and caches the triangles of a graphic. A change only marks the mesh dirty and notifies
 * the canvas; the work waits until `MeshFor` is called, which clears the mesh, has `PopulateMesh`
 * fill it and lets the enabled effects on the object alter the result in turn. The material passes
 * through the same effects.
 */
#include "engine/ui/Graphic.h"

#include "engine/graphics/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/layout/Layout.h"

namespace Engine {

void UiMesh::AddQuad(Rect area, Rect uv, Color color) {
    const auto first = static_cast<std::uint32_t>(Vertices.size());
    for (const Vector2 corner : {Vector2::Zero, Vector2::Up, Vector2::One, Vector2::Right})
        Vertices.push_back({area.Min() + area.Size() * corner, uv.Min() + uv.Size() * corner, color});
    // Indices count from the vertices already there: a second quad adds 4, 5, 6 and 4, 6, 7.
    Indices.insert(Indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

void UiMesh::AddFan(const std::vector<UiVertex>& corners) {
    const auto first = static_cast<std::uint32_t>(Vertices.size());
    Vertices.insert(Vertices.end(), corners.begin(), corners.end());
    // Five corners give the triangles 0 1 2, 0 2 3 and 0 3 4; fewer than three give none.
    for (std::uint32_t i = 2; i < corners.size(); ++i) Indices.insert(Indices.end(), {first, first + i - 1, first + i});
}

Graphic::Graphic() = default;
Graphic::~Graphic() = default;

void Graphic::SetMaterial(Material* material) { Change(_look.OwnMaterial, material); }

Material* Graphic::MaterialForRendering() const {
    Material* material = GetMaterial();
    for (MeshEffect* effect : GetComponents<MeshEffect>())
        if (effect->Enabled()) material = effect->ModifyMaterial(material);
    return material && !material->IsDestroyed() ? material : nullptr;
}

MaskSource Graphic::SoftMaskSource() const { return {nullptr, GetRectTransform()->GetRect()}; }

void Graphic::SetMeshDirty() {
    _isMeshDirty = true;
    if (IsActiveAndEnabled()) GetRectTransform()->InvalidateCanvas();
}

const UiMesh& Graphic::MeshFor(float pixelsPerUnit) {
    if (!_isMeshDirty && !IsMeshStale(pixelsPerUnit)) return _mesh;
    ++CanvasStatistics::Current().MeshRebuilds;
    // Cleared before the build, so a change made by `PopulateMesh` or an effect marks the mesh
    // dirty again for the next call.
    _isMeshDirty = false;
    _mesh.Vertices.clear();
    _mesh.Indices.clear();
    PopulateMesh(_mesh, pixelsPerUnit);
    for (MeshEffect* effect : GetComponents<MeshEffect>())
        if (effect->Enabled()) effect->ModifyMesh(_mesh);
    return _mesh;
}

void Graphic::PopulateMesh(UiMesh& mesh, float) {
    const Rect area = GetRectTransform()->GetRect();
    if (!area.IsEmpty()) mesh.AddQuad(area, Rect::Unit, GetColor());
}

void Graphic::OnEnable() {
    SetMeshDirty();
    Layout::MarkForRebuild(GetRectTransform());
}

void Graphic::OnDisable() {
    GetRectTransform()->InvalidateCanvas();
    Layout::MarkForRebuild(GetRectTransform());
}

void Graphic::CopyFrom(const Component& original, const CopyMap&) {
    // The mesh is not copied; a new graphic starts out dirty and builds its own.
    _look = static_cast<const Graphic&>(original)._look;
}

void MeshEffect::OnSettingChanged() {
    if (Graphic* graphic = GetComponent<Graphic>()) graphic->SetMeshDirty();
}

} // namespace Engine
