#pragma once

#include "directing/BaseTransitionSequence.h"

namespace QudaPlatform {

class IBagVisualizerControl;
class IImageService;
struct LooseElementViewInfo;

/// Shows one bag and waits until the builder has opened it. Afterwards the scene is that of the step being left.
class BagOpeningTransitionSequence : public BaseTransitionSequence, public virtual IProceedableSequence {
public:
    BagOpeningTransitionSequence(Ref<InstructionsTransitionContext> context, int bagIndex, Ref<IBagService> bagService,
                                 Handle<IBagVisualizerControl> bagVisualizer, Ref<IImageService> imageService)
        : BaseTransitionSequence(std::move(context)),
          _bagToOpen(bagIndex),
          _bagService(std::move(bagService)),
          _bagVisualizer(std::move(bagVisualizer)),
          _imageService(std::move(imageService)) {}

    /// Counts as a tap on the bag.
    void Proceed() override;
    bool ShouldCompleteTransitionAfterProceeding() const override { return false; }

protected:
    Task<> PlaySequence() override;
    /// The bag counts as opened however the transition ended.
    void Cleanup() override;

private:
    void ClearScreen();
    void CutToTargetInPerspective();
    std::vector<LooseElementViewInfo> PictureLooseElements() const;

    const int _bagToOpen;
    const Ref<IBagService> _bagService;
    const Handle<IBagVisualizerControl> _bagVisualizer;
    const Ref<IImageService> _imageService;
};

} // namespace QudaPlatform
