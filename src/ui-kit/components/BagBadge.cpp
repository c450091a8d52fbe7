/*
 * Builds a badge of a picture with a label inside it, and picks the picture by the length of the
 * label. `Template` fills the two handles that `PrintLabel` later uses to swap the sprite, move
 * the label's anchors and set the text.
 */
#include "ui-kit/components/BagBadge.h"

#include "engine/core/Collections.h"
#include "ui-kit/resources/Artwork.h"
#include "ui-kit/tokens/Colors.h"
#include "ui-kit/tokens/Typography.h"

namespace QudaPlatform {

Ui::Node BagBadge::Template(std::string name) {
    using namespace Ui;
    const TextFormat format{.FontSize = Typography::LabelLG.Size,
                            .Weight = FontWeight::Bold,
                            .Alignment = Align::Center,
                            .WordWrap = false};
    // The row takes the width of whichever picture is shown.
    return Node(std::move(name))
        .With<BagBadge, LayoutElement>()
        .Row()
        .Fit()
        .Children({
            Picture("Icon", Artwork::SingleBag())
                .Into(&BagBadge::_icon)
                .Children({
                    PlainText("Label", "", format, Colors::Text::Strong)
                        .Stretch()
                        .ShrinkToFit(0.4f)
                        .Into(&BagBadge::_label),
                }),
        });
}

// Goes by characters, not by the numbers: "12" has two and gets the single bag, "1-2" has three
// and gets the pair, "10-11" has five and gets the wide pair, as does an empty label.
BagBadge::BagDisplay BagBadge::DisplayFor(std::size_t characters) {
    if (characters == 1 || characters == 2) return {Artwork::SingleBag(), {0.16f, 0.24f}, {0.84f, 0.76f}};
    if (characters == 3) return {Artwork::MultiBag(), {0.13f, 0.22f}, {0.78f, 0.72f}};
    return {Artwork::MultiBagWide(), {0.1f, 0.22f}, {0.83f, 0.72f}};
}

void BagBadge::PrintLabel(const std::string& label) {
    if (!_label) return;
    const BagDisplay display = DisplayFor(label.size());
    _label->GetRectTransform()->SetAnchors(display.AnchorMin, display.AnchorMax);
    // Holds a reference to each different picture once, so going back to one adds nothing.
    if (!Contains(_keptIcons, display.Icon)) _keptIcons.push_back(display.Icon);
    _icon->SetSprite(display.Icon);
    _label->SetText(label);
}

void BagBadge::SetIgnoreLayout(bool ignore) {
    GetSceneObject()->GetOrAddComponent<LayoutElement>()->SetIgnoreLayout(ignore);
}

void BagBadge::CopyFrom(const Component& original, const CopyMap& map) {
    // The map turns the original's handles into those of the copy's own children. Kept pictures
    // are not carried over.
    _label = map(static_cast<const BagBadge&>(original)._label);
    _icon = map(static_cast<const BagBadge&>(original)._icon);
}

} // namespace QudaPlatform
