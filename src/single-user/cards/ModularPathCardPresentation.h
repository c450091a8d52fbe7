#pragma once

#include "engine/tween/Tween.h"
#include "single-user/cards/PathCardPresentation.h"
#include "ui-kit/effects/StylizedPanel.h"

namespace QudaPlatform {

/// Holds one path's card inside a modular card, and can shrink to a sliver of it.
class ModularPathSubCard final : public UiComponent {
public:
    /// At every step of the animation.
    Event<> TransformsUpdated;

    /// Takes the size of the card that has been put into it.
    void Configure();
    void Collapse(bool immediate) { PlayCollapseExpandAnimation(true, immediate); }
    void Expand(bool immediate) { PlayCollapseExpandAnimation(false, immediate); }
    bool GetIsCollapsed() const { return _collapsed; }
    float GetCurrentWidth() const { return GetRectTransform()->Width(); }

private:
    void PlayCollapseExpandAnimation(bool collapse, bool immediate);

    Handle<RectTransform> _offsetHelperRect;
    int _startingWidth = 0;
    bool _collapsed = false;
    Tween _collapseExpandTween;
};

/// A tray with the cards of a sub-model's paths, and after them the card of the finished model.
class ModularPathCardPresentation final : public PathCardPresentation {
public:
    static Ui::Node Template();

    Event<> CollapsedCardsClicked;

    /// It lays its children out from right to left.
    RectTransform* GetCardContainer() const { return _cardContainer->GetRectTransform(); }
    /// In front of those that are there.
    ModularPathSubCard* AddModularSubCard(const std::string& pathName, int cardIndex);
    void SetBackgroundColor(Color color) { _cardBackground->SetPrimaryColor(color); }
    void SetBackgroundOutlineColor(Color color) { _cardOutline->SetPrimaryColor(color); }

private:
    void OnCreate() override;
    void OnFixedUpdate() override;
    void OnSubCardMoved();

    Handle<HorizontalLayoutGroup> _cardContainer;
    Handle<Button> _collapsedCardsButton;
    Handle<StylizedPanel> _cardBackground, _cardOutline;
    /// In building order.
    std::vector<Handle<ModularPathSubCard>> _subCards;
};

} // namespace QudaPlatform
