/*
 * Handles the tutorials, videos and part comparisons that a step screen offers beside its model,
 * by passing requests between agents that may be null. The alignment and look-alike handlers
 * borrow the navigation through overrides while their view is open, and a callback given to the
 * view hands it back. Tutorials run in two directions: the play methods start a pending one, and
 * the started and finished handlers pass the news on to the scene and the parts panel.
 */
#include "agents/step-screen/BaseTimelineViewControl.h"

#include "agents/look-alikes/IConflictingElementsControl.h"
#include "agents/special-elements/ISpecialElementsControl.h"
#include "agents/tutorial/ITutorialControl.h"
#include "directing/contracts/IAlignmentElementsControl.h"
#include "directing/contracts/IElementOverviewControl.h"
#include "directing/contracts/IVideoPlayerControl.h"
#include "engine/text/Strings.h"
#include "scene/SceneBrick.h"
#include "timeline-data/side-data/ElementsData.h"
#include "timeline/data/BiStep.h"
#include "visualizer/navigation/IStepNavigationControl.h"
#include "visualizer/step-view/IStepVisualizerControl.h"

namespace QudaPlatform {
namespace {

constexpr std::size_t MOST_LOOK_ALIKES = 3;

/// The scene's tutorials come before those of the parts panel.
std::shared_ptr<TutorialAnimation> PendingStepTutorial(ITutorialControl& tutorials, BiStep* step) {
    const auto scene = tutorials.GetPendingTutorial(TutorialAnimationType::Scene, step);
    return scene ? scene : tutorials.GetPendingTutorial(TutorialAnimationType::Eop, step);
}

} // namespace

void BaseTimelineViewControl::PlayTutorial(BiStep* biStep) {
    if (!_tutorialControl) return;
    if (const auto tutorial = PendingStepTutorial(*_tutorialControl, biStep)) _tutorialControl->PlayTutorial(tutorial);
}

// The full-screen panel's tutorial waits until neither a scene nor a panel tutorial is pending for
// the step.
void BaseTimelineViewControl::PlayCloseTutorial(BiStep* biStep) {
    if (!biStep || !_tutorialControl || PendingStepTutorial(*_tutorialControl, biStep)) return;
    if (const auto tutorial = _tutorialControl->GetPendingTutorial(TutorialAnimationType::EopFullScreen, biStep))
        _tutorialControl->PlayTutorial(tutorial);
}

void BaseTimelineViewControl::OnTutorialStarted(std::shared_ptr<TutorialAnimation> tutorialAnimation) {
    // Both agents are asked before either answer is acted on, so a refusal by the scene does not
    // keep the panel from hearing of the tutorial. A null agent counts as agreeing.
    const bool sceneAgrees = !_stepVisualizer || _stepVisualizer->HandleTutorialAnimation(tutorialAnimation);
    const bool panelAgrees = !_elementOverview || _elementOverview->HandleTutorialAnimation(tutorialAnimation);
    if (!_tutorialControl) return;
    if (!sceneAgrees || !panelAgrees) _tutorialControl->HandleTutorialAborted(tutorialAnimation->Name, true);
    // Asked after a possible abort, so that a tutorial is tracked as shown only if it still plays.
    if (_tutorialControl->IsTutorialPlaying())
        _tutorialTrackingHandler.AddTutorialShown(_tutorialControl->GetCurrentTutorialState(), CurrentStep());
}

void BaseTimelineViewControl::OnTutorialAnimationFinished(bool didComplete) {
    if (_stepVisualizer) _stepVisualizer->HandleTutorialFinished(didComplete);
    if (_elementOverview) _elementOverview->HandleTutorialFinished(didComplete);
}

void BaseTimelineViewControl::PlaySpecialElementsVideo(const BiStep& step) {
    if (!_specialElementsControl || step.IsAssemblyStep()) return;
    // Returns from inside the loop, so at most one video plays per call: that of the first
    // element, in the container's order, whose video URL is not blank.
    for (const auto& [designId, element] : step.SpecialElements())
        if (!Strings::IsBlank(element->VideoUrl))
            return _specialElementsControl->PlaySpecialElementsVideo(element->CoverUrl, element->VideoUrl, false);
}

void BaseTimelineViewControl::OnPlayVideoRequested(const PlayVideoEventArgument& request) {
    if (!_videoPlayer) return;
    if (_elementOverview && _elementOverview->IsShowing()) _elementOverview->HideImmediate();
    _videoPlayer->Show(request.Configuration, Bind(this, [this] {
                           if (_elementOverview) _elementOverview->ShowImmediate();
                       }));
}

void BaseTimelineViewControl::OnPlayVideoRequestFinished(VideoClosedEventArgument& event) {
    if (!_videoPlayer) return;
    _videoPlayer->Hide();
    if (_specialElementsControl) _specialElementsControl->MarkVideoFinished(event);
}

void BaseTimelineViewControl::OnAlignmentElementsClick(const AlignmentElementsEventArgument& tap) {
    if (!_alignmentElementsControl) return;
    // True lends Next to the alignment view and hides the slider and Previous; false undoes all
    // three. The lambda is copied into the closing callback, so it outlives this call.
    const auto lendNextButton = [this](bool isLent) {
        if (!_stepNavigation) return;
        const Action<> stepThrough = Bind(_alignmentElementsControl, &IAlignmentElementsControl::OnNextButtonClicked);
        _stepNavigation->SetSliderVisibility(!isLent);
        _stepNavigation->SetPreviousButtonVisibility(!isLent);
        _stepNavigation->SetNextButtonOverride(isLent ? stepThrough : nullptr);
    };
    lendNextButton(true);
    _alignmentElementsControl->ShowAlignmentElements(tap.SelectedAlignmentElement, tap.AlignmentElementsMapping,
                                                     Bind(this, [lendNextButton] { lendNextButton(false); }), false);
}

void BaseTimelineViewControl::OnConflictingElementsClick(const ConflictingElementsEventArgument& tap) {
    // Both are checked before the navigation is touched, so an early return leaves no override
    // behind.
    const BiStep* step = CurrentBiStep();
    if (!step || !_conflictingElementsControl) return;
    if (_stepNavigation) {
        _stepNavigation->SetSliderVisibility(false);
        _stepNavigation->SetBackButtonOverride(Bind(this, [this] { _conflictingElementsControl->Hide(); }));
        _stepNavigation->SetNextButtonOverride(Bind(this, &BaseTimelineViewControl::CloseConflictsWithNext));
    }

    // A local copy, so trimming leaves the step's own list whole. Of five conflicts the first
    // three stay; with three or fewer nothing is erased.
    std::vector<BrickInfo> conflicts = ValueOr(step->BrickConflicts, tap.EopBrick->Id());
    if (conflicts.size() > MOST_LOOK_ALIKES) conflicts.erase(conflicts.begin() + MOST_LOOK_ALIKES, conflicts.end());
    _conflictingElementsControl->ShowConflictingElements(
        conflicts, tap.EopBrick, tap.Texture, tap.SpriteRect, tap.RenderTextureSize, tap.Position,
        tap.EopBrickScreenSpaceRect, tap.Counter,
        Bind(this, &BaseTimelineViewControl::RestoreNavigationAfterConflicts));
}

// Next while the comparison is open. Unless the parts panel is full screen this only hides the
// comparison, and the navigation is left to the callback given to ShowConflictingElements.
void BaseTimelineViewControl::CloseConflictsWithNext() {
    if (!_elementOverview || _elementOverview->State() != ElementOverviewState::Fullscreen)
        return _conflictingElementsControl->Hide();

    // The picture that the comparison would fly back into moves away with the panel.
    _elementOverview->Show(ElementOverviewState::Open);
    _conflictingElementsControl->HideImmediate();
    // This path restores the navigation itself. The method sets fixed values, so a second call
    // ends in the same state.
    RestoreNavigationAfterConflicts();
}

void BaseTimelineViewControl::RestoreNavigationAfterConflicts() {
    if (!_stepNavigation) return;
    _stepNavigation->SetSliderVisibility(true);
    _stepNavigation->SetNextButtonOverride(nullptr);
    _stepNavigation->SetBackButtonOverride(nullptr);
}

} // namespace QudaPlatform
