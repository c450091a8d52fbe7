#pragma once

#include "engine/ui/widgets/Toggle.h"
#include "single-user/cards/BaseCardPresentation.h"

namespace QudaPlatform {

/// A slim bar that is not drawn at all until there is some progress.
class PathCardProgressBar final : public UiComponent {
public:
    static Ui::Node Template();

    /// From 0 to 1.
    void SetProgress(float progress);
    void SetBarColor(Color color) { _progressImage->SetColor(color); }
    void SetBackgroundColor(Color color) { _progressImageBackground->SetColor(color); }

private:
    Handle<RectTransform> _mask;
    Handle<Image> _progressImage;
    Handle<Image> _progressImageBackground;
    Handle<Image> _highlight;
};

/// What a path's card says. An empty text is not shown.
struct PathCardTexts {
    std::string Headline;
    std::string Subtitle;
    /// Shown only together with the bag mapping.
    std::string PathName;
    std::string BagMapping;
};

/// A card with a story's titles, a progress bar, and the looks of a path: locked, open and completed.
class PathCardPresentation : public BaseCardPresentation {
public:
    static Ui::Node Template() { return PathFace(Root()); }

    /// A reset animation wants the bar brought up to date.
    Event<> UpdatePathProgress;
    Event<> CompleteAnimationFinished;
    Event<> ComponentEnabled;
    Event<> PlayVideoButtonClicked;
    Event<> CompletePathPlaySound;
    Event<bool> ResetToggleValue;

    void PathCardInit(bool imageFillsContainer, const PathCardTexts& texts, const std::string& presentationName);
    /// Names the object that takes the taps, by which scripts find the card.
    void SetButtonName(std::string name) { _button->GetSceneObject()->Name = std::move(name); }
    void ApplyFranchiseData(const FranchiseData& franchiseData) override;
    void ToggleMainImage(bool show) { _mainImage->GetSceneObject()->SetActive(show); }
    void OnUpdateProgressCallback(float value) { _progressSlider->SetProgress(value); }
    void SetVideoPlayButtonActive(bool isActive) { _playVideoButton->GetSceneObject()->SetActive(isActive); }

    // The looks.
    void SetLockedState(bool locked);
    /// The completed look, without its celebration.
    void OnEnableCallback();
    void SetCompletedNoCheckMark();
    void DoCompletedWithConfetti();
    void ResetProgress(bool noResetAnimation);
    void ResetProgressAndLock(bool isPathCompleted);

    // The mark that picks the path for a reset.
    /// Either way it is switched off, silently.
    void SetResetToggleActive(bool isActive);
    bool IsResetToggleActiveAndEnabled() const { return _resetToggle->IsActiveAndEnabled(); }
    bool ResetToggleIsOn() const { return _resetToggle->IsOn(); }
    void ToggleReset() { _resetToggle->SetIsOn(!_resetToggle->IsOn()); }

protected:
    static Ui::Node PathFace(Ui::Node face);

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;

private:
    void ChangeLock(bool locked, AnimatorId trigger);

    Handle<Animator> _animator;
    Handle<PathCardProgressBar> _progressSlider;
    Handle<ConfigurableButton> _playVideoButton;
    Handle<Toggle> _resetToggle;
    Handle<SceneObject> _caption;
    Handle<Text> _titleText, _subTitleText, _elementName, _bagMapping;
    bool _isLocked = false;
};

} // namespace QudaPlatform
