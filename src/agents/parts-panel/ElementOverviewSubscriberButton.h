#pragma once

#include "agents/parts-panel/IEopItemIconSubscriber.h"
#include "engine/math/Curve.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ViewBuilder.h"
#include "engine/ui/widgets/Selectable.h"

namespace QudaPlatform {

/// What the buttons on the parts panel's entries have in common.
namespace ElementOverviewShared {

inline constexpr const char* SubscriberButtonBigTemplate = "Prefabs/SubscriberButton_Big";
inline constexpr const char* SubscriberButtonSmallTemplate = "Prefabs/SubscriberButton_Small";
inline bool HasClicked = false;

/// Its root has an `ElementOverviewSubscriberButton`.
ObjectTemplate SubscriberButtonTemplate(IEopItemIconSubscriber::Variant variant);
/// Buttons bounce until the user has found out that they can be tapped.
inline bool ShouldAnimate() { return !HasClicked; }
inline void NotifyClicked() { HasClicked = true; }

} // namespace ElementOverviewShared

/// A building aid's button on an entry of the parts panel.
class ElementOverviewSubscriberButton final : public Component {
public:
    static Ui::Node Template(float size);

    /// Without a text it shows a question mark. `requestRefresh` is called in every frame of the bouncing.
    void SetPayloadData(Action<> onClick, Action<> requestRefresh, bool shouldAnimate,
                        const std::string& overrideText = {});

private:
    void OnDestroy() override { _sequence.Kill(); }
    void CreateBounceSequence(Action<> requestRefresh);

    Handle<Button> _button;
    Handle<SceneObject> _defaultQuestionMarkImage;
    Handle<Text> _label;
    Sequence _sequence;
    float _scale = 1;
    float _duration = 1;
    float _initialDelay = 0.8f;
    Curve _curve;
    float _loopDelay = 2;
};

} // namespace QudaPlatform
