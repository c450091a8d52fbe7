#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/UiComponent.h"

namespace Engine {

class Material;
class Texture;

struct UiVertex {
    Vector2 Position;
    Vector2 Uv;
    Engine::Color Color;
};

/// The triangles of one graphic, in the space of its rectangle.
struct UiMesh {
    std::vector<UiVertex> Vertices;
    std::vector<std::uint32_t> Indices;

    void AddQuad(Rect area, Rect uv, Color color);
    /// A convex polygon, or one that can all be seen from its first corner.
    void AddFan(const std::vector<UiVertex>& corners);
};

/// What a soft mask reads of the graphic on its object: the alpha of a texture, stretched over an area.
struct MaskSource {
    /// Null reads as opaque all over the area.
    Engine::Texture* Texture = nullptr;
    /// In the space of the graphic's rectangle.
    Rect Area;
    Rect Uv = Rect::Unit;
};

/// Something that a canvas draws and that touches can hit. Its mesh is rebuilt only after it has changed.
class Graphic : public CanvasElement {
public:
    ~Graphic() override;

    Color GetColor() const { return _look.Color; }
    void SetColor(Color color) { Change(_look.Color, color); }
    void SetAlpha(float alpha) { SetColor(GetColor().WithAlpha(alpha)); }
    /// Multiplies the colour, so that a widget can show its state without touching it.
    Color Tint() const { return _look.Tint; }
    void SetTint(Color tint) { Change(_look.Tint, tint); }

    /// Null for the default. The shader must include "include/Interface.glsl". The graphic draws with this very
    /// material, also under a mask, so changing its values needs no notice.
    Material* GetMaterial() const { return _look.OwnMaterial; }
    void SetMaterial(Material* material);
    /// The own material as the mesh effects have modified it; null for the default.
    Material* MaterialForRendering() const;

    bool RaycastTarget() const { return _look.RaycastTarget; }
    void SetRaycastTarget(bool isTarget) { _look.RaycastTarget = isTarget; }
    /// Shrinks the area that takes touches; negative values enlarge it.
    Insets RaycastPadding() const { return _look.RaycastPadding; }
    void SetRaycastPadding(Insets padding) { _look.RaycastPadding = padding; }
    bool Maskable() const { return _look.Maskable; }
    void SetMaskable(bool maskable) { Change(_look.Maskable, maskable); }

    /// The mesh is built again before it is next drawn.
    void SetMeshDirty();
    /// For the canvas: the mesh for so many screen pixels per unit; 0 where that is not known, as in the scene.
    const UiMesh& MeshFor(float pixelsPerUnit);
    virtual Texture* MainTexture() const { return nullptr; }
    /// By default the whole rectangle, opaque.
    virtual MaskSource SoftMaskSource() const;
    virtual const char* DefaultShader() const { return "UI/Default"; }
    /// Whether the mesh is made for a pixel grid, and so must be placed on whole pixels.
    virtual bool IsPixelAligned() const { return false; }

protected:
    Graphic();

    /// By default the whole rectangle in the graphic's colour.
    virtual void PopulateMesh(UiMesh& mesh, float pixelsPerUnit);
    /// Whether the mesh must be built again although no setting has changed.
    virtual bool IsMeshStale(float /*pixelsPerUnit*/) const { return false; }

    void OnEnable() override;
    void OnDisable() override;
    void OnRectChanged() override { SetMeshDirty(); }
    void OnSettingChanged() override { SetMeshDirty(); }
    void CopyFrom(const Component& original, const CopyMap& map) override;

private:
    struct Look {
        Engine::Color Color = Engine::Color::White;
        Engine::Color Tint = Engine::Color::White;
        Ref<Material> OwnMaterial;
        Insets RaycastPadding;
        bool RaycastTarget = true;
        bool Maskable = true;
    };

    Look _look;
    UiMesh _mesh;
    bool _isMeshDirty = true;
};

/// Takes touches over its rectangle and draws nothing.
class TouchArea final : public Graphic {
protected:
    void PopulateMesh(UiMesh&, float) override {}
};

/// Changes the mesh or the material of the graphic on the same object, for as long as it is enabled.
class MeshEffect : public CanvasElement {
public:
    virtual void ModifyMesh(UiMesh& /*mesh*/) {}
    virtual Material* ModifyMaterial(Material* material) { return material; }

protected:
    void OnSettingChanged() override;
};

} // namespace Engine
