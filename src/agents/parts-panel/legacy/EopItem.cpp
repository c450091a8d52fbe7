/*
 * Turns a list of bricks into an item's sprite data, and works out how its copies are turned and
 * laid out. SetBricks must come first: it makes the main data, has them processed between the two
 * explosion hooks, and fills the copies from the result. The rotation and size methods read that
 * shared state, and those that turn a copy mark it dirty.
 */
#include "agents/parts-panel/legacy/EopItem.h"

#include "rendering/cameras/StepCameraData.h"

namespace QudaPlatform {

// Assigning the whole struct drops any earlier turn. The copy gets a data object of its own, so
// that setting its texture or rotation leaves the main data alone.
void EopSubItem::Init(const BrickSpriteData& brickSpriteData) {
    *this = {.extraLocalRotation = brickSpriteData.Rotation,
             .isDirty = true,
             .spriteData = std::make_shared<BrickSpriteData>()};
    spriteData->Bricks = brickSpriteData.Bricks;
    spriteData->Size = brickSpriteData.Size;
    spriteData->SpecificData = brickSpriteData.SpecificData;
    spriteData->Rotation = brickSpriteData.Rotation;
}

void EopItem::SetBricks(SceneBrickList bricks, int count, bool useSubItems) {
    mainSpriteData = std::make_shared<BrickSpriteData>();
    // Owning the item from its own data would be a cycle.
    Main().SpecificData = std::shared_ptr<IBrickSpriteSpecificData>(std::shared_ptr<void>(), this);
    Main().SetBricks(std::move(bricks), false);
    // Needs the bricks set above, as a lone brick's pose starts from the first of them.
    Main().Rotation = GetRotation(-1);
    // Without sub-items there is one copy, yet Counter keeps the given count: 4 gives one copy and
    // a Counter of 4.
    Counter = useSubItems ? Math::Max(count, 1) : count;
    subItems.assign(useSubItems ? Counter : 1, {});

    PreprocessBrick(explosionService);
    Main().ProcessBricks();
    PostprocessBrick(explosionService);

    worldGroupSize = GetGroupSize(1, 0);
    for (EopSubItem& copy : subItems) copy.Init(Main());
}

// Changes the scene for the drawing only; PostprocessBrick has to follow, or the geometries and
// explosions stay changed.
void EopItem::PreprocessBrick(IExplosionsService* explosionsManager) {
    if (!IsAssembly()) return Bricks().at(0)->ToggleDefaultGeometries(true);
    if (!biStep) return;
    Require(explosionsManager).RefreshExplosions(ExplosionMask::NoArrows);
    explosionsManager->SetTemporaryExplosions(ActualView(), ExplosionMask::All);
}

void EopItem::PostprocessBrick(IExplosionsService* explosionsManager) {
    if (!IsAssembly()) return Bricks().at(0)->ToggleDefaultGeometries(false);
    if (!biStep) return;
    Require(explosionsManager).UndoExplosions(ExplosionMask::NoArrows);
    explosionsManager->RevertTemporaryExplosions();
}

void EopItem::SetRenderTexture(RenderTexture* rt) {
    Main().RenderTexture = rt;
    for (EopSubItem& copy : subItems) copy.spriteData->RenderTexture = rt;
}

Quaternion EopItem::GetRotation(int iSubItem) const {
    if (IsSticker()) return FirstBrick().Rotation() * Quaternion::Euler(90, 0, 0);
    const EopSubItem* copy = iSubItem == -1 ? nullptr : &subItems.at(iSubItem);
    const Quaternion extra = copy ? copy->extraRotation : Quaternion::Identity;
    if (IsAssembly()) return Require(ActualView()->CameraData).rotation * extra;
    return (copy ? copy->extraLocalRotation : FirstBrick().Rotation()) * DefaultRotation() * extra;
}

Vector2Int EopItem::GetGroupDimensions() const {
    if (subItems.size() == 1) return {1, 1};
    if (subItems.size() == 2 && worldItemSize().x / worldItemSize().y < 1.5f) return {2, 1};
    // Two copies at least 1.5 times as wide as high also come here and stand one above the other;
    // 5 copies give 3 columns and 2 rows.
    return {(Counter + 1) / 2, 2};
}

Vector2 EopItem::GetGroupSize(float scale, float spacing) const {
    const Vector2 cells = GetGroupDimensions().ToVector2();
    // Spacing is not scaled: 3 by 2 cells of size (4, 3), at scale 2 and spacing 10, give (20, 10)
    // + (24, 12) = (44, 22).
    return (cells - Vector2::One) * spacing + worldItemSize() * scale * cells;
}

void EopItem::ComputeUISize(float scale, float spacing) {
    spriteScale = scale;
    uiGroupSize = GetGroupSize(scale, spacing);
}

void EopItem::UpdateRotation(int item, Quaternion q) {
    EopSubItem& copy = NearestCopy(item);
    copy.extraRotation *= q;
    copy.isRotated = copy.isDirty = true;
}

void EopItem::UpdateLocalRotation(int item, Vector3 rotation) {
    EopSubItem& copy = NearestCopy(item);
    copy.extraLocalRotation = FirstBrick().Rotation() * Quaternion::Euler(rotation);
    copy.isRotated = copy.isDirty = true;
}

void EopItem::StartReverting(int item) {
    EopSubItem& copy = NearestCopy(item);
    // RevertRotation measures the extra rotation from this snapshot, so it has to be taken before
    // the first step.
    copy.extraMaxRotation = copy.extraRotation;
}

void EopItem::RevertRotation(int item, float revertProgress, bool endReversal) {
    if (subItems.empty()) return;
    EopSubItem& copy = NearestCopy(item);
    copy.extraRotation = Quaternion::Lerp(Quaternion::Identity, copy.extraMaxRotation, revertProgress);
    copy.extraLocalRotation = Quaternion::Lerp(FirstBrick().Rotation(), copy.extraLocalRotation, revertProgress);
    copy.isRotated = !endReversal;
    copy.isDirty = true;
}

} // namespace QudaPlatform
