#include "directing/transitions/ElementOverviewTransitionSequence.h"

#include "directing/contracts/IAlignmentElementsControl.h"
#include "directing/contracts/IElementOverviewControl.h"
#include "engine/async/Wait.h"
#include "scene/SceneBrick.h"
#include "timeline-data/side-data/ElementsData.h"
#include "timeline/data/BiStep.h"
#include "visualizer/navigation/IStepNavigationControl.h"
#include "visualizer/step-view/IStepVisualizerControl.h"

namespace QudaPlatform {
namespace {

AlignmentMapping MapConflictsToBricks(const BiStep& step) {
    AlignmentMapping mapping;
    for (const std::shared_ptr<AlignmentBrick>& conflict : step.AlignmentConflicts) {
        const auto brick = std::ranges::find_if(step.Bricks, [&](const SceneBrick* candidate) {
            return candidate && candidate->Id() == conflict->DesignId;
        });
        if (brick != step.Bricks.end()) mapping.emplace(conflict, *brick);
    }
    return mapping;
}

} // namespace

void ElementOverviewTransitionSequence::Construct() {
    BaseTransitionSequence::Construct();
    Completed += Bind(this, &ElementOverviewTransitionSequence::Finalize);
}

Task<> ElementOverviewTransitionSequence::PlaySequence() {
    _hasStarted = true;
    // Without the token: the panel gets its step even from a transition that is cut short in this frame.
    co_await NextFrame();
    // Completed meanwhile, the transition has handed the panel its step already: by now another change may have
    // handed it the next one, and the panel would draw both again.
    if (!_elementOverviewControl || _context->IsOrphaned() || _isHandedOver) co_return;
    // The wait begins only after this, so a panel that reports at once has been noted as served by then.
    co_await WaitFor([&](Action<> done) { HandleEop(_context->ToBiStep(), _context->IsInstant || _seamless, done); });
}

void ElementOverviewTransitionSequence::HandleEop(BiStep* biStep, bool seamless, Action<> onFullscreenClosed) {
    if (const BiStep* from = _context->FromBiStep()) {
        Visualizer().ToggleStickerAnimations(ToVector(from->Bricks), false, 0, 0);
        Visualizer().StopBrickAnimations();
    }
    _haveShownAlignmentElements = false;

    IElementOverviewControl& panel = *_elementOverviewControl;
    if (_context->IsInstant && panel.PreferredState() != ElementOverviewState::Collapsed) {
        {
            // Showing the panel renders the last step's parts, which the new ones replace unseen.
            const ElementOverviewRenderHold hold;
            panel.ShowImmediate(panel.PreferredState());
            _stepInfoSet = panel.SetStepInfo(biStep, seamless);
        }
        return onFullscreenClosed();
    }

    const bool opensFullscreen = !seamless && panel.PreferredState() == ElementOverviewState::Fullscreen;
    // The panel may report long after the transition was cut short, so the callback keeps the transition.
    panel.OnElementPreviewComplete = [=, this, self = Ref<Object>(this)] {
        // The back key goes back to the step, past the ruler that would follow the parts.
        const bool wentBack = _elementOverviewControl && _elementOverviewControl->LeftFullscreenByBackKey();
        if (opensFullscreen && !wentBack && ShouldShowAlignmentElements(biStep))
            ShowAlignmentElements(biStep, onFullscreenClosed);
        else
            onFullscreenClosed();
    };
    _stepInfoSet = panel.SetStepInfo(biStep, seamless);
}

bool ElementOverviewTransitionSequence::ShouldShowAlignmentElements(const BiStep* biStep) const {
    return _alignmentElementsControl && !_haveShownAlignmentElements && !biStep->AlignmentConflicts.empty();
}

void ElementOverviewTransitionSequence::ShowAlignmentElements(BiStep* biStep, Action<> onClosed) {
    _haveShownAlignmentElements = true;
    const AlignmentMapping mapping = MapConflictsToBricks(*biStep);
    if (mapping.empty()) return onClosed();

    IStepNavigationControl* navigation = &Navigation();
    navigation->HideImmediate();
    _alignmentElementsControl->ShowAlignmentElements(
        mapping.front().first, mapping, Bind(navigation, [=] { navigation->ShowImmediate(onClosed); }), true);
}

void ElementOverviewTransitionSequence::Finalize(bool wasKilled) {
    if (wasKilled || _stepInfoSet || !_elementOverviewControl) return;
    IElementOverviewControl& panel = *_elementOverviewControl;
    _isHandedOver = true;
    // Showing the panel renders again the parts that it has just been given.
    const ElementOverviewRenderHold hold;
    if (!panel.SetStepInfo(_context->ToBiStep(), _seamless)) return;

    // A change that the builder cut short before it came to the panel never waits for the full-screen list: it
    // would cover what the change was showing when the tap came, such as the bar of a multi-build just begun.
    ElementOverviewState state = panel.PreferredState();
    if ((_seamless || !_hasStarted) && state == ElementOverviewState::Fullscreen) state = ElementOverviewState::Open;
    if (_context->IsInstant)
        panel.ShowImmediate(state);
    else
        panel.Show(state);
}

void ElementOverviewTransitionSequence::Proceed() {
    if (_elementOverviewControl->InStateTransition())
        _elementOverviewControl->ShowImmediate();
    else
        Kill();
}

} // namespace QudaPlatform
