/*
 * Enters story steps by passing their data to the controls that show headline, picture or video.
 * The picture transition runs the plain media sequence first and then adds its image. The video
 * transition stands apart from that base: it sets up navigation, starts the player and waits on
 * its own cancellation source, which both Complete and Kill cancel.
 */
#include "directing/transitions/MediaTransitions.h"

#include "directing/contracts/IAugmentationsControl.h"
#include "directing/contracts/IImagePlayerControl.h"
#include "directing/contracts/IVideoPlayerControl.h"
#include "engine/async/Wait.h"
#include "timeline-data/side-data/StoryItemData.h"
#include "timeline/data/TimelineStep.h"
#include "visualizer/navigation/IStepNavigationControl.h"

namespace QudaPlatform {
namespace {

// Options that the data leaves out take the fallback given here: the video fills its area, while
// the buttons and pausing stay off.
VideoPlayerConfiguration ConfigurationOf(const VideoMediaData& video) {
    return {.ContentPath = video.Url,
            .ContentName = video.GetTrackingId(),
            .CoverUrl = video.Cover,
            .MediaPathType = VideoMediaPathType::AbsolutePathOrURL,
            .AutoPlay = true,
            .Loop = video.ShouldLoop,
            .AspectFill = video.AspectFill.value_or(true),
            .AnimateIn = false,
            .ShowMuteButton = video.ShowMuteButton.value_or(false),
            .ShowCloseButton = video.ShowCloseButton.value_or(false),
            .ShowSubtitleButton = video.ShowSubtitleButton.value_or(false),
            .VideoCanBePaused = video.VideoCanBePaused.value_or(false),
            .InStep = true,
            .EnableOverlay = false};
}

} // namespace

MediaStep* MediaTransition::ToMediaStep() const { return _context->ToStep.As<MediaStep>(); }

Task<> MediaTransition::PlaySequence() {
    _augmentationsControl->Show(Require(ToMediaStep()).StoryItem->Augmentations);
    co_return;
}

Task<> ImageTransition::PlaySequence() {
    co_await MediaTransition::PlaySequence();
    // The base sequence has already required the media step, so only the type of its item is left
    // to check.
    const auto& image = Require(ToMediaStep()->StoryItem->As<ImageMediaData>());
    _imagePlayer->Show({.ContentPath = image.Cover, .ContentName = image.GetTrackingId()});
}

Task<> VideoTransition::Execute() {
    // Cancelled before it began, the transition leaves here with nothing shown or started.
    _cts.Token().ThrowIfCancellationRequested();
    const MediaStep& step = Require(_context->ToStep.As<MediaStep>());
    const auto& video = Require(step.StoryItem->As<VideoMediaData>());

    _context->StepNavigation->SetSliderVisibility(false);
    _augmentationsControl->Show(video.Augmentations);
    // Index 0 is the first step of its timeline, with none before it to go back to.
    _context->StepNavigation->SetPreviousButtonEnabled(step.IndexInCurrentTimeline() != 0);
    _videoPlayerControl->Show(ConfigurationOf(video));
    co_await WaitUntil(Bind(_videoPlayerControl, &IVideoPlayerControl::IsPlaying), _cts.Token());
}

// Complete only cancels the wait; stopping the player is done here alone.
void VideoTransition::Kill() {
    _cts.Cancel();
    if (_videoPlayerControl) _videoPlayerControl->Stop();
}

} // namespace QudaPlatform
