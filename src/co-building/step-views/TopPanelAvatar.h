#pragma once

#include "agents/top-panel/ITopPanelControl.h"
#include "engine/scene/Component.h"
#include "engine/ui/ViewBuilder.h"

namespace QudaPlatform::CoBuilding {

class AvatarBubblePresentation;
class IAvatarsData;

/// The builder's own avatar in the step view's top panel; a tap on it opens the hub.
class TopPanelAvatar final : public Component, public virtual ITopPanelElement {
public:
    static constexpr const char* TEMPLATE_PATH = "TopPanelButtons/AvatarBubbleTopPanelButton";
    static Ui::Node Template();

    Event<> OnClick;

    void SetAvatarsData(const IAvatarsData* avatarsData);
    /// At once.
    void SetUserIcon(int avatarIndex);
    void ShowTroubleshooterMode(bool show);
    AvatarBubblePresentation* Bubble() const { return _presentation; }

    RectTransform* GetRectTransform() const override;
    void OnTopPanelDispose() override;

private:
    void OnCreate() override;

    Handle<AvatarBubblePresentation> _presentation;
};

} // namespace QudaPlatform::CoBuilding
