#pragma once

#include "framework/agents/IControl.h"
#include <string>

namespace Engine {
class RectTransform;
}

namespace QudaPlatform {

class FranchiseManager;
class IChoiceData;

struct ChoiceMomentOptions {
    Handle<QudaPlatform::FranchiseManager> FranchiseManager;
    /// Over a step, whose buttons stand in the bottom corners: the cards stand above them.
    bool AboveStepButtons = false;
};

struct ChoiceMomentDecisionEventArgument final : EventArgument {
    explicit ChoiceMomentDecisionEventArgument(std::string choice) : Choice(std::move(choice)) {}

    /// The identifier of the tapped card.
    std::string Choice;
};

struct ChoiceMomentOverlayButtonClickedEventArgument final : EventArgument {};

/// A row of picture cards from which the builder picks what to build next.
class IChoiceMomentControl : public virtual IControl {
public:
    /// The cards stay inert until they are made interactable. Without any choice it never calls back.
    virtual void Show(const IChoiceData* choices, bool immediate, Action<> onComplete = {}) = 0;
    /// While it is visible this counts as an abandoned choice.
    virtual void Hide() = 0;
    /// Removes the cards and leaves the background.
    virtual void HideContent() = 0;
    /// From a show until `Hide`, whether or not a card was tapped.
    virtual bool IsVisible() const = 0;
    /// Whether its cards can be pressed: then the arrow keys move its highlight, and whatever lies beneath must leave
    /// them to it.
    virtual bool TakesTheArrowKeys() const = 0;
    virtual void ToggleHighlightsAnimation(bool on) = 0;
    virtual void MakeChoicesInteractable(bool isInteractable) = 0;
    virtual void ToggleOverlayButton(bool isOn) = 0;
    /// Moves the whole content into the container, for good.
    virtual void AnimateToContainer(RectTransform* targetContainer, float duration, Action<> onComplete = {}) = 0;
    /// The same for the cards alone, which fade out on the way.
    virtual void AnimateContentToContainer(RectTransform* targetContainer, float duration,
                                           Action<> onComplete = {}) = 0;
    virtual void DisableSortOrder() = 0;
    virtual void AnimateBackgroundFade(float duration, Action<> onComplete = {}) = 0;
    virtual void RecalculateLayout() = 0;
};

} // namespace QudaPlatform
