#pragma once

#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/ViewBuilder.h"

namespace QudaPlatform::CoBuilding {

using namespace Engine;

/// One look of a progress dot: its picture and the size that the picture is shown at.
struct VnProgressDotBrickInfo {
    Ref<Sprite> Sprite;
    Vector2 Size;
};

/// A brick-shaped dot of the loading bar. Look 0 is its empty one; look k + 1 that of the dot at place k when lit.
class VNProgressDot final : public UiComponent {
public:
    void SetDot(int index);

    Handle<Image> _progressImage;
    std::vector<VnProgressDotBrickInfo> _progressSprites;
};

/// An endless loading bar: its dots light up from the left, one a step, then go out from the left.
class VNProgressBar final : public UiComponent {
public:
    /// A bar of that many dots, whose lit dots grow into ever taller bricks.
    static Ui::Node Template(int dots = 5, std::string name = "ProgressBar");

    /// Starts again at the first step.
    void Reset();
    /// Keeps the dots as they are.
    void Stop();

    const std::vector<int>& Wave() const { return _wave; }

    std::vector<Handle<VNProgressDot>> _dots;
    float _secondsPerFrame = 1;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    void ApplyWave(int step);

    std::vector<int> _wave;
    Sequence _animation;
};

/// A bag number on a small label that the bag banner moves and fades.
class HappyBagElement final : public UiComponent {
public:
    static Ui::Node Template(std::string name = "HappyBag");

    void SetBagLabel(const std::string& bagLabel);
    RectTransform* GetTransform() const { return _happyBagElement; }
    CanvasGroup* GetCanvasGroup() const { return _canvasGroup; }

private:
    Handle<RectTransform> _happyBagElement;
    Handle<Text> _bagLabel;
    Handle<CanvasGroup> _canvasGroup;
};

} // namespace QudaPlatform::CoBuilding
