/*
 * Hands the hub's stage to the figure exploration and takes it back afterwards. Setup stops menu
 * input, hides the panels and hotspots and shows the finished model before it creates the child
 * control; teardown disposes that child, returns to the previous screen and ends in FinishStartup,
 * as the intros do.
 */
#include "single-user/figure-explore/ITokkelinExploreControl.h"
#include "single-user/hub/HomeOfYourModelControl.h"

namespace QudaPlatform {

void HomeOfYourModelControl::SetupTokkelinExplore() {
    _hoymMenu->DisableInput();
    HideUI();
    if (_hoymDetails) _hoymDetails->Hide();
    Presentation->DeleteHotspots();

    _stepVisualizer->SetupAllowedGestures(Gestures::None);
    _stepVisualizer->ShowBricks(ModelBricks(), 0);
    // A tilted ground would cut through the floor that the figure walks on.
    if (_isUsingModelEnvironment && Presentation->IsModelEnvironmentGroundPlaneTilted())
        Presentation->SetModelEnvironmentGroundPlaneVisible(false);

    // The child steers the hub's camera through this callback, so its moves go through the same
    // visualizer as the hub's own.
    const CameraPositioning moveCamera = Bind(this, [this](CameraRecord to, float duration, Action<> onComplete) {
        _stepVisualizer->MoveCamera(std::move(to), duration, std::move(onComplete));
    });
    _tokkelinExploreControl =
        CreateChild<ITokkelinExploreControl>(ITokkelinExploreControl::Options{.StepVisualizer = _stepVisualizer.Get(),
                                                                              .ViewInfo = Finished().ViewInfo,
                                                                              .CameraPositioningBehaviour = moveCamera,
                                                                              .HoYMCameraData = _eoahCustomCameraData},
                                             std::nullopt);
    EnterScreen("Tokkelin Explore");
}

void HomeOfYourModelControl::TearDownTokkelinExplore() {
    DisposeChild(_tokkelinExploreControl);
    ReturnToPreviousScreen();
    // Not tied to the tilt: it undoes the hiding at setup and changes nothing where the ground
    // stayed visible.
    if (_isUsingModelEnvironment) Presentation->SetModelEnvironmentGroundPlaneVisible(true);
    FinishStartup();
}

} // namespace QudaPlatform
