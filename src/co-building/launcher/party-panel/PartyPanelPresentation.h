#pragma once

#include <utility>
#include <vector>

#include "co-building/connection/Builder.h"
#include "co-building/connection/Session.h"
#include "engine/tween/Tween.h"
#include "engine/ui/widgets/Widgets.h"
#include "framework/agents/Presentation.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform::CoBuilding {

class IAvatarsData;

/// One builder's round avatar in the party panel, with the own-builder label and an idle mark. It stands in for the
/// avatar bubble agent until that exists.
class PartyPanelBubble final : public UiComponent {
public:
    static Ui::Node Template(std::string name = "Bubble");

    Event<int> IconClicked;

    void SetAvatarsData(const IAvatarsData* avatars) { _avatars = avatars; }
    void SetAvatarIndex(int avatarIndex, bool immediate);
    int AvatarIndex() const { return _avatarIndex; }
    void ShowNameBubble(bool show, const std::string& text);
    void ShowIdle(bool idle);
    bool IsIdleShown() const;
    const std::string& NameText() const;

protected:
    void OnCreate() override;

private:
    const IAvatarsData* _avatars = nullptr;
    int _avatarIndex = -1;
    Handle<Image> _icon;
    Handle<Engine::Button> _button;
    Handle<SceneObject> _nameBubble;
    Handle<Text> _name;
    Handle<SceneObject> _idle;
};

/// The strip of avatars: new builders grow in, leaving ones shrink away, changes apply in place.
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
    void RefreshBuildersList(const Session& session);
    void SetAvatarsData(const IAvatarsData* avatarsData) { _avatarsData = avatarsData; }

    void Show(Action<> onComplete) override;
    void Hide(Action<> onComplete) override;
    void ShowImmediate() override { GetSceneObject()->SetActive(true); }
    void HideImmediate() override { GetSceneObject()->SetActive(false); }

    /// The bubbles, in the panel's order.
    std::vector<PartyPanelBubble*> Bubbles() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    using Entry = std::pair<std::shared_ptr<Builder>, Handle<PartyPanelBubble>>;

    Entry* Find(const Builder& builder);

    const IAvatarsData* _avatarsData = nullptr;
    Handle<ConfigurableButton> _addToPartyButton;
    Handle<LayoutElement> _layoutElement;
    Handle<RectTransform> _container;
    ObjectTemplate _userIconPrefab = PartyPanelBubble::Template().ToTemplate();
    std::vector<Sequence> animations;
    /// The bubbles that a removal is shrinking, which go when it ends.
    std::vector<Handle<PartyPanelBubble>> _leaving;
    std::vector<Entry> _builderViews;
};

using IPartyPanelPresentation = PartyPanelPresentation;

} // namespace QudaPlatform::CoBuilding
