/*
 * Fits a child image to the rectangle by the sprite's offsets, and does so again when the data or
 * the rectangle changes.
 */
#include "ui-kit/components/ImageShadowFitter.h"

#include "ui-kit/components/LayoutHelpers.h"

namespace QudaPlatform {

void ShowSpriteData(Image& image, const MorvikResources::SpriteData& data, Color color) {
    image.SetSprite(data.Sprite);
    image.SetPreserveAspect(true);
    image.SetColor(color);
    image.GetTransform()->SetLocalEulerAngles({0, 0, data.Rotation});
}

// Found by name on each call, so a copied object finds its own child without a stored handle.
Image* ImageShadowFitter::GetImage() const { return SearchOrCreateChild<Image>(GetRectTransform(), "Image"); }

void ImageShadowFitter::SetSpriteData(std::optional<MorvikResources::SpriteData> data) {
    _spriteData = std::move(data);
    Refresh();
}

void ImageShadowFitter::SetColor(Color color) {
    // Remembered because `Refresh` paints the image with it again.
    _color = color;
    GetImage()->SetColor(color);
}

void ImageShadowFitter::SetSize(Vector2 size) {
    GetRectTransform()->SetSizeDelta(size);
    Refresh();
}

void ImageShadowFitter::Refresh() {
    // Without a sprite there is no size to scale by, so the image stays as it was.
    if (!_spriteData || !_spriteData->Sprite) return;
    Image* image = GetImage();
    ShowSpriteData(*image, *_spriteData, _color);
    // Offsets are in the sprite's own units: a rectangle 50 wide over a sprite 100 wide gives 0.5,
    // so a left offset of 8 becomes 4.
    const Vector2 scale = GetRectTransform()->Size() / _spriteData->Sprite->Rect.Size();
    const auto [top, right, left, bottom] = _spriteData->OffsetsTopRightLeftBottom;
    image->GetRectTransform()->Stretch({scale.x * left, scale.y * right, scale.x * top, scale.y * bottom});
}

void ImageShadowFitter::CopyFrom(const Component& original, const CopyMap&) {
    _spriteData = static_cast<const ImageShadowFitter&>(original)._spriteData;
    _color = static_cast<const ImageShadowFitter&>(original)._color;
}

} // namespace QudaPlatform
