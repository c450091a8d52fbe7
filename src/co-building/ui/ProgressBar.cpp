/*
 * Builds an endless loading bar of brick-shaped dots, and a small label for a bag number. The
 * bar's template gives each dot its list of looks, then gathers the dots into the bar in row
 * order. From the first frame a looping sequence calls ApplyWave once a step; that works out a
 * number for each dot and passes it to SetDot as the index of the look to show. The label runs no
 * animation itself and hands out its rect and canvas group instead.
 */
#include "co-building/ui/ProgressBar.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/sprites/SpriteBuilder.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform::CoBuilding {
namespace {

// The lambda supplies Template's default arguments, five dots among them, which a plain function
// pointer would not carry.
const Ui::ViewTemplate<VNProgressBar> BAR_TEMPLATE{"Prefabs/CoBuilding/ProgressDots",
                                                   [] { return VNProgressBar::Template(); }};
const Ui::ViewTemplate<HappyBagElement> BAG_TEMPLATE{"Prefabs/CoBuilding/HappyBag",
                                                     [] { return HappyBagElement::Template(); }};

constexpr float DOT_WIDTH = 20;
constexpr float EMPTY_HEIGHT = 8;
constexpr float GROWTH = 4;

/// A brick seen from the side, `height` tall, with two knobs on top.
Ref<Sprite> BrickPicture(float height) {
    // The knobs start half a unit below the body's top, so the shapes overlap and join without a
    // gap. They end 3 above it, which is why the picture is height + 3 tall: a brick of 12 gives a
    // picture of 15.
    const Shape body = Shape::Box({0, 0, DOT_WIDTH, height}, 2.5f);
    const Shape knobs = Shape::Box({3, height - 0.5f, 5, 3.5f}, 1) + Shape::Box({12, height - 0.5f, 5, 3.5f}, 1);
    return SpriteBuilder(DOT_WIDTH, height + 3, 4).Fill(body + knobs).Build();
}

Ref<Sprite> EmptyPicture() {
    return SpriteBuilder(DOT_WIDTH, EMPTY_HEIGHT, 4).Fill(Shape::Box({0, 0, DOT_WIDTH, EMPTY_HEIGHT}, 3)).Build();
}

} // namespace

void VNProgressDot::SetDot(int index) {
    // An index without a look leaves the dot as it was.
    if (index < 0 || index >= static_cast<int>(_progressSprites.size()) || !_progressImage) return;
    const VnProgressDotBrickInfo& look = _progressSprites[index];
    _progressImage->SetSprite(look.Sprite);
    _progressImage->GetRectTransform()->SetSizeDelta(look.Size);
}

Ui::Node VNProgressBar::Template(int dots, std::string name) {
    std::vector<Ui::Node> children;
    for (int place = 0; place < dots; ++place) {
        // Each dot's box has room for the tallest brick, so the row keeps its height while dots
        // light up. With 5 dots the box is 8 + 4 * 5 + 4 = 32 tall, and the picture at place 4 is
        // 28 + 3 = 31.
        children.push_back(Ui::Node("Dot" + std::to_string(place))
                               .Size(DOT_WIDTH, EMPTY_HEIGHT + GROWTH * dots + 4)
                               .Do([place](SceneObject& object) {
                                   auto* dot = object.AddComponent<VNProgressDot>();
                                   auto* picture =
                                       Ui::Picture("Picture").At(Align::Bottom).Build(object.GetTransform());
                                   dot->_progressImage = picture->GetComponent<Image>();
                                   dot->_progressImage->SetColor(Colors::Yellow400);
                                   dot->_progressSprites.push_back({EmptyPicture(), {DOT_WIDTH, EMPTY_HEIGHT}});
                                   // Place k has k + 2 looks; a lit dot is a brick that grows with its place.
                                   for (int look = 0; look <= place; ++look) {
                                       // The height follows the place and not the look, so the lit
                                       // looks of one dot are all alike: 12 at place 0, 28 at
                                       // place 4.
                                       const float height = EMPTY_HEIGHT + GROWTH * (place + 1);
                                       dot->_progressSprites.push_back({BrickPicture(height), {DOT_WIDTH, height + 3}});
                                   }
                                   dot->SetDot(0);
                               }));
    }
    return Ui::Node(std::move(name))
        .Row({.Spacing = 8, .Alignment = Align::Bottom})
        .Fit()
        .With<VNProgressBar>()
        .Finally([](SceneObject& object) {
            // The dots must exist as children by now. Their order in the row becomes the order of
            // _dots, which the wave runs along.
            auto* bar = object.GetComponent<VNProgressBar>();
            for (int child = 0; child < object.GetTransform()->ChildCount(); ++child)
                bar->_dots.emplace_back(
                    object.GetTransform()->GetChild(child)->GetSceneObject()->GetComponent<VNProgressDot>());
        })
        .Children(std::move(children));
}

void VNProgressBar::OnCreate() { _wave.assign(_dots.size(), 0); }

void VNProgressBar::OnFirstFrame() { Reset(); }

void VNProgressBar::OnDestroy() { std::exchange(_animation, nullptr).Kill(); }

void VNProgressBar::Reset() {
    // The old sequence has to go first, or two of them would set the same dots. The wave is sized
    // again because ApplyWave writes one entry for each dot without a check of its own.
    _animation.Kill();
    if (_wave.size() != _dots.size()) _wave.assign(_dots.size(), 0);
    _animation = Sequence::Create(this).SetAutoKill(false).Pause();
    const int steps = 2 * static_cast<int>(_dots.size());
    // The callback comes before the pause, so the first step shows at once. _secondsPerFrame is
    // read here, so a new value counts only from the next Reset. Five dots at 1 second make ten
    // steps, or 10 seconds a round.
    for (int step = 0; step < steps; ++step)
        _animation.AppendCallback(Bind(this, [this, step] { ApplyWave(step); })).AppendInterval(_secondsPerFrame);
    _animation.SetLoops(Sequence::ENDLESS).Play();
}

void VNProgressBar::Stop() { std::exchange(_animation, nullptr).Kill(); }

// The first half lights the dots up to the wave's front; the second puts them out up to it.
void VNProgressBar::ApplyWave(int step) {
    const int count = static_cast<int>(_dots.size());
    const bool filling = step < count;
    const int front = filling ? step : step - count;
    for (int dot = 0; dot < count; ++dot) {
        const bool behindFront = dot <= front;
        // With 5 dots, step 2 fills with its front at 2 and gives 1 2 3 0 0; step 7 empties with
        // the same front and gives 0 0 0 4 5.
        _wave[dot] = behindFront == filling ? dot + 1 : 0;
        if (_dots[dot]) _dots[dot]->SetDot(_wave[dot]);
    }
}

Ui::Node HappyBagElement::Template(std::string name) {
    using namespace Kit;
    using Self = HappyBagElement;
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
    if (_bagLabel) _bagLabel->SetText(bagLabel);
}

} // namespace QudaPlatform::CoBuilding
