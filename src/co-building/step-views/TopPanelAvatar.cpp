/*
 * Wraps an avatar bubble as an element of the top panel: the template nests the bubble's own
 * template, OnCreate finds that child, sizes it for the device and forwards its icon click as
 * OnClick. The setters pass avatar data, index and interaction state on to the bubble, and do
 * nothing while no bubble has been found.
 */
#include "co-building/step-views/TopPanelAvatar.h"

#include "co-building/avatars/AvatarBubblePresentation.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ViewBuilder.h"
#include "ui-kit/display/DisplayUtility.h"

namespace QudaPlatform::CoBuilding {
namespace {

const Ui::ViewTemplate<TopPanelAvatar> TEMPLATE{TopPanelAvatar::TEMPLATE_PATH};

} // namespace

Ui::Node TopPanelAvatar::Template() {
    return Ui::Node().Size(64, 56).Do([](SceneObject& root) {
        ObjectTemplate::Get(AvatarBubblePresentation::TEMPLATE_PATH).Instantiate(root.GetTransform());
    });
}

void TopPanelAvatar::OnCreate() {
    _presentation = GetSceneObject()->GetComponentInChildren<AvatarBubblePresentation>(true);
    const bool tablet = DisplayUtility::IsTablet();
    // Set before the bubble check, so that the element gets its size even without a bubble: 80 by
    // 72 on a tablet, otherwise the template's 64 by 56.
    GetRectTransform()->SetSizeDelta(tablet ? Vector2(80, 72) : Vector2(64, 56));
    if (!_presentation) return;
    _presentation->SetSize(tablet ? AvatarBubbleSize::large : AvatarBubbleSize::medium, 0, 1);
    _presentation->IconClicked += Bind(this, [this](int) { OnClick(); });
    _presentation->SetInteractionState(AvatarState::DuZE);
}

void TopPanelAvatar::SetAvatarsData(const IAvatarsData* avatarsData) {
    if (_presentation) _presentation->SetAvatarsData(avatarsData);
}

void TopPanelAvatar::SetUserIcon(int avatarIndex) {
    if (_presentation) _presentation->SetAvatarIndex(avatarIndex, true);
}

void TopPanelAvatar::ShowTroubleshooterMode(bool) {
    if (_presentation) _presentation->SetInteractionState(AvatarState::Troubleshooter);
}

RectTransform* TopPanelAvatar::GetRectTransform() const { return GetSceneObject()->GetComponent<RectTransform>(); }

void TopPanelAvatar::OnTopPanelDispose() { GetSceneObject()->Destroy(); }

} // namespace QudaPlatform::CoBuilding
