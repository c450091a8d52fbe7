/*
 * Small helpers that build a verdict badge, fit an image to its texture and remove a node.
 */
#include "agents/aid-parts/AidViews.h"

namespace QudaPlatform {

Ui::Node VerdictMark(std::string name, bool isRight, float size) {
    using namespace Kit;
    // The glyph takes 0.66 of the disc, so a size of 50 gives a glyph of 33.
    return Card(std::move(name), isRight ? Colors::Green800 : Colors::Red700, BorderRadius::Round)
        .Size(size)
        .PassTouches()
        .Children({Icon("Glyph", isRight ? Types::Icon::Checkmark : Types::Icon::Close, size * 0.66f, Colors::White)
                       .At(Align::Center)});
}

void ShowFitted(RawImage& image, Texture* texture) {
    image.SetTexture(texture);
    // Without a texture there is no shape to take over, so the fitter keeps its last ratio.
    if (!texture) return;
    image.RequireComponent<AspectRatioFitter>()->SetAspectRatio(static_cast<float>(texture->Width()) /
                                                                texture->Height());
}

void Discard(const SceneNode& node) {
    node.GetSceneObject()->SetActive(false);
    node.GetSceneObject()->Destroy();
}

} // namespace QudaPlatform
