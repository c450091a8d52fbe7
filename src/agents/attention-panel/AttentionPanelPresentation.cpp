/*
 * Builds the row of hint icons, switches them one by one and fades them as a group. Which icons
 * are active and whether the group can be seen are independent: the flags act on the icons, and
 * showing or hiding changes just the group's alpha and touch blocking.
 */
#include "agents/attention-panel/AttentionPanelPresentation.h"

#include "engine/ui/UiTweens.h"

namespace QudaPlatform {
namespace {

const Ui::ViewTemplate<AttentionPanelPresentation> TEMPLATE{"Presentations/AttentionPanel"};

// The glyph takes 0.6 of the badge, so a size of 48 gives 28.8. Badges are hints only and let
// touches through to what lies beneath.
Ui::Node Badge(std::string name, const std::string& glyph, Color color) {
    using namespace Kit;
    const float size = ByDevice(48, 56);
    return Card(std::move(name), color, BorderRadius::Round)
        .Size(size)
        .PassTouches()
        .Children({Picture("Glyph", Sprites::Icon(glyph), Colors::White).Size(size * 0.6f)});
}

} // namespace

Ui::Node AttentionPanelPresentation::Template() {
    using namespace Kit;
    using Self = AttentionPanelPresentation;
    // clang-format off
    return Node().Screen().Group().Into(&Self::_canvasGroup).Children({
        SafeArea().Children({
            Node("DefaultPosition").Size(0).At(Align::TopLeft).Children({
                Node("Icons").At(Align::TopLeft).Row({.Spacing = 8, .Padding = 8}).Fit().Into(&Self::_icons).Children({
                    Badge("DontShootInEye", "visibility_off", Colors::Red900).Inactive().Into(&Self::_dontShootIcon),
                    RoundButton("Rotation", Types::Icon::ArrowsRotate).Inactive().Into(&Self::_rotationIcon),
                    Badge("Click", "hearing", Colors::Blue900).Inactive().Into(&Self::_clickIcon),
                }),
            }),
        }),
    });
    // clang-format on
}

void AttentionPanelPresentation::OnCreate() {
    // Passes the tap on as the view's own event, so listeners need not know the button.
    _rotationIcon->OnClick += Bind(this, [this] { RotateButtonClicked(); });
}

// Each flag is tested on its own, so Rotation and Click together, value 6, show two icons, and
// None hides all three.
void AttentionPanelPresentation::SetAttentionIcons(AttentionIcon activeAttentionIcons) {
    _dontShootIcon->SetActive(HasFlag(activeAttentionIcons, AttentionIcon::DontShootInEye));
    _rotationIcon->GetSceneObject()->SetActive(HasFlag(activeAttentionIcons, AttentionIcon::Rotation));
    _clickIcon->SetActive(HasFlag(activeAttentionIcons, AttentionIcon::Click));
}

void AttentionPanelPresentation::AnimateAlpha(float targetAlpha, float duration, Action<> onComplete) {
    // A fade that is still running would go on writing its alpha against the new target.
    _fade.Kill();
    // The button stays active while it cannot be seen, and must not take touches then.
    _canvasGroup->SetBlocksRaycasts(targetAlpha > 0);
    if (duration > 0) {
        _fade = Tweens::Fade(_canvasGroup, targetAlpha, duration).SetEase(Ease::InOutQuad).OnComplete(onComplete);
    } else {
        // With no duration the alpha is set and the callback runs before this method returns.
        _canvasGroup->SetAlpha(targetAlpha);
        onComplete();
    }
}

} // namespace QudaPlatform
