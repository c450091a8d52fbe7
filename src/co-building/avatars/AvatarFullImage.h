#pragma once

#include "engine/graphics/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/ViewBuilder.h"
#include "engine/ui/layout/LayoutElement.h"

namespace QudaPlatform::CoBuilding {

using namespace Engine;

/// Which point of a full figure stands on its object's place.
enum class AnchorMode { None, AnchorToHead, AnchorToFeet };

/// What a full figure shows and where its head and feet are, in the figure's own units from its bottom left corner.
struct AvatarConfig {
    int avatarIndex = -1;
    Ref<Sprite> sprite;
    Vector2 headAnchorPoint;
    Vector2 feetAnchorPoint;
    AnchorMode anchorMode = AnchorMode::None;
};

/// A builder's full figure in a group scene: it stands with its head (or feet) on its object's place, and rises in or
/// sinks out while it fades.
class AvatarFullImage final : public UiComponent {
public:
    static constexpr float _showDuration = 1;
    static constexpr float _hideDuration = 0.15f;

    /// The figure, on a child of this object.
    Handle<Image> _image;
    Handle<AspectRatioFitter> _ratioFitter;

    int AvatarIndex = -1;

    /// One figure: this component on a point, with its picture on a child.
    static Ui::Node Template(std::string name = "AvatarImage");

    void Configure(const AvatarConfig& config);
    void SetAnchorMode(AnchorMode mode);
    /// A duration of 0 makes the change at once.
    void Show(Action<> onComplete, float duration = _showDuration);
    void Hide(Action<> onComplete, float duration = _hideDuration);
    bool IsTweening() const { return _isTweening; }

protected:
    void OnCreate() override;
    void OnRectChanged() override;
    void OnDestroy() override { _sequence.Kill(); }
    void CopyFrom(const Component& original, const CopyMap& map) override;

private:
    void ApplyAnchorOffset();
    void Animate(Vector2 from, Vector2 to, float fromAlpha, float toAlpha, Ease ease, float duration,
                 Action<> onComplete);

    AnchorMode _anchorMode = AnchorMode::None;
    Vector2 _headAnchorPoint;
    Vector2 _feetAnchorPoint;
    Vector2 _spriteSize;
    bool _isTweening = false;
    bool _isAnimated = false;
    Sequence _sequence;
};

} // namespace QudaPlatform::CoBuilding
