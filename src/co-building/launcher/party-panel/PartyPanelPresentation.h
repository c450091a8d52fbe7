#pragma once

#include <utility>
#include <vector>

#include "co-building/protocol/Builder.h"
#include "co-building/protocol/Session.h"
#include "engine/tween/Tween.h"
#include "engine/ui/widgets/Widgets.h"
#include "framework/agents/Presentation.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform::CoBuilding {

class AvatarBubblePresentation;
class IAvatarsData;

/// The strip of avatars: new builders grow in, leaving ones shrink away or stay marked away, changes apply in place.
class PartyPanelPresentation final : public Presentation {
public:
    static constexpr float _animDuration = 0.6f;

    static Ui::Node Template();

    Event<> OnAddToPartyButtonClicked;
    Event<int> OnAvatarClicked;

    void BuilderChanged(const Builder& builder, bool instant);
    void AddBuilder(const std::shared_ptr<Builder>& builder, bool isPlayer, bool instant);
    void RemoveBuilder(const Builder& builder);
    void RemoveAllBuilders();
    void SetShowAddUserButton(bool show);
    void SetUserIdle(const Builder& builder, bool isIdle);
    /// The builder's bubble in its disconnected look, with the moon, or in its own again.
    void SetAway(const Builder& builder, bool isAway);
    /// Follows the session's list of builders; those of `away` stay as they are.
    void RefreshBuildersList(const Session& session, const std::vector<std::shared_ptr<Builder>>& away);
    void SetAvatarsData(const IAvatarsData* avatarsData) { _avatarsData = avatarsData; }

    void Show(Action<> onComplete) override;
    void Hide(Action<> onComplete) override;
    void ShowImmediate() override { GetSceneObject()->SetActive(true); }
    void HideImmediate() override { GetSceneObject()->SetActive(false); }

    /// The bubbles, in the panel's order.
    std::vector<AvatarBubblePresentation*> Bubbles() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    using Entry = std::pair<std::shared_ptr<Builder>, Handle<AvatarBubblePresentation>>;

    Entry* Find(const Builder& builder);

    const IAvatarsData* _avatarsData = nullptr;
    Handle<ConfigurableButton> _addToPartyButton;
    Handle<LayoutElement> _layoutElement;
    Handle<RectTransform> _container;
    std::vector<Sequence> animations;
    /// The bubbles that a removal is shrinking, which go when it ends.
    std::vector<Handle<AvatarBubblePresentation>> _leaving;
    std::vector<Entry> _builderViews;
};

using IPartyPanelPresentation = PartyPanelPresentation;

} // namespace QudaPlatform::CoBuilding
