/*
 * Passes the view's choices on as notifications or as calls to the local server. Opening a step
 * notifies with it and hides the view; sending a hand-over goes to the server alone, while
 * receiving one does both. Without a server the two hand-over handlers do nothing.
 */
#include "tools/tree-browser/SubBuildTreeViewControl.h"

#include <algorithm>

#include "co-building/manager/ILocalServerController.h"
#include "timeline/data/BiStep.h"

namespace QudaPlatform {

void SubBuildTreeViewControl::Construct() {
    Control::Construct();
    Presentation->CloseClicked += Bind(this, &SubBuildTreeViewControl::OnCloseClicked);
    Presentation->OpenClicked += Bind(this, &SubBuildTreeViewControl::InvokeOpenEvent);
    Presentation->SendHandoverClicked += Bind(this, &SubBuildTreeViewControl::OnSendHandoverEvent);
    Presentation->ReceiveHandoverClicked += Bind(this, &SubBuildTreeViewControl::OnReceiveHandoverEvent);
    Presentation->Hide({});
}

void SubBuildTreeViewControl::SetContent(const std::vector<SubBuildInfo*>& rootSubBuilds,
                                         CoBuilding::IVarnelImageService* imageService,
                                         TimelineContext* timelineContext) {
    Presentation->SetContent(rootSubBuilds, imageService, timelineContext);
    _isContentSet = true;
}

void SubBuildTreeViewControl::InvokeOpenEvent(BiStep* step) {
    ForceNextStepEventArgument event(step);
    Notify(event);
    Presentation->Hide({});
}

void SubBuildTreeViewControl::OnSendHandoverEvent(BiStep* step) {
    if (!_localServerController || !step) return;
    _localServerController->TestHandoverSend(step->Id());
    Presentation->Hide({});
}

// Takes a ZemoraStep only; for another kind of step nothing happens and the view stays open.
void SubBuildTreeViewControl::OnReceiveHandoverEvent(BiStep* step) {
    auto* zemoraStep = step ? step->As<ZemoraStep>() : nullptr;
    if (!zemoraStep || !_localServerController) return;
    // The server is given the step before the hand-over is triggered below. A negative index is
    // raised to 0: -1 becomes 0, while 3 stays 3.
    _localServerController->SetForceNextStep(zemoraStep->Id(),
                                             std::max(0, zemoraStep->GetFirstAncestorMultiBuildIndex()));
    _localServerController->TestHandoverReceive("");
    ForceNextStepEventArgument event(zemoraStep);
    Notify(event);
    Presentation->Hide({});
}

} // namespace QudaPlatform
