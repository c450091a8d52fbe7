/*
 * Gives interface graphics their rounded materials and keeps the sizes in those materials up to
 * date. Both components put a material on the graphic beside them, rewrite its measurements when
 * they are enabled or their rectangle changes, and take it off again only if the graphic still
 * wears it. The button measures itself in canvas units and fits its icon inside, while the image
 * uses its local rectangle.
 */
#include "content/configuration/Constants.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "rendering/tools/ButtonMeshEffect.h"
#include "rendering/tools/ImageWithRoundedCorners.h"
#include "services/theming/FranchiseData.h"

namespace QudaPlatform {
namespace {

const Resource<Material> BUTTON_MATERIAL(ButtonMeshEffect::MATERIAL_PATH,
                                         [] { return Make<Material>("UI/RoundedButton"); });

Rect WorldRect(const RectTransform& rt) {
    const std::array<Vector3, 4> corners = rt.WorldCorners();
    // Two opposite corners describe the whole rectangle only while it is not rotated.
    return Rect::FromMinMax(corners[0].XY(), corners[2].XY());
}

} // namespace

void ButtonMeshEffect::SetFranchiseData(const FranchiseData* franchiseData) {
    if (!franchiseData)
        _color = Color::Black;
    else if (Kind == ButtonType::cyp)
        _color = franchiseData->CypBackgroundColor();
    else if (Kind == ButtonType::step)
        _color = franchiseData->EopBackgroundColor();
    // The background colour is written only when the material is made, so a new colour needs a new
    // material.
    CleanUp();
    Setup();
}

void ButtonMeshEffect::Setup() {
    if (!_material) CreateAndSetMaterial();
    UpdateMaterial();
}

void ButtonMeshEffect::CleanUp() {
    RawImage* image = GetComponent<RawImage>();
    // A material that someone else has put on the image since is left alone.
    if (image && image->GetMaterial() == _material) image->SetMaterial(nullptr);
    _material = nullptr;
}

void ButtonMeshEffect::CreateAndSetMaterial() {
    // A clone keeps this button's colour and size out of the shared material.
    _material = (ReferenceMaterial ? ReferenceMaterial : BUTTON_MATERIAL.Load())->Clone();
    _material->Name += "_x";
    _material->SetColor("_BackgroundColor", BackgroundColor());
    RequireComponent<RawImage>()->SetMaterial(_material);
}

Color ButtonMeshEffect::BackgroundColor() const {
    switch (Kind) {
    case ButtonType::cyp:
        // The weighted sum is the perceived brightness, and the background contrasts with it. A
        // colour of (0.2, 0.4, 0.8) gives 0.06 + 0.236 + 0.088 = 0.384, hence white.
        return 0.3f * _color.r + 0.59f * _color.g + 0.11f * _color.b > 0.5f ? Color::Black : Color::White;
    case ButtonType::step: {
        Hsv darker = _color.ToHsv();
        // Only the brightness changes, not the hue: 0.8 becomes 0.6 with the default factor.
        darker.v *= FrancizeColorFactor;
        return Color::FromHsv(darker);
    }
    case ButtonType::settings: return Color::Black;
    default: return DefaultColor;
    }
}

void ButtonMeshEffect::UpdateMaterial() {
    if (!_material) return;
    const Rect area = GetRectInCanvas(*GetRectTransform());
    // Stays negative when there is no icon.
    float iconWidth = -1;
    if (const Texture* icon = RequireComponent<RawImage>()->GetTexture()) {
        const Vector2 fit = area.Size() * IconSize / icon->Size().ToVector2();
        // The smaller ratio keeps the whole icon inside. On a button of 100 by 40 with a share of
        // 0.75, an icon of 64 by 32 has ratios of 1.17 and 0.94, so it becomes 60 wide.
        iconWidth = Math::Min(fit.x, fit.y) * icon->Width();
    }
    _material->SetVector("_Data", {area.width, area.height, Radius, FallOff});
    _material->SetVector("_IconData", {iconWidth, iconWidth, 0, 0});
}

Rect ButtonMeshEffect::GetRectInCanvas(const RectTransform& rt) {
    const Canvas* canvas = rt.GetComponentInParent<Canvas>();
    if (!canvas) return rt.GetRect();
    const Rect canvasArea = WorldRect(*canvas->GetRectTransform());
    // A canvas without extent would mean dividing by zero below, so the local rectangle serves
    // instead.
    if (Math::Approximately(canvasArea.width, 0) || Math::Approximately(canvasArea.height, 0)) return rt.GetRect();

    // Canvas units for each world unit: 1920 units spread over 960 give 2, so an offset of 100
    // becomes 200.
    const Vector2 scale = canvas->GetRectTransform()->GetRect().Size() / canvasArea.Size();
    const Rect area = WorldRect(rt);
    return {(area.Position() - canvasArea.Position()) * scale, area.Size() * scale};
}

void ImageWithRoundedCorners::OnCreate() {
    if (!Material) Setup();
}

void ImageWithRoundedCorners::Setup() {
    Graphic* graphic = GetComponent<Graphic>();
    if (!graphic) return;
    Material = graphic->GetMaterial();
    // A rounding material already on the graphic is adopted but not counted as our own, so it
    // stays there when this component goes.
    if (Material && Material->GetShader()->Name() == Constants::SN_ROUNDED_CORNERS) return;

    // The new material has no size or radius yet; a refresh has to follow.
    Material = Make<Engine::Material>(Constants::SN_ROUNDED_CORNERS);
    Material->Name = "RoundedCornersMaterial";
    graphic->SetMaterial(Material);
    _destroyMaterial = true;
}

void ImageWithRoundedCorners::Refresh() {
    const Rect area = GetRectTransform()->GetRect();
    if (Material) Material->SetVector(Constants::SHADER_ROUND_CORNERS_RADIUS, {area.width, area.height, Radius, 0});
}

void ImageWithRoundedCorners::OnDestroy() {
    Graphic* graphic = GetComponent<Graphic>();
    if (_destroyMaterial && graphic && graphic->GetMaterial() == Material) graphic->SetMaterial(nullptr);
    Material = nullptr;
}

} // namespace QudaPlatform
