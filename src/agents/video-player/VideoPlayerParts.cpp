/*
 * Builds and animates the loading spinner. The bricks hop on every update, while one tween fades
 * and scales the whole, along with the optional darkener, and decides at its end whether the
 * object stays active.
 */
#include "agents/video-player/VideoPlayerParts.h"

#include "engine/async/Time.h"
#include "engine/core/Collections.h"
#include "engine/tween/Tweens.h"

namespace QudaPlatform {

Ui::Node VideoPlayerLoadingSpinner::Template() {
    using Self = VideoPlayerLoadingSpinner;
    std::vector<Ui::Node> bricks;
    // Added from left to right, the order on which SetColors and the hop's delay rely.
    for (const float x : {-32.0f, 0.0f, 32.0f})
        bricks.push_back(Ui::Box("Brick", Color::White, 4).Size(26, 20).Offset({x, 0}).Into(&Self::_bricks));
    return Ui::Node("LoadingSpinner")
        .With<Self>()
        .Group()
        .PassTouches()
        .Into(&Self::_group)
        .Children(std::move(bricks))
        .Finally([](SceneObject& object) { object.RequireComponent<Self>()->SetColors({}); });
}

void VideoPlayerLoadingSpinner::SetColors(const VideoPlayerLoadingSpinnerColors& colors) {
    _bricks[0]->SetColor(colors.Brick01);
    _bricks[1]->SetColor(colors.Brick02);
    _bricks[2]->SetColor(colors.Brick03);
}

void VideoPlayerLoadingSpinner::OnUpdate() {
    for (int index = 0; index < Count(_bricks); ++index) {
        RectTransform* brick = RectOf(_bricks[index]);
        // Each brick trails the one to its left by one radian, a sixth of a second at this speed.
        // The negative half of the sine is cut to 0, so a brick rests between hops.
        const auto hop = static_cast<float>(std::max(0.0, std::sin(6 * Time::UnscaledNow() - index)));
        brick->SetAnchoredPosition({brick->AnchoredPosition().x, 14 * hop});
    }
}

void VideoPlayerLoadingSpinner::Blend(bool show, float value) {
    // Both directions start from the current state: showing at value 0 keeps an alpha of 0.4, and
    // hiding multiplies by a value that falls from 1 to 0.
    const auto step = [=](float current, float shown) {
        return show ? Math::Lerp(current, shown, value) : value * current;
    };
    _group->SetAlpha(step(_group->Alpha(), 1));
    GetTransform()->SetLocalScale(Vector3::One * step(GetTransform()->LocalScale().x, 1));
    if (BackgroundDarkener) BackgroundDarkener->SetAlpha(step(BackgroundDarkener->Alpha(), 0.35f));
}

void VideoPlayerLoadingSpinner::Transition(bool show, bool immediate) {
    _transition.Kill();
    // Active during hiding too, or the fade would not be seen; OnComplete switches it off.
    GetSceneObject()->SetActive(true);
    _transition =
        Tweens::Value(this, show ? 0.0f : 1.0f, show ? 1 : 0, 0.5f, [=, this](float value) { Blend(show, value); })
            .SetEase(Ease::InOutCirc)
            .OnComplete(Bind(this, [=, this] { GetSceneObject()->SetActive(show); }));
    if (immediate) _transition.Complete();
}

} // namespace QudaPlatform
