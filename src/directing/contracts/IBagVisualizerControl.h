#pragma once

#include "content/drafts/BrickDraft.h"
#include "engine/graphics/RenderTexture.h"
#include "framework/agents/EventArgument.h"
#include "framework/agents/IControl.h"

namespace Engine {
class Camera;
}

namespace QudaPlatform {

class IStepVisualizerControl;

struct CreateBagVisualizerOptions {
    /// The camera that draws the bag: the step view's.
    Handle<Engine::Camera> Camera;
    /// Without one the camera is not moved for the loose elements.
    Handle<IStepVisualizerControl> StepVisualizerControl;
};

/// An element that comes in no numbered bag.
struct LooseElementViewInfo {
    /// The view destroys it when it is done.
    Ref<RenderTexture> Texture;
    std::string Text;
    /// How many times the picture is shown.
    int Amount = 1;
};

/// A bag's opening has run to its end.
struct BagOpenedEventArgument final : EventArgument {
    BagOpenedEventArgument(int bagIndex, std::string transitionName, int numberOfSwipes, int numberOfTaps)
        : BagIndex(bagIndex),
          TransitionName(std::move(transitionName)),
          NumberOfSwipes(numberOfSwipes),
          NumberOfTaps(numberOfTaps) {}

    /// The number on the bag.
    int BagIndex;
    std::string TransitionName;
    int NumberOfSwipes;
    int NumberOfTaps;
};

/// Shows the next bag of bricks, which the builder then bursts open.
class IBagVisualizerControl : public virtual IControl {
public:
    /// `isTransparent` is about the background of the printed number.
    virtual void Show(int number, bool isTransparent, const std::vector<BrickInfo>& brickInfos,
                      std::vector<LooseElementViewInfo> looseElements, Action<> onComplete) = 0;
    /// An opening that is under way ends without its callback and its event.
    virtual void Hide() = 0;
    /// The same as a tap.
    virtual void SignalContinueInput() = 0;
    virtual bool IsShowingBag() const = 0;
};

} // namespace QudaPlatform
