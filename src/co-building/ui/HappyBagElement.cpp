/*
 * Lays out the bag label and changes its number. The template writes the nodes that are needed
 * later into the component's handles, and SetBagLabel works through one of them.
 */
#include "co-building/ui/HappyBagElement.h"

#include "ui-kit/Kit.h"

namespace QudaPlatform::CoBuilding {
namespace {

const Ui::ViewTemplate<HappyBagElement> BAG_TEMPLATE{"Prefabs/CoBuilding/HappyBag",
                                                     [] { return HappyBagElement::Template(); }};

} // namespace

Ui::Node HappyBagElement::Template(std::string name) {
    using namespace Kit;
    using Self = HappyBagElement;
    // The node "Element" fills two handles, its rectangle and its canvas group. Bag and number are
    // both inside it, so moving the one or fading the other acts on the whole label while the
    // outer node stays put.
    return Ui::Node(std::move(name))
        .Size(120, 64)
        .With<Self>()
        .Children({
            Node("Element")
                .Stretch()
                .Group()
                .Into(&Self::_happyBagElement)
                .Into(&Self::_canvasGroup)
                .Children({
                    Panel("Label", Colors::Layer::Default, BorderRadius::Round)
                        .Stretch()
                        .Children({
                            Icon("Bag", Types::Icon::Bag, 32, Colors::Icon::Default).At(Align::Left, {16, 0}),
                            Label("Number", Typography::HeadingMD).Stretch({52, 12, 0, 0}).Into(&Self::_bagLabel),
                        }),
                }),
        });
}

void HappyBagElement::SetBagLabel(const std::string& bagLabel) {
    // A text set while the handle is empty is dropped, not kept for later.
    if (_bagLabel) _bagLabel->SetText(bagLabel);
}

} // namespace QudaPlatform::CoBuilding
