#pragma once

#include "framework/agents/Control.h"
#include "tools/tree-browser/SubBuildTreeViewPresentation.h"

namespace QudaPlatform {

using ISubBuildTreeViewAbstraction = Abstraction;

/// Lets a developer browse a co-building model and pick the step to build next, or have the simulated server hand a
/// sub-build over at a chosen step.
class SubBuildTreeViewControl final : public Control<SubBuildTreeViewPresentation, ISubBuildTreeViewAbstraction>,
                                      public virtual ISubBuildTreeViewControl {
public:
    SubBuildTreeViewControl(SubBuildTreeViewPresentation* presentation, ISubBuildTreeViewAbstraction* abstraction,
                            IMediator* parent, CreateSubBuildTreeViewOptions options)
        : Control(presentation, abstraction, parent), _localServerController(options.LocalServerController) {}

    bool IsContentSet() const override { return _isContentSet; }
    void SetIsContentSet(bool isSet) override { _isContentSet = isSet; }
    void SetContent(const std::vector<SubBuildInfo*>& rootSubBuilds, CoBuilding::IVarnelImageService* imageService,
                    TimelineContext* timelineContext) override;
    void Show() override { Presentation->Show({}); }

    void OnSendHandoverEvent(BiStep* step);
    void OnReceiveHandoverEvent(BiStep* step);

private:
    void Construct() override;
    void OnCloseClicked() { Presentation->Hide({}); }
    void InvokeOpenEvent(BiStep* step);

    bool _isContentSet = false;
    Handle<CoBuilding::ILocalServerController> _localServerController;
};

} // namespace QudaPlatform
