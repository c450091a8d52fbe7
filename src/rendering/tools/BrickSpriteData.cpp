/*
 * Works out from a set of bricks where a camera must stand to show them, and how large they then
 * appear. The bricks' vertices are measured along the camera's axes, and the resulting box gives
 * the size, the pivot and the camera's position. Rotation and field of view must be set
 * beforehand. Stickers are measured by their die cut, and may be given a quarter turn to match
 * their picture.
 */
#include "rendering/tools/BrickSpriteData.h"

#include <cmath>

#include "content/materials/MaterialExtensions.h"
#include "engine/text/Numbers.h"
#include "scene/BoundsUtils.h"

namespace QudaPlatform {
namespace {

/// How many times their depth an orthographic camera stands back from the bricks.
constexpr float ORTHOGRAPHIC_DISTANCE = 5;
// Aspects between 0.95 and 1.05 count as square, and a square picture has no long side to align.
constexpr float SQUARE_TOLERANCE = 0.05f;

// A flat or empty box has a side of 0, which gives a share of 0 instead of a division by zero.
float ShareOf(float part, float whole) { return whole > 0 ? part / whole : 0; }

} // namespace

void BrickSpriteData::SetBricks(SceneBrickList list, bool processBricks) {
    Bricks = std::move(list);
    // The cached number belongs to the old bricks.
    _stickerId.reset();
    if (processBricks) ComputeCameraPosition();
    OnSetBricks();
}

Bounds BrickSpriteData::GetBricksBounds() const {
    return BoundsUtils::GetBounds(Bricks, BoundsUtils::BoundType::MeshBounds);
}

Bounds BrickSpriteData::MeasureFrom(Vector3 center) const {
    // The right-hand matrix applies first: points are moved to the centre, then turned against the
    // camera's rotation. Afterwards z is depth along the view.
    const Matrix4x4 worldToView = Matrix4x4::Rotate(Rotation.Inverse()) * Matrix4x4::Translate(-center);
    std::optional<CustomBounds> box;
    const auto include = [&](Renderer& renderer) {
        const Mesh* mesh = BoundsUtils::MeasurableMesh(renderer);
        if (!mesh) return;
        const Matrix4x4 toView = worldToView * renderer.GetTransform()->LocalToWorldMatrix();
        for (const Vector3 vertex : mesh->Vertices()) {
            const Vector3 point = toView.MultiplyPoint3x4(vertex);
            // The box starts at the first vertex, not at the origin, which might lie outside it.
            if (!box) box.emplace(point);
            box->Encapsulate(point);
        }
    };

    if (DieCut()) include(*DieCut()->MeshRenderer);
    // A sticker's own renderers are left out, so one without a die cut yields an empty box.
    if (!IsSticker()) {
        for (const Handle<SceneBrick>& brick : Bricks)
            for (const Handle<Renderer>& renderer : brick->Renderers)
                if (renderer->GetSceneObject()->ActiveInHierarchy()) include(*renderer);
    }
    return box ? Bounds::FromMinMax(box->Min, box->Max) : Bounds{};
}

void BrickSpriteData::ComputeCameraPosition() {
    const Vector3 center = GetBricksBounds().Center;
    const Bounds seen = MeasureFrom(center);
    const float depth = seen.Size().z;
    Size = seen.Size().XY();
    // The bounds' centre is the origin of the measured box. If that box runs from -1 to 3 in x,
    // its centre is 1 and its width 4, so the pivot is 0.5 - 1/4 = 0.25.
    Pivot = Vector2::Half - Vector2(ShareOf(seen.Center.x, Size.x), ShareOf(seen.Center.y, Size.y));
    if (Fov > 0) {
        // The height must fill the view at the box's near side, hence the added half depth. With a
        // height of 2, a depth of 1 and 90 degrees this is 0.5 + 1 / tan 45° = 1.5. The width is
        // not considered.
        const float distance = depth / 2 + Size.y / 2 / std::tan(Fov / 2 * Math::DEG_TO_RAD);
        CameraPosition = center + Rotation * Vector3::Back * distance;
    } else {
        CameraSize = Size.y / 2;
        // Distance does not change an orthographic image's scale, so the camera can stand well
        // back. It also shifts sideways to the middle of the box.
        CameraPosition = center + Rotation * seen.Center.WithZ(-ORTHOGRAPHIC_DISTANCE * depth);
    }
    // This comes last because it may swap the sides of the size, while the camera and pivot need
    // them as measured.
    if (DieCut()) AlignSticker(*DieCut());
}

void BrickSpriteData::AlignSticker(StickerDieCut& dieCut) {
    const bool isTurned = IsQuarterTurn(dieCut.Rotation);
    if (isTurned) std::swap(Size.x, Size.y);
    const float pictureAspect = ShareOf(dieCut.UvRect.width, dieCut.UvRect.height);
    const bool isSquare = Math::Abs(1 - pictureAspect) < SQUARE_TOLERANCE;
    // The long sides disagree: a picture 0.2 wide and 0.4 high has an aspect of 0.5, so a sticker
    // measuring 3 by 1 needs the turn.
    const bool liesAcross = !isSquare && (pictureAspect < 1 ? Size.x > Size.y : Size.x < Size.y);
    if (isTurned || liesAcross) dieCut.AdjustmentRotation = 90;
}

Texture* BrickSpriteData::StickerTexture() const {
    const Material* material = DieCut() ? DieCut()->MeshRenderer->SharedMaterial() : nullptr;
    return material ? GetMainTexture(*material) : nullptr;
}

int BrickSpriteData::StickerId() const {
    if (!_stickerId) {
        const auto* draft = IsSticker() ? Bricks.front()->Draft.As<StickerDraft>() : nullptr;
        // A failed parse is cached as -1 too, so it is not tried again until the bricks are set
        // anew.
        _stickerId = draft ? Numbers::TryParse<int>(draft->StickerNumber).value_or(-1) : -1;
    }
    return *_stickerId;
}

} // namespace QudaPlatform
