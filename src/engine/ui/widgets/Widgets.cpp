/*
 * Builds three node trees: a scroll area, a one-line text box and a scroll bar. `Into` names the
 * member that a child is to fill, such as `&InputField::Placeholder`, while `Do` and `With` take
 * steps to run on the object or its component.
 */
#include "engine/ui/widgets/Widgets.h"

namespace Engine::Ui {

Node ScrollArea(std::string name, Axis axis, Node content) {
    const bool isHorizontal = axis == Axis::Horizontal;
    // This changes `content` in place, so it has to come before the move into `Children` below.
    content.Into(&ScrollView::Content).Do([isHorizontal](SceneObject& object) {
        RectTransform* rect = RectOf(&object);
        // A row keeps the width it has at this point and a column its height, while the anchors
        // span the other axis with a size of 0: a row 900 wide gets {900, 0}.
        if (isHorizontal)
            rect->SetPlacement({{0, 0}, {0, 1}, {0, 0.5f}, {}, {rect->Width(), 0}});
        else
            rect->SetPlacement({{0, 1}, {1, 1}, {0.5f, 1}, {}, {0, rect->Height()}});
    });
    return Node(std::move(name))
        .CatchTouches()
        .Clip()
        .Set(&ScrollView::Horizontal, isHorizontal)
        .Set(&ScrollView::Vertical, !isHorizontal)
        .Children({std::move(content)});
}

Node TextBox(std::string name, std::string placeholder, TextFormat format, Color background, Color textColor) {
    // Wrapping or an ellipsis would move the characters away from the caret; the clip hides what overflows.
    format.WordWrap = false;
    format.Overflow = TextOverflow::Overflow;
    return Box(std::move(name), background)
        .With<InputField>()
        .Children({Node("TextArea")
                       .Stretch({8, 4})
                       .Clip()
                       .Children({
                           PlainText("Placeholder", std::move(placeholder), format, textColor.WithAlpha(0.5f))
                               .Stretch()
                               .Into(&InputField::Placeholder),
                           PlainText("Text", "", format, textColor).Stretch().Into(&InputField::TextComponent),
                       })});
}

Node ScrollTrack(std::string name, Axis axis, Color trackColor, Color handleColor, float cornerRadius) {
    return Box(std::move(name), trackColor, cornerRadius)
        .With([axis](Scrollbar& bar) {
            // Any axis but the horizontal one gives a bar that runs from bottom to top.
            bar.Direction = axis == Axis::Horizontal ? TrackDirection::LeftToRight : TrackDirection::BottomToTop;
        })
        .Children({Box("Handle", handleColor, cornerRadius)
                       .Stretch()
                       .Into(&Scrollbar::HandleRect)
                       .Into(&Scrollbar::TargetGraphic)});
}

} // namespace Engine::Ui
