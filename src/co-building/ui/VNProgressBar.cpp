/*
 * Builds and runs a loading bar whose brick dots light up in different colours. The template makes
 * the looks for each dot and stores the dots in the bar in row order. The first enabling calls
 * Reset, which builds a paused sequence and starts it; each step calls Apply, which gives every
 * dot the index of its look. Reset and Stop both take the sequence out of its field and kill it,
 * so at most one drives the dots.
 */
#include "co-building/ui/VNProgressBar.h"

#include "engine/ui/sprites/SpriteBuilder.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform::CoBuilding {
namespace {

constexpr float DOT_WIDTH = 28;
constexpr float DOT_HEIGHT = 22;
/// Seconds for each step of the fill and of the emptying.
constexpr float SECONDS_PER_FRAME = 0.25f;

const std::vector<Color>& LitColors() {
    static const std::vector<Color> colors{Colors::Yellow400, Colors::Red800, Colors::Blue600, Colors::Green600,
                                           Colors::Orange1000};
    return colors;
}

/// A brick seen from the front: a body with two studs on top.
Ref<Sprite> BrickSprite(Color color) {
    // A stud is 28 / 4 = 7 wide. The two span 3.5 to 10.5 and 17.5 to 24.5, the same distance from
    // either edge, and reach 2 down into the body so that no gap shows.
    const float stud = DOT_WIDTH / 4;
    return SpriteBuilder(DOT_WIDTH, DOT_HEIGHT)
        .Fill(Shape::Box({0, 0, DOT_WIDTH, DOT_HEIGHT - 5}, 4), color)
        .Fill(Shape::Box({stud * 0.5f, DOT_HEIGHT - 7, stud, 7}, 2), color)
        .Fill(Shape::Box({DOT_WIDTH - stud * 1.5f, DOT_HEIGHT - 7, stud, 7}, 2), color)
        .Build();
}

} // namespace

void VNProgressDot::SetDot(int index) {
    // An index without a look is ignored, and ShownIndex then keeps the last look really shown.
    if (index < 0 || index >= static_cast<int>(ProgressSprites.size()) || !_progressImage) return;
    _shownIndex = index;
    const VnProgressDotBrickInfo& look = ProgressSprites[index];
    _progressImage->SetSprite(look.Sprite);
    // The size goes to the layout element as well as to the rect, so a layout that sizes by
    // preference arrives at the same one.
    if (auto* element = _progressImage->GetSceneObject()->GetComponent<LayoutElement>()) {
        element->SetPreferredWidth(look.Size.x);
        element->SetPreferredHeight(look.Size.y);
    }
    _progressImage->GetRectTransform()->SetSize(look.Size);
}

Ui::Node VNProgressBar::Template(int dotCount) {
    using namespace Kit;
    std::vector<Ui::Node> dots;
    const Ref<Sprite> empty = BrickSprite(Colors::TransparentWhite300);
    // The last look of position k has colour k, counted round the list: with five colours,
    // position 5 is yellow again like position 0.
    for (int position = 0; position < dotCount; ++position) {
        std::vector<VnProgressDotBrickInfo> looks{{empty, {DOT_WIDTH, DOT_HEIGHT}}};
        // The dot at position k needs k + 2 looks; those before its own are never shown.
        for (int lit = 0; lit <= position; ++lit)
            looks.push_back({BrickSprite(LitColors()[lit % LitColors().size()]), {DOT_WIDTH, DOT_HEIGHT}});
        dots.push_back(
            Node("Dot" + std::to_string(position))
                .Size(DOT_WIDTH, DOT_HEIGHT)
                .With([looks](VNProgressDot& dot) { dot.ProgressSprites = looks; })
                .Into(&VNProgressBar::_dots)
                .Children({
                    Kit::Picture("Brick", empty).Size(DOT_WIDTH, DOT_HEIGHT).Into(&VNProgressDot::_progressImage),
                }));
    }
    return Node("ProgressBar")
        .Row({.Spacing = 8, .ControlWidth = false, .ControlHeight = false})
        .Fit()
        .With([](VNProgressBar& bar) { bar._secondsPerFrame = SECONDS_PER_FRAME; })
        .Children(std::move(dots));
}

// Apply writes one entry for each dot without a check, so the dots must be in place before this
// and their number must not grow later.
void VNProgressBar::OnCreate() { _wave.assign(_dots.size(), 0); }

void VNProgressBar::OnEnable() {
    // Only the first enabling starts the bar. Later ones leave it as it is, so a stopped bar stays
    // stopped until Reset.
    if (std::exchange(_hasStarted, true)) return;
    Reset();
}

void VNProgressBar::OnDestroy() { std::exchange(_animation, {}).Kill(); }

void VNProgressBar::Reset() {
    std::exchange(_animation, {}).Kill();
    _animation = BuildAnimation();
    _animation.Restart();
}

void VNProgressBar::Stop() { std::exchange(_animation, {}).Kill(); }

void VNProgressBar::Apply(int step) {
    const int count = static_cast<int>(_dots.size());
    const bool filling = step < count;
    const int wave = filling ? step : step - count;
    for (int dot = 0; dot < count; ++dot) {
        const bool reached = dot <= wave;
        // With 5 dots, step 1 gives 1 2 0 0 0, step 4 lights all, step 6 gives 0 0 3 4 5 and step
        // 9 puts the last one out.
        _wave[dot] = filling == reached ? dot + 1 : 0;
        if (_dots[dot]) _dots[dot]->SetDot(_wave[dot]);
    }
}

Sequence VNProgressBar::BuildAnimation() {
    Sequence sequence = Sequence::Create(this);
    // Each step acts first and waits afterwards, so the first dot lights without delay. At 0.25
    // seconds, five dots take 10 * 0.25 = 2.5 seconds a round. The pause is fixed when the
    // sequence is built, so a changed _secondsPerFrame needs a Reset.
    for (int step = 0; step < 2 * static_cast<int>(_dots.size()); ++step)
        sequence.AppendCallback(Bind(this, [this, step] { Apply(step); })).AppendInterval(_secondsPerFrame);
    return sequence.SetLoops(-1).SetAutoKill(false).Pause();
}

} // namespace QudaPlatform::CoBuilding
