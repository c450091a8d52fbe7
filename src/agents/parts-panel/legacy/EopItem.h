#pragma once

#include "rendering/tools/BrickSpriteService.h"
#include "timeline/data/BiStep.h"
#include "timeline/explosions/IExplosionsManager.h"

namespace QudaPlatform {

/// One shown copy of an `EopItem`, which can be turned on its own.
struct EopSubItem {
    Quaternion extraRotation;
    Quaternion extraLocalRotation;
    Quaternion extraMaxRotation;
    bool isRotated = false;
    bool isDirty = false;
    std::shared_ptr<BrickSpriteData> spriteData;

    void Init(const BrickSpriteData& brickSpriteData);
};

/// An entry of the older parts panel, drawn by the sprite service. Its sprite data point back at it, and so must not
/// outlive it.
class EopItem final : public Object, public virtual IBrickSpriteSpecificDataQuda {
public:
    static Quaternion DefaultRotation() { return Quaternion::Euler(30, -150, 0); }

    Handle<BiStep> biStep;
    /// Without one, the step's main view.
    Handle<ViewInfo> viewInfo;
    Handle<IExplosionsService> explosionService;
    std::shared_ptr<BrickSpriteData> mainSpriteData;
    std::vector<EopSubItem> subItems;
    Vector2 worldGroupSize;
    Vector2 uiGroupSize;
    float spriteScale = 1;
    float renderScale = 1;
    int Counter = 0;
    std::string Tag;

    bool IsAssembly() const override { return Main().IsAssembly(); }
    ViewInfo* ActualView() const override { return viewInfo ? viewInfo.Get() : biStep->MainView.Get(); }
    void PreprocessBrick(IExplosionsService* explosionsManager) override;
    void PostprocessBrick(IExplosionsService* explosionsManager) override;

    bool IsSticker() const { return Main().IsSticker(); }
    float StickerRotation() const { return Main().StickerRotation(); }
    bool IsMiniBuild() const { return IsAssembly() && biStep->IsMiniBuild(); }
    const SceneBrickList& Bricks() const { return Main().Bricks; }
    Vector2 worldItemSize() const { return Main().Size; }

    void SetBricks(SceneBrickList bricks, int count, bool useSubItems);
    void SetRenderTexture(RenderTexture* rt);
    /// Of the thumbnail's camera; -1 is the item itself.
    Quaternion GetRotation(int iSubItem) const;
    /// Columns and rows.
    Vector2Int GetGroupDimensions() const;
    Vector2 GetGroupSize(float scale, float spacing) const;
    void ComputeUISize(float scale, float spacing);

    /// In these four, an index out of range means the nearest copy.
    void UpdateRotation(int item, Quaternion q);
    void UpdateLocalRotation(int item, Vector3 rotation);
    void StartReverting(int item);
    /// A progress of 1 keeps the rotation, and 0 is the resting pose.
    void RevertRotation(int item, float revertProgress, bool endReversal);

private:
    BrickSpriteData& Main() const { return Require(mainSpriteData); }
    Transform& FirstBrick() const { return *Bricks().at(0)->GetTransform(); }
    EopSubItem& NearestCopy(int item) { return subItems.at(Math::Clamp(item, 0, Count(subItems) - 1)); }
};

} // namespace QudaPlatform
