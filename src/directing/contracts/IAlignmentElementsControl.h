#pragma once

#include "framework/agents/IControl.h"
#include "timeline/TimelineTypes.h"
#include <memory>

namespace QudaPlatform {

class AlignmentBrick;
class FranchiseData;
class IEopItemIconSubscriber;
class IImageService;

/// The scene brick that shows each element, in the order of display.
using AlignmentMapping = OrderedMap<std::shared_ptr<AlignmentBrick>, Handle<SceneBrick>>;

struct CreateAlignmentElementsOptions {
    Handle<IImageService> ImageService;
    Handle<QudaPlatform::FranchiseData> FranchiseData;
};

/// The ruler button of a parts-panel entry was tapped.
struct AlignmentElementsEventArgument final : EventArgument {
    AlignmentElementsEventArgument(std::shared_ptr<AlignmentBrick> selected, AlignmentMapping mapping)
        : SelectedAlignmentElement(std::move(selected)), AlignmentElementsMapping(std::move(mapping)) {}

    std::shared_ptr<AlignmentBrick> SelectedAlignmentElement;
    AlignmentMapping AlignmentElementsMapping;
};

/// Shows elements at their true size against a ruler, one at a time.
class IAlignmentElementsControl : public virtual IControl, public virtual IShowHideControl {
public:
    /// `autoShow` leaves out what was already inspected on this step. With nothing to show it closes at once.
    virtual void ShowAlignmentElements(std::shared_ptr<AlignmentBrick> selectedAlignmentElement,
                                       AlignmentMapping alignmentElements, Action<> onClosed, bool autoShow) = 0;
    virtual bool HaveAllElementsBeenInspected() const = 0;
    virtual void ClearInspectedElements() = 0;
    virtual void SetAlignmentElementActive(int index) = 0;
    /// Pages forward, or closes on the last element.
    virtual void OnNextButtonClicked() = 0;
    /// The control keeps it.
    virtual IEopItemIconSubscriber* SetupEopItemSubscriber() = 0;
};

} // namespace QudaPlatform
