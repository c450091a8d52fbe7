#pragma once

#include "engine/graphics/Material.h"
#include "engine/ui/Graphic.h"

namespace QudaPlatform {

using namespace Engine;

class FranchiseData;

/// Draws the raw image on its object as a rounded button in the theme's colour, with the image as its icon.
class ButtonMeshEffect final : public MeshEffect {
public:
    enum class ButtonType { cyp, step, settings, custom };

    static constexpr const char* MATERIAL_PATH = "Materials/RoundedButton";

    float Radius = 5;
    /// The softness of the edge.
    float FallOff = 1;
    /// The icon's share of the button.
    float IconSize = 0.75f;
    ButtonType Kind = ButtonType::cyp;
    /// Darkens the theme's colour for step buttons.
    float FrancizeColorFactor = 0.75f;
    /// Null for the one at `MATERIAL_PATH`.
    Ref<Material> ReferenceMaterial;
    /// The background of a custom button.
    Color DefaultColor = Color::Black;

    void SetFranchiseData(const FranchiseData* franchiseData);
    void Setup();
    void CleanUp();
    void UpdateMaterial();
    Material* ModifyMaterial(Material*) override { return _material; }
    /// In the units of its canvas, from that one's lower left corner.
    static Rect GetRectInCanvas(const RectTransform& rt);

private:
    void OnEnable() override { Setup(); }
    void OnDisable() override { CleanUp(); }
    void OnRectChanged() override { UpdateMaterial(); }
    void CreateAndSetMaterial();
    Color BackgroundColor() const;

    Ref<Material> _material;
    Color _color = Color::Black;
};

} // namespace QudaPlatform
