#pragma once

#include "engine/async/Routine.h"
#include "engine/input/KeyCode.h"
#include "engine/tween/Tween.h"
#include "engine/ui/widgets/Selectable.h"
#include "framework/agents/Presentation.h"
#include "snapshots/choices/ChoiceData.h"
#include "ui-kit/Kit.h"
#include "ui-kit/effects/GradientBackgroundOptions.h"

namespace QudaPlatform {

/// Destroys a choice's picture, unless it is the shared one that stands in for a missing file.
void ReleaseChoicePicture(Texture* picture);

/// One picture card. Its root stays at the content's lower left corner, and its container moves.
class ChoiceCardItem final : public Component {
public:
    static Ui::Node Template();

    Handle<RectTransform> Container;
    Handle<CanvasGroup> Group;
    Handle<Engine::Button> Button;
    Handle<Engine::Image> Outline;
    Handle<RawImage> Image;
    Handle<Engine::AspectRatioFitter> AspectRatioFitter;

private:
    void OnDestroy() override { ReleaseChoicePicture(Image->GetTexture()); }
};

/// Slides the cards in one by one over a background, and lines them up.
class ChoiceMomentPresentation final : public Presentation {
public:
    static Ui::Node Template();

    Event<const std::string&> ChoiceSelected;
    Event<> OverlayButtonClicked;

    using Presentation::Show;
    void Show(const ChoiceImageSets& choicesWithImages, bool immediate, Action<> onComplete);
    void Hide(Action<> onComplete) override;
    void HideImmediate() override;
    void HideContent();

    void AddContentBackground(Texture* texture);
    void CreateGradientBackground(const LinearGradientBackgroundOptions& options);

    void MakeChoicesInteractable(bool interactable);
    bool AreChoicesInteractable() const;
    void ToggleHighlightAnimation(bool on);
    void ToggleOverlayButton(bool isOn);
    void RecalculateLayout();
    void SetAboveStepButtons(bool above) { _aboveStepButtons = above; }

    void AnimateToContainer(RectTransform* target, float duration, Action<> onComplete);
    void AnimateContentToContainer(RectTransform* target, float duration, Action<> onComplete);
    void AnimateBackgroundFade(float duration, Action<> onComplete);

private:
    void OnCreate() override;
    void OnUpdate() override;
    void InternalOnDestroy() override;
    void AddCard(const std::string& identifier, Texture2D* picture);
    void ExpandImage(const ChoiceCardItem& card) const;
    void CreateSequence();
    void LeaveRoomForStepButtons();
    /// The height that a card slides in at, below the step's top row.
    float SlideInRoom() const;
    Routine Highlight();
    void MoveHighlight(int by);
    void KeepKeysWhileSliding();
    void PressKeptKeys();
    static float CalculateTargetScale(const RectTransform& animated, const RectTransform& target);
    void AnimatePositionAndScale(RectTransform* animated, RectTransform* target, float scale, float duration, Ease ease,
                                 Action<> onComplete);

    Handle<RectTransform> _content;
    Handle<RawImage> _backgroundImage;
    Handle<Button> _overlayButton;
    Handle<RectTransform> _cardsContainer;
    bool _aboveStepButtons = false;

    std::vector<Handle<ChoiceCardItem>> _choiceCardItems;
    Sequence _sequence;
    Routine _highlightRoutine;
    /// The card whose outline is lit, which Return presses.
    std::size_t _highlighted = 0;
    /// The keys pressed while the cards slid in, which act once the cards can be pressed.
    std::vector<KeyCode> _keptKeys;
    std::optional<HighRefreshRateHold> _fullRate;
};

} // namespace QudaPlatform
