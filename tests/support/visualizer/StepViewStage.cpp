/*
 * Puts the step view on top of a loaded sample path and drives it without a player. The
 * constructor prepares the pipeline and hands the view all scene bricks; `Show` then replaces the
 * visible state with that of one step, and `Picture` captures the result.
 */
#include "support/visualizer/StepViewStage.h"

#include "engine/storage/Resources.h"
#include "rendering/TavoRenderPipeline.h"
#include "services/theming/FranchiseData.h"
#include "support/engine/Frames.h"
#include "timeline/TimelineContext.h"
#include "timeline/data/ViewInfo.h"
#include "timeline/explosions/IExplosionsManager.h"

namespace Testing {

// `Sample` and `Host` are members declared before `View`, so both exist when the view is created
// here.
StepViewStage::StepViewStage(const std::string& productNumber, std::string_view path) : Sample(productNumber, path) {
    RenderPipeline::SetAsset(Resources::Load<TavoRenderPipelineAsset>(TavoRenderPipelineAsset::RESOURCE_PATH));
    const FranchiseStepVisualizerCustomization look(Host->Themes->CurrentFranchiseData());
    View = Host->Create<IStepVisualizerControl>(
        CreateStepVisualizerOptions{.Customization = look, .HasCameraFittingPresentation = true});
    View->Setup(Sample.Data->SceneBricksList);
}

// The step needs a main view with camera data, as both are dereferenced unchecked.
void StepViewStage::Show(BiStep* step) const {
    const ViewInfo& view = *step->MainView;
    // Clears what an earlier step left visible, so that steps can be shown in any order.
    View->HideBricks(0);
    View->ShowBricks(view.ActiveBricks, 0);
    View->ApplyOutline(ToVector(step->Bricks), ToVector(step->BricksInSubBuilds), view.CameraData->inbricksFitting);
    View->MoveCamera(view.CameraData, 0);

    IExplosionsManager& explosions = *Sample.Context->ExplosionsManager;
    // The manager belongs to the sample's context, not to the view, so it is told separately which
    // view's explosions to apply.
    explosions.SetExplosions(&view);
    explosions.ApplyExplosions();
    explosions.SetArrowsVisibility(true);
    explosions.RefreshArrows();
    RunFrames();
}

// An empty name captures without saving.
Bitmap StepViewStage::Picture(const std::string& name) {
    RunFrames();
    Bitmap picture = Display::Capture();
    if (!name.empty()) SavePicture(picture, name);
    return picture;
}

} // namespace Testing
