#pragma once

#include "engine/tween/Tween.h"
#include "engine/ui/ViewBuilder.h"
#include "ui-kit/button/ConfigurableButton.h"
#include "visualizer/spinner/ClassicSwapAnimation.h"

namespace QudaPlatform::CoBuilding {

using namespace Engine;

/// A waiting indicator of the onboarding screens: two plates part around a spinning core and close again.
class VnSpinnerAnimation final : public Component {
public:
    static Ui::Node Template();

    Sequence GetSequence() const { return _sequence; }

private:
    void OnCreate() override;
    void OnEnable() override { _sequence.Play(); }
    void OnDisable() override { _sequence.Pause(); }
    void OnDestroy() override { std::exchange(_sequence, nullptr).Kill(); }

    Handle<RectTransform> _topPlate;
    Handle<RectTransform> _bottomPlate;
    Handle<RectTransform> _core;
    Sequence _sequence;
};

/// The onboarding screens' swapping bricks move exactly as the step screen's do.
using ClassicSwapVnAnimation = ClassicSwapAnimation;

/// The sub-model chooser's confirm button, which waits with the swapping bricks once the choice is sent.
class BuildSelectorConfirmButton final : public ConfigurableButton {
public:
    static Ui::Node Template(std::string name, const ButtonOptions& options);

    /// The spinner shows and the button takes no taps exactly while waiting.
    void SetWaiting(bool waiting);
    ClassicSwapAnimation* Spinner() const { return _spinner; }

private:
    Handle<ClassicSwapAnimation> _spinner;
};

} // namespace QudaPlatform::CoBuilding
