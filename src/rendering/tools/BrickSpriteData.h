#pragma once

#include <memory>

#include "engine/graphics/RenderTexture.h"
#include "scene/SceneBrick.h"

namespace QudaPlatform {

/// Whatever the user of the sprite service keeps with a thumbnail.
class IBrickSpriteSpecificData {
public:
    virtual ~IBrickSpriteSpecificData() = default;
};

/// One thumbnail of a brick, an assembly or a sticker.
class BrickSpriteData {
public:
    SceneBrickList Bricks;
    /// Of the camera; set both before it is computed. A field of view of 0 or less is orthographic.
    Quaternion Rotation;
    float Fov = 0;

    Vector3 CameraPosition;
    /// The orthographic half-height.
    float CameraSize = 0;
    /// As the camera sees the bricks, in world units.
    Vector2 Size;
    /// Where the centre of their box lies in the thumbnail, from 0 to 1.
    Vector2 Pivot;

    /// In pixels: as wanted, and as it was packed.
    Vector2 SpriteSize;
    Vector2 MaxSize;
    Vector2 UiSize;
    /// Both are fractions of the texture.
    Rect Viewport;
    Rect SpriteRect;
    Ref<Engine::RenderTexture> RenderTexture;
    int Idx = 0;
    bool FlipStickerUv = false;
    std::shared_ptr<IBrickSpriteSpecificData> SpecificData;

    virtual ~BrickSpriteData() = default;

    void SetBricks(SceneBrickList list, bool processBricks);
    void ProcessBricks() { ComputeCameraPosition(); }
    virtual void ComputeCameraPosition();
    Bounds GetBricksBounds() const;

    bool IsAssembly() const { return Bricks.size() > 1; }
    bool IsSticker() const { return Bricks.size() == 1 && Bricks.front()->IsStickerBrick; }
    /// Null unless this is a sticker that has one; the next four are then zero or null.
    StickerDieCut* DieCut() const { return IsSticker() ? Bricks.front()->DieCut.Get() : nullptr; }
    float AdjustmentRotation() const {
        const StickerDieCut* dieCut = DieCut();
        return dieCut ? dieCut->AdjustmentRotation : 0;
    }
    float StickerRotation() const {
        const StickerDieCut* dieCut = DieCut();
        return dieCut ? dieCut->Rotation : 0;
    }
    Rect StickerUVRect() const {
        const StickerDieCut* dieCut = DieCut();
        return dieCut ? dieCut->UvRect : Rect::Zero;
    }
    Texture* StickerTexture() const;
    /// -1 unless this is a sticker whose number is one.
    int StickerId() const;

    static bool IsQuarterTurn(float degrees) {
        return Math::Approximately(degrees, 90) || Math::Approximately(degrees, 270);
    }

protected:
    virtual void OnSetBricks() {}

private:
    /// The box around the vertices, along the camera's axes and relative to `center`.
    Bounds MeasureFrom(Vector3 center) const;
    void AlignSticker(StickerDieCut& dieCut);

    mutable std::optional<int> _stickerId;
};

} // namespace QudaPlatform
