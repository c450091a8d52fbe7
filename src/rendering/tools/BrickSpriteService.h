#pragma once

#include "engine/graphics/Camera.h"
#include "rendering/tools/BrickSpriteData.h"

namespace QudaPlatform {

class IExplosionsService;
class ViewInfo;

namespace SpriteOrganizer {

/// Packs the thumbnails by their `MaxSize`, in this order, and sets their viewports. False when one does not fit.
bool OrganizeSprites(const std::vector<BrickSpriteData*>& list, int width, int height, int hPadding, int vPadding);

} // namespace SpriteOrganizer

/// Renders many thumbnails into one texture. Reset it, add the thumbnails, compute the viewports, then render.
class BrickSpriteService {
public:
    /// Renders the scene through the prepared camera; is told whether a transparent brick is among the bricks.
    using RenderingAction = Action<RenderTexture*, bool>;

    virtual ~BrickSpriteService() = default;

    void Reset();
    virtual void AddItem(std::shared_ptr<BrickSpriteData> item) { _items.push_back(std::move(item)); }
    /// `scale` is pixels and `brickScale` interface units for each world unit. Gives the factor by which all
    /// thumbnails had to shrink; 0 when they cannot fit.
    virtual float ComputeViewports(int width, int height, float scale, float brickScale);
    /// Stickers and the mark-up need these. They are the viewports, for either kind of camera.
    void ComputeSpriteRects();
    static Vector3 GetSpriteFlipData(float stickerRotation);
    /// Each viewport is first cleared to the camera's background colour.
    void RenderSprites(Camera& renderingCamera, RenderTexture& renderTexture, bool markUpSprites,
                       float stickerCornerRadius, const RenderingAction& renderingAction, bool clearFullRT);

    virtual void MainPreprocessing() {}
    virtual void BrickPreprocessing(int /*i*/) {}
    virtual void BrickPostprocessing(int /*i*/) {}
    virtual void MainPostprocessing(bool /*final*/) {}

protected:
    std::vector<std::shared_ptr<BrickSpriteData>> _items;

private:
    void RenderSprite(const BrickSpriteData& item, Camera& camera, RenderTexture& target, float stickerCornerRadius,
                      const RenderingAction& renderingAction);
    void DrawSticker(const BrickSpriteData& item, RenderTexture& target, float cornerRadius) const;
    void MarkUp(const BrickSpriteData& item, RenderTexture& target);

    Ref<Material> _primitveMtl;
    Ref<Material> _stickerDieCutMtl;
};

/// Lets a thumbnail show its step exploded.
class IBrickSpriteSpecificDataQuda : public virtual IBrickSpriteSpecificData {
public:
    virtual bool IsAssembly() const = 0;
    virtual ViewInfo* ActualView() const = 0;
    /// These apply and revert the view's explosions.
    virtual void PreprocessBrick(IExplosionsService* explosionsManager) = 0;
    virtual void PostprocessBrick(IExplosionsService* explosionsManager) = 0;
};

/// The sprite service whose thumbnails are measured and rendered with their explosions applied.
class BrickSpriteServiceQuda final : public BrickSpriteService {
public:
    void SetExplosionsSource(Handle<IExplosionsService> explosionsService) {
        _explosionsService = std::move(explosionsService);
    }

    /// A negative index counts from the end.
    void BrickPreprocessing(int i) override;
    void BrickPostprocessing(int i) override;
    float ComputeViewports(int width, int height, float scale, float brickScale) override;

private:
    IBrickSpriteSpecificDataQuda* SpecificDataAt(int index) const;

    Handle<IExplosionsService> _explosionsService;
};

} // namespace QudaPlatform
