/*
 * Adapts three parts of the step screen: the end of a timeline, the Back button and the parts
 * panel's transition. Each override deals with its special cases first and leaves the rest to its
 * base class. Effects outside a handler go through the callbacks it was given, and the end video's
 * played flag is shared through a pointer.
 */
#include "single-user/step-view/StepViewHandlers.h"

#include "agents/choice-moment/IChoiceMomentControl.h"
#include "directing/contracts/IAlignmentElementsControl.h"
#include "directing/contracts/IElementOverviewControl.h"
#include "directing/transitions/ElementOverviewTransitionSequence.h"
#include "services/theming/FranchiseData.h"
#include "snapshots/choices/ChoiceFactory.h"
#include "timeline/data/BiStep.h"
#include "timeline/playback/InstructionsTimeline.h"

namespace QudaPlatform {
namespace {

class VanillaElementOverviewTransitionSequence final : public ElementOverviewTransitionSequence {
public:
    using ElementOverviewTransitionSequence::ElementOverviewTransitionSequence;

private:
    void HandleEop(BiStep* step, bool seamless, Action<> onFullscreenClosed) override {
        using enum ElementOverviewState;
        IElementOverviewControl& panel = *_elementOverviewControl;
        const ElementOverviewState preferred = panel.PreferredState();
        // True for a step with no bricks of its own and exactly one sub-build, unless the panel is
        // preferred collapsed. A step with three bricks and one sub-build doesn't qualify.
        const bool onlyMounts = preferred != Collapsed && step->EopBricks().empty() && step->SubBuilds.size() == 1;
        const bool suspendsPreference = onlyMounts && preferred == Fullscreen;

        // The base sees Open during its call, and Fullscreen is put back afterwards, so the
        // preference still holds for later steps.
        if (suspendsPreference) panel.SetPreferredState(Open);
        if (onlyMounts && seamless) panel.ShowImmediate(Open);
        ElementOverviewTransitionSequence::HandleEop(step, seamless, std::move(onFullscreenClosed));
        if (suspendsPreference) panel.SetPreferredState(Fullscreen);
    }
};

} // namespace

void VanillaTimelineCompletedHandler::HandleCompletedTimeline() {
    // Continuing comes before the video, which therefore stays unplayed and available for a later
    // ending.
    if (_canBeContinued) return _onCompletedContinuePath();
    // The flag is set before playback starts. The next completion, even through another handler
    // sharing it, goes on to the usual ending. An empty address leaves the flag untouched.
    if (!_endVideo.Url.empty() && !std::exchange(*_endVideo.HasPlayed, true)) return PlayEndVideo();
    TimelineCompletedHandler::HandleCompletedTimeline();
}

void VanillaTimelineCompletedHandler::PlayEndVideo() const {
    const Color primary = _endVideo.Theme->PrimaryColor();
    const Color secondary = _endVideo.Theme->SecondaryColor();
    const VideoPlayerConfiguration configuration{
        .ContentPath = _endVideo.Url,
        .CoverUrl = _endVideo.CoverUrl,
        .ProgressBarColor = primary,
        .LoadingSpinnerColors = {primary, secondary, Color::Lerp(primary, secondary, 0.5f)}};
    // The callback captures the player and not this handler, so it doesn't depend on how long the
    // handler lives.
    IVideoPlayerControl* player = _endVideo.Player;
    player->Show(configuration, Bind(player, [player] { player->OnPlay(true); }));
}

void VanillaBackButtonClickedHandler::HandleBackButtonClick() {
    const bool isOnFirstStep = _screen.Timeline->GetCurrentStep()->IndexInCurrentTimeline() == 0;
    // On the first step, one Back shows the previous choices and a second hides them and takes the
    // choice back. On a later step, Back just hides a visible choice.
    if (_screen.ChoiceMoment->IsVisible()) {
        _hideChoiceMoment();
        if (isOnFirstStep) _goBackFromChoiceMoment();
    } else if (isOnFirstStep && _storyChoices && _storyChoices->PreviousChoices) {
        _screen.MakeRoomForChoices();
        _screen.ShowChoices(_storyChoices->PreviousChoices.get());
    } else {
        BackButtonClickHandler::HandleBackButtonClick();
    }
}

Ref<IBaseTransition> VanillaTransitionSequenceBasedSelector::CreateElementOverviewSequence(Context* context,
                                                                                           bool instant) {
    // Passes on the selector's own controls, so the sequence differs from the base's in HandleEop
    // alone.
    return Make<VanillaElementOverviewTransitionSequence>(context, _elementOverviewControl, _alignmentElementsControl,
                                                          instant);
}

} // namespace QudaPlatform
