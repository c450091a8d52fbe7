#pragma once

#include "directing/BaseTransitionSequence.h"

namespace QudaPlatform {

class IAugmentationsControl;
class IImagePlayerControl;
class IVideoPlayerControl;

/// Enters a story step by showing its headline and buttons.
class MediaTransition : public BaseTransitionSequence {
public:
    MediaTransition(Ref<InstructionsTransitionContext> context, Handle<IAugmentationsControl> augmentationsControl)
        : BaseTransitionSequence(std::move(context)), _augmentationsControl(std::move(augmentationsControl)) {}

    MediaStep* ToMediaStep() const;

protected:
    Task<> PlaySequence() override;

private:
    const Handle<IAugmentationsControl> _augmentationsControl;
};

/// Enters a story step that shows a picture, which stays after the transition.
class ImageTransition final : public MediaTransition {
public:
    ImageTransition(Ref<InstructionsTransitionContext> context, Handle<IImagePlayerControl> imagePlayer,
                    Handle<IAugmentationsControl> augmentationsControl)
        : MediaTransition(std::move(context), std::move(augmentationsControl)), _imagePlayer(std::move(imagePlayer)) {}

private:
    Task<> PlaySequence() override;

    const Handle<IImagePlayerControl> _imagePlayer;
};

/// Enters a story step that plays a video, and ends when playback has begun. Cut short, it ends as cancelled, so that
/// its sequence kills it and plays nothing more.
class VideoTransition final : public Object, public virtual IBaseTransition {
public:
    VideoTransition(Ref<InstructionsTransitionContext> context, Handle<IVideoPlayerControl> videoPlayer,
                    Handle<IAugmentationsControl> augmentationsControl)
        : _context(std::move(context)),
          _videoPlayerControl(std::move(videoPlayer)),
          _augmentationsControl(std::move(augmentationsControl)) {}

    Task<> Execute() override;
    void Complete() override { _cts.Cancel(); }
    void Kill() override;

private:
    const Ref<InstructionsTransitionContext> _context;
    const Handle<IVideoPlayerControl> _videoPlayerControl;
    const Handle<IAugmentationsControl> _augmentationsControl;
    const CancellationTokenSource _cts;
};

} // namespace QudaPlatform
