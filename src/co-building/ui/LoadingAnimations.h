#pragma once

#include "engine/tween/Tween.h"
#include "engine/ui/ViewBuilder.h"

namespace QudaPlatform::CoBuilding {

using namespace Engine;

/// A waiting animation: a hammer knocks a small brick onto a big one, again and again.
class LoadingHammerAnimation final : public UiComponent {
public:
    static Ui::Node Template(std::string name = "LoadingHammer");

    Handle<RectTransform> _hammer;
    Handle<RectTransform> _bigBrick;
    Handle<RectTransform> _smallBrick;
    float _hammerStartRotation = 60;
    float _hammerEndRotation = 0;
    float _smallBrickStartY = 27.5f;
    float _smallBrickEndY = 22.3f;

    Sequence GetSequence() const { return _sequence; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override { _sequence.Play(); }
    void OnEnable() override { _sequence.Play(); }
    void OnDisable() override { _sequence.Pause(); }
    void OnDestroy() override { std::exchange(_sequence, nullptr).Kill(); }

private:
    Sequence _sequence;
};

/// Spins its rectangle steadily, half a turn every `duration` seconds, while it is enabled.
class LoadingAnimation final : public UiComponent {
public:
    float duration = 1;
    bool clockWise = true;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace QudaPlatform::CoBuilding
