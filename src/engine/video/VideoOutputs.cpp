/*
 * Two components that ask their player anew in each late update, so that a closed or missing one
 * leaves no picture and an empty text.
 */
#include "engine/video/VideoOutputs.h"

#include "engine/graphics/Texture.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"

namespace Engine {

void VideoImage::OnLateUpdate() { SetTexture(Player ? Player->Picture() : nullptr); }

void VideoImage::PopulateMesh(UiMesh& mesh, float) {
    const Rect area = GetRectTransform()->GetRect();
    if (!GetTexture() || area.IsEmpty()) return;
    const Vector2 picture = GetTexture()->Size().ToVector2();
    const Vector2 scales = area.Size() / picture;
    // For a 200x100 picture in a 100x100 area the scales are 0.5 and 1. Fitting draws a 100x50
    // quad; cropping fills the area with the middle half of the picture's width.
    if (_scaleMode == VideoScaleMode::ScaleToFit) {
        mesh.AddQuad(Rect::FromCenter(area.Center(), picture * Math::Min(scales.x, scales.y)), Rect::Unit, GetColor());
    } else {
        mesh.AddQuad(area, Rect::FromCenter(Vector2::Half, scales / Math::Max(scales.x, scales.y)), GetColor());
    }
}

void VideoSubtitles::OnLateUpdate() {
    if (Text* text = GetComponentInChildren<Text>()) text->SetText(Player ? Player->SubtitleText() : "");
}

} // namespace Engine
