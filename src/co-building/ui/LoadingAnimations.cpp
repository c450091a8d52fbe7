/*
 * Draws and drives two waiting animations. The hammer's template stores its rectangles in handles,
 * from which OnCreate assembles one paused, endless sequence; the lifecycle hooks then only play,
 * pause or kill it. The spinner keeps no sequence: it starts a new tween whenever it is enabled
 * and kills it when disabled.
 */
#include "co-building/ui/LoadingAnimations.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/sprites/SpriteBuilder.h"

namespace QudaPlatform::CoBuilding {
namespace {

const Ui::ViewTemplate<LoadingHammerAnimation> TEMPLATE{"Prefabs/CoBuilding/LoadingHammer",
                                                        [] { return LoadingHammerAnimation::Template(); }};

// The knobs begin half a unit below the top edge so that they join the body without a gap. The
// canvas is 3 higher than the brick to hold them, hence the 40 by 23 picture for Brick(40, 20).
Ref<Sprite> Brick(float width, float height) {
    const Shape body = Shape::Box({0, 0, width, height}, 2);
    const Shape knobs = Shape::Box({width * 0.15f, height - 0.5f, width * 0.25f, 3}, 1) +
                        Shape::Box({width * 0.6f, height - 0.5f, width * 0.25f, 3}, 1);
    return SpriteBuilder(width, height + 3, 4).Fill(body + knobs).Build();
}

Ref<Sprite> Hammer() {
    const Shape handle = Shape::Box({9, 0, 4, 26}, 1.5f);
    const Shape head = Shape::Box({0, 24, 22, 10}, 2.5f);
    return SpriteBuilder(22, 34, 4).Fill(handle, Color::FromHex(0x8D5A2B)).Fill(head, Color::FromHex(0x9AA3AD)).Build();
}

} // namespace

// The small brick's offset of 27.5 equals the default _smallBrickStartY, so change them together.
// The hammer's pivot is at the foot of its handle, which makes it swing round that end.
Ui::Node LoadingHammerAnimation::Template(std::string name) {
    using Self = LoadingHammerAnimation;
    return Ui::Node(std::move(name))
        .Size(96)
        .With<Self>()
        .Children({
            Ui::Picture("BigBrick", Brick(40, 20), Color::FromHex(0xE0312B))
                .Size(40, 23)
                .Offset({0, -12})
                .Into(&Self::_bigBrick),
            Ui::Picture("SmallBrick", Brick(20, 10), Color::FromHex(0xFFC21F))
                .Size(20, 13)
                .Offset({0, 27.5f})
                .Into(&Self::_smallBrick),
            Ui::Picture("Hammer", Hammer()).Size(22, 34).Pivot({0.5f, 0}).Offset({24, 8}).Into(&Self::_hammer),
        });
}

void LoadingHammerAnimation::OnCreate() {
    // Created before the handles are checked, so the hooks have a sequence to act on even when
    // nothing is added to it. Automatic killing is off because the component ends it in OnDestroy.
    _sequence = Sequence::Create(this).SetAutoKill(false).Pause();
    if (!_hammer || !_smallBrick) return;
    // One loop lasts 1.2 seconds. The bounce first reaches the end angle after about 0.18 seconds,
    // so the brick is knocked down at 0.2; the hammer rests from 0.5 to 0.8, then both return.
    _sequence.Append(Tweens::LocalRotate(_hammer, Vector3(0, 0, _hammerEndRotation), 0.5f).SetEase(Ease::OutBounce))
        .Insert(0.2f, Tweens::AnchoredPositionY(_smallBrick, _smallBrickEndY, 0.05f).SetEase(Ease::OutExpo))
        .AppendInterval(0.3f)
        .Append(Tweens::LocalRotate(_hammer, Vector3(0, 0, _hammerStartRotation), 0.4f).SetEase(Ease::OutSine))
        .Join(Tweens::AnchoredPositionY(_smallBrick, _smallBrickStartY, 0.1f).SetEase(Ease::OutBack))
        .SetLoops(Sequence::ENDLESS);
    _hammer->SetLocalEulerAngles({0, 0, _hammerStartRotation});
    _smallBrick->SetAnchoredPosition({_smallBrick->AnchoredPosition().x, _smallBrickStartY});
}

void LoadingAnimation::OnEnable() {
    RectTransform* rect = GetRectTransform();
    // The last spin may have stopped at any angle, so each start begins upright.
    rect->SetLocalRotation(Quaternion::Identity);
    // Each loop adds another half turn to where the last one ended, and the linear ease keeps the
    // speed even across the joins.
    Tweens::LocalRotate(rect, Vector3(0, 0, clockWise ? -180.0f : 180.0f), duration, RotateMode::LocalAxisAdd)
        .SetEase(Ease::Linear)
        .SetLoops(Sequence::ENDLESS, LoopType::Incremental);
}

// The tween is endless, so without this it would run on and the next OnEnable would add a second
// one.
void LoadingAnimation::OnDisable() { Tweens::Kill(GetRectTransform()); }

} // namespace QudaPlatform::CoBuilding
