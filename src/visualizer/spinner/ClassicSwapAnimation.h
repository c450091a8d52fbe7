#pragma once

#include "engine/tween/Tween.h"
#include "engine/ui/ViewBuilder.h"

namespace QudaPlatform {
using namespace Engine;

/// A waiting indicator in which a green and a blue brick swap sides over a red one, for as long as it shows.
class ClassicSwapAnimation final : public Component {
public:
    /// The spinner as a node for any view, 64 points across.
    static Ui::Node Template();

private:
    void OnCreate() override;
    void OnEnable() override { _sequence.Play(); }
    void OnDisable() override { _sequence.Pause(); }
    void OnDestroy() override { std::exchange(_sequence, nullptr).Kill(); }

    /// `side` is 1, or -1 for the mirrored way back.
    Sequence BuildSwap(float side);

    Handle<RectTransform> _redBrick;
    Handle<RectTransform> _greenBrick;
    Handle<RectTransform> _blueBrick;
    Sequence _sequence;
};

} // namespace QudaPlatform
