#pragma once

#include "agents/multi-build/MultiBuildGridPanel.h"
#include "agents/multi-build/MultiBuildWidgets.h"
#include "framework/agents/Presentation.h"
#include "services/theming/FranchiseData.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform {

enum class MultiBuildPreviewState {
    Hidden,
    CollapsedCount,
    CollapsedCheckmark,
    ExpandedIndividual,
    ExpandedGrouped,
    Complete
};
DESCRIBE_ENUM(MultiBuildPreviewState, Hidden, CollapsedCount, CollapsedCheckmark, ExpandedIndividual, ExpandedGrouped,
              Complete)

/// The multi-build on show, and how far it has come.
class MultiBuildPreviewData {
public:
    MultiBuildPreviewData();

    Handle<ISubBuildInfo> multiBuildSubBuildInfo;
    int subBuildCount = 0;
    /// The copy in progress; the count once all are done.
    int currentIndex = 0;
    /// Of that copy.
    bool isLastStep = false;

    float NormalizedProgress() const;
    bool ShouldShowSubBuildsGrouped() const { return _expandedSubBuildLimit < subBuildCount; }
    /// From the second copy on, until nothing is left to skip.
    bool CanSkip() const;

private:
    int _expandedSubBuildLimit;
};

/// A bar at the top of the screen with the copies' thumbnails and their count, and the grid that introduces them.
class MultiBuildPreviewPresentation final : public Presentation {
public:
    static Ui::Node Template();

    /// The height that the bar takes from the top of the screen, in points and in pixels.
    static float ComputeOffset();
    static float GetCameraPadding();

    Event<> CheckmarkSkipClicked;
    Ref<IImageService> ImageService;

    void SetFranchiseData(const FranchiseData& franchiseData);
    void ShowMultiBuild(ISubBuildInfo* multiBuild, int index, int amount, const std::string& currentStepId,
                        Action<> onComplete, bool instant);
    void ShowGrid(float duration, Action<> onComplete);
    void HideGrid(float duration, Action<> onComplete);
    /// Bottom, top, left and right.
    void SetGridPadding(Vector4 padding) { _gridPanel->PrepareGrid(_data.subBuildCount, padding, _currentTexture); }
    Vector4 GetGridPadding() const;
    Vector2 GetTargetSize() const;

    void Hide(Action<> onComplete) override;
    void HideImmediate() override;
    void Destroy() override;

private:
    using State = MultiBuildPreviewState;
    using Widgets = std::vector<Handle<IMultiBuildPreviewWidget>>;

    static constexpr float _spaceUnderWidget = 12;

    void OnCreate() override;
    void UpdateLayout() override;

    Widgets WidgetsOf(State state) const;
    State ExpandedState() const;
    /// Takes effect at once; the animation only moves the widgets.
    Sequence SetState(State state, float duration, Action<> onComplete = {});
    Sequence AnimateLayout(const Widgets& disabledWidgets, float duration);
    Sequence AnimateOpening(Action<> onLanded);
    Sequence AnimateGridIn(float duration);
    /// An empty sequence that keeps the frame rate up.
    Sequence NewAnimation();
    void TakeThumbnail();
    void UpdateSkipButton();

    Handle<RectTransform> _widgetContainer;
    Handle<MultiBuildCheckmarkWidget> _checkmarkWidget;
    Handle<ConfigurableButton> _skipButton;
    Handle<MultiBuildSubBuildWidget> _buildContainerWidget;
    Handle<MultiBuildGridPanel> _gridPanel;
    float _stateTransitionDuration = 0.33f;

    State _currentState = State::Hidden;
    Widgets _activeWidgets;
    Ref<RenderTexture> _currentTexture;
    MultiBuildPreviewData _data;
    Sequence _stateSequence;
};

using IMultiBuildPreviewPresentation = MultiBuildPreviewPresentation;

} // namespace QudaPlatform
