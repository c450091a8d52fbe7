#include "framework/helpers/UiHelpers.h"

#include "engine/device/Screen.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Texture.h"
#include "engine/math/Bounds.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/widgets/Toggle.h"
#include "framework/logging/DivavEVELogCategories.h"
#include "framework/logging/TavoLogger.h"

namespace QudaPlatform {
namespace {

struct Anchors {
    AnchorPresets Preset;
    Vector2 Min;
    Vector2 Max;
};

constexpr Anchors STRETCHING_ANCHORS[] = {{AnchorPresets::VerticalStretchLeft, {0, 0}, {0, 1}},
                                          {AnchorPresets::VerticalStretchRight, {1, 0}, {1, 1}},
                                          {AnchorPresets::VerticalStretchCenter, {0.5f, 0}, {0.5f, 1}},
                                          {AnchorPresets::HorizontalStretchTop, {0, 1}, {1, 1}},
                                          {AnchorPresets::HorizontalStretchMiddle, {0, 0.5f}, {1, 0.5f}},
                                          {AnchorPresets::HorizontalStretchBottom, {0, 0}, {1, 0}},
                                          {AnchorPresets::StretchAll, {0, 0}, {1, 1}}};

/// Both kinds of preset start with the nine points of a grid, in reading order.
std::optional<Vector2> GridPoint(int preset) {
    if (preset < 0 || preset >= 9) return std::nullopt;
    return Vector2Int{preset % 3, 2 - preset / 3}.ToVector2() / 2;
}

Vector2 WorldSize(const RectTransform* rect) { return Require(rect).Size() * Require(rect).LossyScale().XY(); }

Rect BetweenWorldCorners(const RectTransform* rect) {
    const std::array<Vector3, 4> corners = Require(rect).WorldCorners();
    return Rect::FromMinMax(corners[0].XY(), corners[2].XY());
}

} // namespace

RectTransform* GetRectTransform(const SceneNode* node) {
    return dynamic_cast<RectTransform*>(Require(node).GetTransform());
}

void SetBottom(RectTransform* rect, float bottom) { Require(rect).SetOffsetMin(rect->OffsetMin().WithY(bottom)); }

void SetTop(RectTransform* rect, float top) { Require(rect).SetOffsetMax(rect->OffsetMax().WithY(-top)); }

void SetLeft(RectTransform* rect, float left) { Require(rect).SetOffsetMin(rect->OffsetMin().WithX(left)); }

void SetRight(RectTransform* rect, float right) { Require(rect).SetOffsetMax(rect->OffsetMax().WithX(-right)); }

void SetAnchor(RectTransform* rect, AnchorPresets preset, float offsetX, float offsetY) {
    Require(rect).SetAnchoredPosition({offsetX, offsetY});
    if (const std::optional<Vector2> point = GridPoint(static_cast<int>(preset))) rect->SetAnchors(*point, *point);
    for (const Anchors& anchors : STRETCHING_ANCHORS)
        if (anchors.Preset == preset) rect->SetAnchors(anchors.Min, anchors.Max);
}

void SetPivot(RectTransform* rect, PivotPresets preset) {
    if (const std::optional<Vector2> point = GridPoint(static_cast<int>(preset))) Require(rect).SetPivot(*point);
}

Rect GetScreenSpaceRect(const RectTransform* rect) {
    const Vector2 size = WorldSize(rect);
    return {rect->Position().XY() - size * Vector2(rect->Pivot().x, 1 - rect->Pivot().y), size};
}

bool Overlaps(const RectTransform* rect, const RectTransform* other) {
    return BetweenWorldCorners(rect).Overlaps(BetweenWorldCorners(other));
}

bool IsPartlyVisible(const RectTransform* rect) {
    const Vector2 size = WorldSize(rect);
    const Vector2 corner = rect->Position().XY() - size * rect->Pivot();
    const Rect screen = RectInt{0, 0, Screen::Width(), Screen::Height()}.ToRect();
    for (const Vector2 diagonal : {Vector2(-1, -1), Vector2(-1, 1), Vector2(1, -1), Vector2(1, 1)})
        if (screen.Contains(corner + size * diagonal)) return true;
    return false;
}

void UpdateAlpha(Graphic* image, float alpha) { Require(image).SetAlpha(alpha); }

Vector2 SizeToParent(RawImage* image, bool padding, float alignTop) {
    RectTransform* rect = RectOf(image);
    Vector2 size;
    if (const Texture* texture = image->GetTexture()) {
        if (!rect->ParentRect()) return rect->SizeDelta();
        Vector2 room = rect->ParentRect()->Size() * (1 - alignTop);
        if (Math::RoundToInt(rect->EulerAngles().z) % 180 == 90) std::swap(room.x, room.y);
        const float aspect = static_cast<float>(texture->Width()) / static_cast<float>(texture->Height());
        size = aspect * room.y > room.x ? Vector2(room.x, room.x / aspect) : Vector2(aspect * room.y, room.y);
    }
    rect->SetSize(size);
    if (padding && Math::Abs(rect->OffsetMax().y) > 0.01f) {
        SetBottom(rect, 2 * rect->OffsetMin().y);
        SetTop(rect, 0);
    }
    return rect->SizeDelta();
}

void UpdateOutlinePixelSizeInShader(Graphic* image) {
    Ref<Material> material = Require(image).GetMaterial();
    if (!material || material->Name.find("Clone") == std::string::npos) {
        material = material ? material->Clone() : Make<Material>(image->DefaultShader());
        material->Name += "(Clone)";
    }
    material->SetVector("_Size", Vector4(Vector3(RectOf(image)->Size())));
    image->SetMaterial(material);
}

void ToggleExtensions::Set(Toggle* toggle, bool isOn, bool raiseChanged) {
    raiseChanged ? Require(toggle).SetIsOn(isOn) : Require(toggle).SetIsOnWithoutNotify(isOn);
}

void Utils::ToggleCanvasGroup(CanvasGroup* group, bool on) {
    if (!group) return TavoLogger::LogDebug(DivavEVELogCategories::Utils, "No Canvas Given to toggle...");
    group->SetAlpha(on ? 1 : 0);
    group->SetInteractable(on);
    group->SetBlocksRaycasts(on);
}

Rect Utils::GetScreenRect(const RectTransform* rect) {
    const Bounds box = Bounds::FromPoints(Require(rect).WorldCorners());
    return Rect::FromMinMax(box.Min().XY(), box.Max().XY());
}

} // namespace QudaPlatform
