#pragma once

#include <vector>

#include "engine/tween/Tween.h"
#include "engine/ui/ViewBuilder.h"

namespace QudaPlatform::CoBuilding {

using namespace Engine;

/// One look of a progress dot: its picture and the size it is laid out at.
struct VnProgressDotBrickInfo {
    Ref<Sprite> Sprite;
    Vector2 Size;
};

/// One brick-shaped dot of the progress bar. Entry 0 of its looks is empty; entry k + 1 is the dot at position k lit.
class VNProgressDot final : public UiComponent {
public:
    std::vector<VnProgressDotBrickInfo> ProgressSprites;

    void SetDot(int index);
    int ShownIndex() const { return _shownIndex; }

private:
    friend class VNProgressBar;

    Handle<Image> _progressImage;
    int _shownIndex = -1;
};

/// The loading screen's indicator without a value: brick dots light up from the left one step at a time, then go out
/// from the left, for as long as it plays.
class VNProgressBar final : public UiComponent {
public:
    /// A row of that many dots, each with its own colour when lit.
    static Ui::Node Template(int dotCount = 5);

    /// Plays again from the beginning.
    void Reset();
    /// The dots keep their last look.
    void Stop();
    bool IsPlaying() const { return _animation.IsActive() && _animation.IsPlaying(); }
    const std::vector<int>& Wave() const { return _wave; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    Sequence BuildAnimation();
    void Apply(int step);

    std::vector<Handle<VNProgressDot>> _dots;
    float _secondsPerFrame = 1;
    std::vector<int> _wave;
    Sequence _animation;
    bool _hasStarted = false;
};

} // namespace QudaPlatform::CoBuilding
