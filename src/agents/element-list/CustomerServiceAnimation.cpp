/*
 * Animates a panel between a small square and a large card by changing the sizes, positions and
 * opacity of its parts. Every pose or animation first kills the sequence before it, so two of them
 * never pull at the same parts. Enabling the component puts it back into the collapsed pose.
 */
#include "agents/element-list/CustomerServiceAnimation.h"

#include "engine/ui/UiTweens.h"
#include "framework/helpers/UiHelpers.h"

namespace QudaPlatform {
namespace {

constexpr float DURATION = 1;
// Three steps of this length last 0.99 seconds, a little less than DURATION.
constexpr float THIRD = 0.33f * DURATION;
constexpr float COLLAPSED_SIZE = 137;
constexpr float HEADER_COLLAPSED_HEIGHT = 67;
constexpr float EXPANDED_WIDTH = 900;
constexpr float EXPANDED_HEIGHT_WITHOUT_COPY = 450;
constexpr Vector2 HEADER_EXPANDED{600, 100};

} // namespace

void CustomerServiceAnimation::OnEnable() { Pose(COLLAPSED_SIZE, 0, 0); }

void CustomerServiceAnimation::SetInitial() {
    if (!IsActiveAndEnabled()) return;
    Pose(EXPANDED_WIDTH, HEADER_EXPANDED.x, 1);
    LinkButton->Interactable = false;
}

// Sets the pose at once. Killing the sequence comes first, or a running tween would overwrite
// these values in the next frame.
void CustomerServiceAnimation::Pose(float panelWidth, float headerWidth, float headerAlpha) {
    _sequence.Kill();
    Container->SetSizeDelta({panelWidth, COLLAPSED_SIZE});
    RectOf(Header)->SetSizeDelta({headerWidth, HEADER_COLLAPSED_HEIGHT});
    Button->SetAnchoredPosition(_initialButtonPosition);
    UpdateAlpha(Header, headerAlpha);
    Content->SetAlpha(0);
}

Sequence CustomerServiceAnimation::Restart() {
    _sequence.Kill();
    return _sequence = Sequence::Create(this).SetUnscaledTime();
}

void CustomerServiceAnimation::Enlarge() {
    if (!IsActiveAndEnabled()) return;
    // The text's height is read here once, so the text must be set before this call. A text 150
    // high gives a card of 900 by 600.
    const Vector2 size{EXPANDED_WIDTH, CopyText->PreferredHeight() + EXPANDED_HEIGHT_WITHOUT_COPY};
    const Sequence sequence = Restart();
    // Overshoots, falls short and then settles: the width goes to 945, 855 and 900.
    for (const float scale : {1.05f, 0.95f, 1.0f}) sequence.Append(Tweens::SizeDelta(Container, size * scale, THIRD));
    // The callback at 0.99 seconds enables the link only when the card is fully open; a collapse
    // before then kills it along with the sequence.
    sequence.Insert(0, Tweens::AnchoredPosition(Button, _initialButtonPosition, DURATION))
        .Insert(0, Tweens::Fade(Header, 1, DURATION))
        .Insert(0, Tweens::SizeDelta(RectOf(Header), HEADER_EXPANDED, THIRD))
        .Insert(THIRD, Tweens::Fade(Content, 1, 2 * THIRD))
        .InsertCallback(3 * THIRD, Bind(this, [this] { LinkButton->Interactable = true; }));
}

void CustomerServiceAnimation::Collapse(float delay) {
    if (!IsActiveAndEnabled()) return;
    // Done outside the sequence, so the link is already dead during the delay.
    LinkButton->Interactable = false;
    // The leading interval holds the panel's size for 0.33 seconds while the content fades out, so
    // the shrinking ends at 1.32 seconds.
    const Sequence sequence = Restart().SetDelay(delay).AppendInterval(THIRD);
    for (const float scale : {0.95f, 1.03f, 1.0f})
        sequence.Append(Tweens::SizeDelta(Container, Vector2::One * COLLAPSED_SIZE * scale, THIRD));
    sequence.Insert(0, Tweens::Fade(Header, 0, 2 * THIRD))
        .Insert(0, Tweens::Fade(Content, 0, THIRD))
        .Insert(THIRD, Tweens::SizeDelta(RectOf(Header), {0, HEADER_COLLAPSED_HEIGHT}, THIRD))
        .Insert(DURATION / 2, Tweens::AnchoredPosition(Button, _initialButtonPosition + Vector2(10, 10), 0.16f))
        .Insert(2 * THIRD, Tweens::AnchoredPosition(Button, _initialButtonPosition - Vector2(5, 5), THIRD))
        .Insert(DURATION, Tweens::AnchoredPosition(Button, _initialButtonPosition, THIRD));
}

} // namespace QudaPlatform
