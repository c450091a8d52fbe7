#pragma once

#include "engine/ui/Image.h"
#include "ui-kit/resources/MorvikResources.h"

namespace QudaPlatform {

/// Gives an image a record's sprite and rotation, keeping its shape.
void ShowSpriteData(Image& image, const MorvikResources::SpriteData& data, Color color);

/// Shows an icon so that its visible part fills the rectangle, while a margin such as a shadow hangs over.
class ImageShadowFitter final : public UiComponent {
public:
    void SetSpriteData(std::optional<MorvikResources::SpriteData> data);
    void SetColor(Color color);
    void SetSize(Vector2 size);
    void Refresh();
    Image* GetImage() const;

private:
    void OnCreate() override { Refresh(); }
    void OnRectChanged() override { Refresh(); }
    void CopyFrom(const Component& original, const CopyMap& map) override;

    std::optional<MorvikResources::SpriteData> _spriteData;
    Color _color = Color::White;
};

} // namespace QudaPlatform
