/*
 * Fills a card with a slideshow of model covers and a scatter of brick icons. Setup stores the
 * colours, builds one picture for each entry that has an image, and starts an endless sequence
 * that calls CrossFade at the end of every round. OnEnable draws the icons in a shade of the
 * stored background colour, so Setup has to run before the card is enabled. The list of pictures
 * and the index of the one on show carry the slideshow from one round to the next.
 */
#include "single-user/closing-moment/ModelSelectionModelMenuButton.h"

#include "engine/core/Collections.h"
#include "engine/graphics/Texture.h"
#include "engine/math/Random.h"
#include "engine/ui/UiTweens.h"

namespace QudaPlatform {

Ui::Node ModelSelectionModelMenuButton::Template(Ui::Node frame) {
    using namespace Kit;
    using Self = ModelSelectionModelMenuButton;
    return frame.With<Self>()
        .Into(&Self::_background)
        .Children({
            // Above the caption, which may take two lines.
            Node("ActionBricks").Anchors({0.12f, 0.44f}, {0.88f, 0.9f}).Into(&Self::_actionBricksContainer),
            Node("Slides").Anchors({0.08f, 0.4f}, {0.92f, 0.95f}).Into(&Self::_slides),
        });
}

void ModelSelectionModelMenuButton::Setup(const ModelSelectionColors& colors,
                                          std::vector<ModelSelectionEntryInfo> entries,
                                          const std::optional<ModelSelectionEntryInfo>& highlighted,
                                          IRefreshable* refreshable) {
    _refreshable = refreshable;
    _modelSelectionColors = colors;
    _background->SetPrimaryColor(colors.BackgroundColor);
    // The highlighted model is taken out by identifier and put back at the front, so it appears
    // once and leads the slideshow if it has an image.
    if (highlighted) {
        std::erase_if(entries, [&](const auto& entry) { return entry.Identifier == highlighted->Identifier; });
        entries.insert(entries.begin(), *highlighted);
    }
    for (const ModelSelectionEntryInfo& entry : entries) {
        if (!entry.Image) continue;
        // The list is still empty for the first picture, so that one starts opaque and the rest
        // transparent, which matches _shown starting at 0.
        Ui::RawPicture("Model", entry.Image)
            .Aspect(static_cast<float>(entry.Image->Width()) / entry.Image->Height())
            .Tint(Color::White.WithAlpha(_modelImages.empty() ? 1 : 0))
            .Into(_modelImages)
            .Build(_slides);
    }
    // Without pictures CrossFade would divide by zero when it wraps the index.
    if (_modelImages.empty()) return;
    Sequence::Create(this)
        .AppendInterval(3)
        .OnStepComplete(Bind(this, &ModelSelectionModelMenuButton::CrossFade))
        .SetLoops(Sequence::ENDLESS);
}

void ModelSelectionModelMenuButton::CrossFade() {
    // The index wraps: with three covers it runs 0, 1, 2, 0, and previous keeps the value from
    // before the change.
    const int previous = std::exchange(_shown, (_shown + 1) % Count(_modelImages));
    // The new cover starts to appear halfway through the old one's fade, so the change takes 0.75
    // seconds and ends well within the 3 second wait.
    Sequence::Create(this)
        .Append(Tweens::Fade(_modelImages[previous], 0, 0.5f))
        .Insert(0.25f, Tweens::Fade(_modelImages[_shown], 1, 0.5f))
        .OnUpdate(Bind(this, [this] { _refreshable->TriggerHighRefreshRate(HighRefreshRateType::TwoDimensional); }));
}

void ModelSelectionModelMenuButton::OnEnable() {
    constexpr Types::Icon BRICKS[] = {Types::Icon::HappyBrick, Types::Icon::LooseBricks,
                                      Types::Icon::BrickComboSideSolidOn};
    // This runs at every enabling, so icons from the last time have to go or they would pile up.
    for (Transform* earlier : _actionBricksContainer->Children()) earlier->GetSceneObject()->Destroy();
    for (const Vector2 point : ModelMenuLayoutUtil::GeneratePointsInRect(_actionBricksContainer->GetRect(), 5)) {
        // A shade apart from the card, or they could not be seen.
        const Color color = Color::Lerp(_modelSelectionColors.BackgroundColor, Color::White, 0.2f);
        Kit::Icon("ActionBrick", BRICKS[Random::Range(0, Count(BRICKS))], 128, color)
            .Scale(Random::Range(0.2f, 0.3f))
            .Offset(point)
            .Build(_actionBricksContainer);
    }
}

} // namespace QudaPlatform
