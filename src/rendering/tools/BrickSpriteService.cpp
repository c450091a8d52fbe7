/*
 * Packs thumbnails of bricks into one texture and draws them there one after another. Packing
 * scales each world size to pixels, sorts by height and fills a tree of free regions; when they do
 * not fit, one common shrink factor is searched for. The viewports are fractions of the texture,
 * and the sprite rects are copied from them, so the rects must be computed after packing and
 * before rendering. Rendering wraps each thumbnail in hooks, through which the derived service
 * applies and reverts explosions. Stickers bypass the camera and are drawn directly as meshes.
 */
#include "rendering/tools/BrickSpriteService.h"

#include <algorithm>

#include "content/configuration/Constants.h"
#include "engine/core/Log.h"
#include "engine/core/ScopeExit.h"
#include "engine/graphics/Graphics.h"
#include "rendering/cameras/PlatformMainCamera.h"

namespace QudaPlatform {
namespace {

// In pixels, between neighbours and along the border of the texture.
constexpr int GAP = 2;
// Each halving costs a full packing; five of them narrow the factor to within 1/32.
constexpr int SHRINK_HALVINGS = 5;
constexpr int VIEWPORT_CLEAR_PASS = 1;
constexpr float PIVOT_MARK_SIZE = 5;

/// A region of the packing tree. Once it holds a thumbnail, what is left lies to its right and beyond it.
struct Node {
    Rect Area;
    bool IsOccupied = false;
    std::unique_ptr<Node> HSibling;
    std::unique_ptr<Node> VSibling;

    // An occupied node passes the thumbnail on, first to the right and then beyond, so it lands in
    // the first free region that is large enough. A failed call leaves the tree as it was.
    bool AddItem(BrickSpriteData& spriteData, Vector2 padding) {
        if (IsOccupied)
            return (HSibling && HSibling->AddItem(spriteData, padding)) ||
                   (VSibling && VSibling->AddItem(spriteData, padding));

        // Rounded up to whole pixels: 10.2 takes 11, so the viewport is never smaller than the
        // wanted size.
        const Vector2 size = Vector2Int::Ceil(spriteData.MaxSize).ToVector2();
        if (size.x > Area.width || size.y > Area.height) return false;
        IsOccupied = true;
        spriteData.Viewport = {Area.Position(), size};

        const Vector2 taken = size + padding;
        // The region to the right is only as high as the thumbnail, while the one beyond keeps the
        // full width. Placing 30 by 20 in 100 by 60 with a padding of 2 leaves 68 by 20 at x + 32,
        // and 100 by 38 at y + 22. A side with less room left than the padding gets no region.
        if (Area.width >= taken.x) HSibling.reset(new Node{{Area.x + taken.x, Area.y, Area.width - taken.x, size.y}});
        if (Area.height >= taken.y)
            VSibling.reset(new Node{{Area.x, Area.y + taken.y, Area.width, Area.height - taken.y}});
        return true;
    }
};

void ClearViewport(RenderTexture& target, Rect viewport, Color color) {
    static const Ref<Material>& viewportClearMat = MakePermanent<Material>(Constants::SN_COLOR_CLEAR);
    // The part outside the texture is cut off before the shader sees the rectangle.
    const Rect area = Rect::Intersection(viewport, Rect::Unit);
    Shader::Globals().SetVector(Constants::SHADER_VIEWPORT, {area.x, area.y, area.width, area.height});
    Shader::Globals().SetColor(Constants::SHADER_COLOR, color);
    Graphics::Blit(nullptr, target, viewportClearMat, VIEWPORT_CLEAR_PASS);
}

// Turns fractions into pixels: 0.25 of a texture 1024 wide is 256.
Rect InPixels(Rect fractions, const RenderTexture& target) {
    const Vector2 size = target.Size().ToVector2();
    return {fractions.Position() * size, fractions.Size() * size};
}

} // namespace

bool SpriteOrganizer::OrganizeSprites(const std::vector<BrickSpriteData*>& list, int width, int height, int hPadding,
                                      int vPadding) {
    const Vector2 size = Vector2Int{width, height}.ToVector2();
    const Vector2 padding = Vector2Int{hPadding, vPadding}.ToVector2();
    // The padding is kept free on all four sides: a width of 512 with a padding of 2 leaves 508,
    // starting at 2.
    Node root{{padding, size - 2 * padding}};
    // Stops at the first thumbnail that does not fit. Those placed before it then hold viewports
    // in pixels, so a failed packing must be followed by a successful one before they are used.
    if (!std::ranges::all_of(list, [&](BrickSpriteData* item) { return root.AddItem(*item, padding); })) return false;
    for (BrickSpriteData* item : list)
        item->Viewport = {item->Viewport.Position() / size, item->Viewport.Size() / size};
    return true;
}

void BrickSpriteService::Reset() {
    // The material is kept through later resets. Stickers are drawn with it, so a reset must come
    // before the first rendering.
    if (!_stickerDieCutMtl) _stickerDieCutMtl = Make<Material>("Unlit/StickerDieCut");
    _items.clear();
}

float BrickSpriteService::ComputeViewports(int width, int height, float scale, float brickScale) {
    std::vector<BrickSpriteData*> sorted;
    for (const auto& item : _items) {
        // The index follows the order of adding, not that of the sorting below.
        item->Idx = Count(sorted);
        item->SpriteSize = item->Size * scale;
        item->UiSize = item->Size * brickScale;
        sorted.push_back(item.get());
    }
    // Tall ones go first because the space to the right of a thumbnail is no higher than it is.
    // Equal heights keep their order of adding, so the layout is repeatable.
    std::ranges::stable_sort(sorted, std::greater{}, [](const BrickSpriteData* item) { return item->SpriteSize.y; });

    const auto pack = [&](float factor) {
        for (BrickSpriteData* item : sorted) item->MaxSize = item->SpriteSize * factor;
        return SpriteOrganizer::OrganizeSprites(sorted, width, height, GAP, GAP);
    };
    if (pack(1)) return 1;

    // The lower bound is a factor that fits, the upper one a factor that failed. If everything up
    // to 0.7 fits, the tries are 0.5, 0.75, 0.625, 0.6875 and 0.71875, and the result is 0.6875.
    float low = 0;
    float high = 1;
    for (int halving = 0; halving < SHRINK_HALVINGS; ++halving) {
        const float factor = (low + high) / 2;
        (pack(factor) ? low : high) = factor;
    }
    // The last try may have failed or used another factor, so the viewports are laid out again for
    // the one returned.
    pack(low);
    return low;
}

void BrickSpriteService::ComputeSpriteRects() {
    for (const auto& item : _items) item->SpriteRect = item->Viewport;
}

Vector3 BrickSpriteService::GetSpriteFlipData(float stickerRotation) {
    // Angles are compared as given, without wrapping: 0, 360 and -90 all end in the zero vector.
    if (Math::Approximately(stickerRotation, 90)) return {0, 1, 1};
    if (Math::Approximately(stickerRotation, 180)) return {1, 1, 0};
    if (Math::Approximately(stickerRotation, 270)) return {1, 0, 1};
    return Vector3::Zero;
}

void BrickSpriteService::RenderSprites(Camera& renderingCamera, RenderTexture& renderTexture, bool markUpSprites,
                                       float stickerCornerRadius, const RenderingAction& renderingAction,
                                       bool clearFullRT) {
    MainPreprocessing();
    // The viewports are cleared one by one in any case; this also wipes the gaps and the unused
    // rest.
    if (clearFullRT) ClearViewport(renderTexture, Rect::Unit, renderingCamera.BackgroundColor);
    for (int index = 0; index < Count(_items); ++index) {
        BrickPreprocessing(index);
        RenderSprite(*_items[index], renderingCamera, renderTexture, stickerCornerRadius, renderingAction);
        BrickPostprocessing(index);
    }
    if (markUpSprites)
        for (const auto& item : _items) MarkUp(*item, renderTexture);
    MainPostprocessing(true);
}

void BrickSpriteService::RenderSprite(const BrickSpriteData& item, Camera& camera, RenderTexture& target,
                                      float stickerCornerRadius, const RenderingAction& renderingAction) {
    LayerResetScope layers;
    // Runs on every way out, including the early return for stickers and an exception from the
    // rendering action.
    const ScopeExit restore([&] { layers.Dispose(); });
    bool hasTransparent = false;
    for (const Handle<SceneBrick>& brick : item.Bricks) {
        // The layers must be stored before they are overwritten, or there would be nothing to
        // restore.
        layers.Store(*brick);
        brick->SetLayers(RenderConstants::EOP_OPAQUE_LAYER, RenderConstants::EOP_TRANSPARENT_LAYER);
        hasTransparent = hasTransparent || !brick->TransparentRenderers.empty();
    }

    camera.Viewport = item.Viewport;
    ClearViewport(target, item.Viewport, camera.BackgroundColor);
    // The rendering action is not called for a sticker, and the camera keeps its last position.
    if (item.IsSticker()) return DrawSticker(item, target, stickerCornerRadius);
    // The position was worked out with the packing or earlier; nothing is measured during
    // rendering.
    camera.GetTransform()->SetPositionAndRotation(item.CameraPosition, item.Rotation);
    camera.OrthographicSize = item.CameraSize;
    renderingAction(item.RenderTexture, hasTransparent);
}

void BrickSpriteService::DrawSticker(const BrickSpriteData& item, RenderTexture& target, float cornerRadius) const {
    if (!item.DieCut()) return Log::Warning("Sticker DieCut not found [" + item.Bricks.front()->ObjectName() + "]");

    const Rect uvs = item.StickerUVRect();
    const Vector2 size = InPixels(item.SpriteRect, target).Size();
    MaterialPropertyBlock values;
    values.SetVector("_UVRect", {uvs.x, uvs.y, uvs.width, uvs.height});
    values.SetVector("_Data", {size.x, size.y, cornerRadius,
                               BrickSpriteData::IsQuarterTurn(item.AdjustmentRotation()) ? 1.0f : 0.0f});
    values.SetTexture(Constants::SHADER_MAIN_TEX, item.StickerTexture());
    const Graphics::StateScope scope;
    Graphics::SetRenderTarget({&target});
    // With the identity matrix the mesh's own coordinates decide where it is drawn, not the
    // sticker's place in the scene.
    Graphics::DrawMesh(*item.DieCut()->MeshFilter->SharedMesh, 0, Matrix4x4::Identity, *_stickerDieCutMtl, 0, &values);
}

void BrickSpriteService::MarkUp(const BrickSpriteData& item, RenderTexture& target) {
    if (!_primitveMtl) _primitveMtl = Make<Material>("Hidden/Primitive");
    const Rect area = InPixels(item.SpriteRect, target);
    // A rectangle starting at 100 and 50 wide, with a pivot of 0.25, gets its mark at 112.5.
    const Vector2 pivot = area.Position() + area.Size() * item.Pivot;
    _primitveMtl->SetVector(Constants::SHADER_RECT, {area.x, area.y, area.XMax(), area.YMax()});
    _primitveMtl->SetVector("_Data", {pivot.x, pivot.y, PIVOT_MARK_SIZE, PIVOT_MARK_SIZE});
    _primitveMtl->SetColor("_RectColor", Color::Red);
    _primitveMtl->SetColor("_PivotColor", Color::Green);
    Graphics::Blit(nullptr, target, _primitveMtl);
}

IBrickSpriteSpecificDataQuda* BrickSpriteServiceQuda::SpecificDataAt(int index) const {
    // With four thumbnails, -1 becomes 3; an index still out of range throws. The result is null
    // for a thumbnail without data or with data of another kind, and the hooks then do nothing.
    return dynamic_cast<IBrickSpriteSpecificDataQuda*>(
        _items.at(index < 0 ? index + Count(_items) : index)->SpecificData.get());
}

void BrickSpriteServiceQuda::BrickPreprocessing(int i) {
    if (auto* data = SpecificDataAt(i)) data->PreprocessBrick(_explosionsService);
}

void BrickSpriteServiceQuda::BrickPostprocessing(int i) {
    if (auto* data = SpecificDataAt(i)) data->PostprocessBrick(_explosionsService);
}

float BrickSpriteServiceQuda::ComputeViewports(int width, int height, float scale, float brickScale) {
    for (int index = 0; index < Count(_items); ++index) {
        // Stickers keep the size they had, so theirs must be computed before this call.
        if (_items[index]->IsSticker()) continue;
        BrickPreprocessing(index);
        // Explosions move the parts and so change the box. It is measured while they are applied,
        // and they are reverted before the next thumbnail.
        _items[index]->ComputeCameraPosition();
        BrickPostprocessing(index);
    }
    return BrickSpriteService::ComputeViewports(width, height, scale, brickScale);
}

} // namespace QudaPlatform
