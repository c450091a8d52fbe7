/*
 * Draws two hands and moves them through the slices of an animation. `PlayTutorial` ends what
 * plays, turns each hand to fit the view, builds a tween sequence for each, joins the two and
 * starts them once the listeners have been told. Completion, a kill from elsewhere and a forced
 * stop all lead to `End`, which puts the hands away and reports once. The sign of a hand's
 * horizontal scale carries its facing from `FaceIntoView` to the tweens that grow and shrink it.
 */
#include "agents/tutorial/TutorialPresentation.h"

#include "engine/text/Strings.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/sprites/SpriteBuilder.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform {
namespace {

using Slice = TutorialAnimationSlice;
using TutorialCommonConstants::HandShowDuration;

constexpr float SMALL = 0.7f;

const Ui::ViewTemplate<TutorialPresentation> TEMPLATE{"Presentations/Tutorial"};

/// A right hand whose finger tip is at (32, 92).
Ref<Sprite> HandPicture(bool pressed) {
    const Shape hand = Shape::Line({{32, 88}, {32, 40}}, 15) + Shape::Box({25, 6, 56, 50}, 16) +
                       Shape::Circle({47, 56}, 8) + Shape::Circle({61, 54}, 8) + Shape::Circle({73, 49}, 8) +
                       Shape::Line({{34, 18}, {12, 44}}, 14);
    SpriteBuilder picture(88, 116, 2);
    if (pressed) picture.Fill(Shape::Circle({32, 92}, 22), Colors::Yellow200.WithAlpha(0.8f));
    return picture.Fill(hand.Grown(2.5f), Colors::Gray1300).Fill(hand).Build();
}

Ui::Node Hand(std::string name, float mirror) {
    using namespace Kit;
    // The pivot is the finger tip, so a position places the tip itself, and mirroring turns the
    // hand about it.
    const Vector2 tip(32.0f / 88, 92.0f / 116);
    return Node(std::move(name))
        .At(Align::BottomLeft)
        .Size(88, 116)
        .Pivot(tip)
        .Scale(mirror, 1)
        .Group()
        .With<TutorialHand>()
        .Inactive()
        .Children({
            Picture("Default", HandPicture(false)).Stretch().Into(&TutorialHand::DefaultFinger),
            Picture("Pressed", HandPicture(true)).Stretch().Inactive().Into(&TutorialHand::PressedFinger),
            Node("FingerTip").Anchors(tip, tip).Into(&TutorialHand::FingerTip),
        });
}

/// A mirrored hand stays mirrored.
Vector3 ScaleOf(const TutorialHand* hand, float size) {
    return {hand->GetTransform()->LocalScale().x < 0 ? -size : size, size, size};
}

// Scale and alpha are reset too, since a tutorial may be cut off in the middle of a tween.
void PutAway(TutorialHand* hand) {
    hand->GetTransform()->SetLocalScale(ScaleOf(hand, 1));
    hand->RequireComponent<CanvasGroup>()->SetAlpha(1);
    hand->GetSceneObject()->SetActive(false);
}

// Position, alpha and activity change at once, while the sequence is being built; only the tweens
// wait for it to play. The zero alpha keeps the hand unseen until its fade.
Sequence GenerateShowHand(TutorialHand* hand, Vector2 position) {
    auto* group = hand->RequireComponent<CanvasGroup>();
    RectOf(hand)->SetAnchoredPosition(position);
    group->SetAlpha(0);
    hand->GetSceneObject()->SetActive(true);
    return Sequence::Create(hand)
        .Append(Tweens::Scale(hand->GetTransform(), ScaleOf(hand, 1), HandShowDuration)
                    .From(ScaleOf(hand, SMALL))
                    .SetEase(Ease::OutBounce))
        .Append(Tweens::Fade(group, 1, HandShowDuration));
}

Sequence GenerateHideHand(TutorialHand* hand) {
    return Sequence::Create(hand)
        .Append(Tweens::Scale(hand->GetTransform(), ScaleOf(hand, SMALL), HandShowDuration).SetEase(Ease::InQuad))
        .Append(Tweens::Fade(hand->RequireComponent<CanvasGroup>(), 0, HandShowDuration))
        .AppendCallback(Bind(hand, [hand] { PutAway(hand); }));
}

} // namespace

Ui::Node TutorialPresentation::Template() {
    return Ui::Node().Screen().PassTouches().Children({
        Hand("LeftHand", -1).Into(&TutorialPresentation::_leftHand),
        Hand("RightHand", 1).Into(&TutorialPresentation::_rightHand),
    });
}

void TutorialPresentation::PlayTutorial(std::shared_ptr<TutorialAnimation> animation) {
    ForceEndCurrentTutorial();
    const Sequence sequence = CreateTutorialSequence(Require(animation));
    animation->Sequence =
        sequence.OnComplete(Bind(this, [this] { End(true); })).OnKill(Bind(this, [this] { End(false); }));
    // Set before the event, so that a listener can already ask what plays.
    _current = animation;
    OnTutorialWillPlay(animation);
    sequence.Play();
}

void TutorialPresentation::End(bool didComplete) {
    // Cleared first: a listener or another callback may lead back here, and that call then finds
    // nothing to end. The kill callback is taken off below for the same reason.
    const std::shared_ptr<TutorialAnimation> ended = std::exchange(_current, nullptr);
    if (!ended) return;
    std::exchange(ended->Sequence, nullptr).OnKill(nullptr).Kill();
    PutAway(_leftHand);
    PutAway(_rightHand);
    OnTutorialEnded(didComplete);
}

void TutorialPresentation::ForceEndCurrentTutorial() {
    // This comes before `End`, which clears the current tutorial. A show stopped at or before the
    // end of `HandShowDuration` is reported, so that its count can be taken back.
    if (_current && _current->Sequence.Elapsed() <= HandShowDuration) OnTutorialSkippedEarly(_current->Name);
    End(false);
}

void TutorialPresentation::ForceEndTutorial(const std::string& key) {
    if (Strings::IsBlank(key) || key == GetCurrentTutorialName()) ForceEndCurrentTutorial();
}

Sequence TutorialPresentation::CreateTutorialSequence(TutorialAnimation& animation) {
    // Markers pass for both hands, so that each sequence gets the same loop bounds.
    const auto slicesOf = [&](Slice::Hand hand) {
        return Filter(animation.Slices, [hand](const Slice& slice) {
            return slice.Type == hand || slice.Marker != Slice::MarkerType::None;
        });
    };
    animation.LeftHand = _leftHand;
    animation.RightHand = _rightHand;
    // Both hands must be turned before the sequences are built, because the show and hide tweens
    // read the facing from the scale.
    const Room leftRoom = FaceIntoView(_leftHand, -1, slicesOf(Slice::Hand::Left));
    const Room rightRoom = FaceIntoView(_rightHand, 1, slicesOf(Slice::Hand::Right));
    const Sequence left = GenerateSequenceForHand(_leftHand, slicesOf(Slice::Hand::Left), leftRoom);
    const Sequence right = GenerateSequenceForHand(_rightHand, slicesOf(Slice::Hand::Right), rightRoom);
    return Sequence::Create(this)
        .Join(left)
        .Join(right)
        .OnUpdate(Bind(this, [this] { TriggerHighRefreshRate(HighRefreshRateType::TwoDimensional); }))
        .Pause();
}

TutorialPresentation::Room TutorialPresentation::FaceIntoView(TutorialHand* hand, float mirror,
                                                              const std::vector<Slice>& slices) const {
    const float width = GetRectTransform()->Size().x;
    // The bounds start crossed over, so that targets inside the view narrow them. With no target
    // they stay so, which fits any view at least as wide as the hand, and the hand keeps its usual
    // facing.
    float lowest = width;
    float highest = 0;
    for (const Slice& slice : slices) {
        if (!slice.IsEnabled || slice.Marker != Slice::MarkerType::None) continue;
        lowest = Math::Min(lowest, slice.TargetPosition.x * width);
        highest = Math::Max(highest, slice.TargetPosition.x * width);
    }
    // The finger tip is on the target, and the hand lies to either side of it: a little on the finger's side, most
    // on the palm's. Where the palm would leave the view the hand points the other way, and where even then it would
    // not be whole, its tip keeps that far inside: on a handle at the screen's edge, that is still on the handle.
    const RectTransform* rect = RectOf(hand);
    const float fingerSide = rect->Pivot().x * rect->Size().x;
    const float palmSide = rect->Size().x - fingerSide;
    // The hand is 88 wide with its tip at 32, which leaves 56 on the palm's side. In a view 1000
    // wide the tip may go from 32 to 944, or from 56 to 968 when mirrored.
    const auto roomFacing = [&](float facing) {
        return facing > 0 ? Room{fingerSide, width - palmSide} : Room{palmSide, width - fingerSide};
    };
    const auto fits = [&](const Room& room) { return lowest >= room.first && highest <= room.second; };
    const auto overshoot = [&](const Room& room) {
        return Math::Max(0.0f, room.first - lowest) + Math::Max(0.0f, highest - room.second);
    };
    // A right hand with a target at 1000 would overshoot by 56 as it is and by 32 when mirrored,
    // so it turns, and its tip later stops at 968. On a tie it keeps its usual facing.
    const float facing =
        !fits(roomFacing(mirror)) && overshoot(roomFacing(-mirror)) < overshoot(roomFacing(mirror)) ? -mirror : mirror;
    hand->GetTransform()->SetLocalScale({facing, 1, 1});
    return roomFacing(facing);
}

Sequence TutorialPresentation::GenerateSequenceForHand(TutorialHand* hand, const std::vector<Slice>& slices,
                                                       Room across) {
    const Sequence sequence = Sequence::Create(hand);
    Sequence loop;
    bool isShown = false;
    for (const Slice& slice : slices) {
        if (slice.Marker == Slice::MarkerType::BeginLoop) {
            loop.Kill();
            loop = Sequence::Create(hand);
        } else if (slice.Marker == Slice::MarkerType::EndLoop) {
            if (!loop) throw InvalidOperationException("EndLoop found without a matching BeginLoop!");
            // The count is the largest an int holds, so in practice the loop runs until something
            // ends the tutorial.
            sequence.Append(std::exchange(loop, nullptr).SetLoops(std::numeric_limits<int>::max()));
        } else if (slice.IsEnabled) {
            Vector2 target = slice.TargetPosition * GetRectTransform()->Size();
            // In a view narrower than the hand the upper bound falls below the lower one: a width
            // of 80 gives 32 and 24. `Max` then makes both 32, which keeps the range valid.
            target.x = Math::Clamp(target.x, across.first, Math::Max(across.first, across.second));
            const Sequence step = Sequence::Create(hand);
            // Only the first enabled slice brings the hand on, directly at that slice's target.
            if (!std::exchange(isShown, true)) step.Append(GenerateShowHand(hand, target));
            // The finger is set on every update, so a step that comes round again in the loop
            // shows its own state again.
            step.Append(Tweens::AnchoredPosition(RectOf(hand), target, slice.Duration))
                .SetEase(slice.Ease)
                .OnUpdate(Bind(hand, [hand, pressed = slice.IsPressed()] { hand->SetPressed(pressed); }));
            (loop ? loop : sequence).Append(step);
        } else if (isShown) {
            (loop ? loop : sequence).Append(GenerateHideHand(hand));
        }
    }
    // A loop without its end marker was never appended, so its steps do not play.
    loop.Kill();
    return isShown ? sequence.Append(GenerateHideHand(hand)) : sequence;
}

} // namespace QudaPlatform
