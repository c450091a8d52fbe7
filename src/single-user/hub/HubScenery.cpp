/*
 * Dresses the hub's 3D view: the themed environment around the finished model, the main light and
 * its shadow, and the transparency of ghosted and silhouetted bricks. All of it acts on the camera
 * component that the step camera carries. The environment appears only if the theme has data for
 * it, a configuration exists for the product and the ground plane doesn't cut through the model.
 * Turning shadows on and off works on one shared tween.
 */
#include "engine/core/Log.h"
#include "engine/graphics/Light.h"
#include "engine/text/Format.h"
#include "engine/tween/Tweens.h"
#include "rendering/cameras/PlatformMainCamera.h"
#include "services/tracking/TrackingContexts.h"
#include "single-user/hub/HomeOfYourModelControl.h"
#include "timeline/environment/ModelEnvironmentManager.h"

namespace QudaPlatform {
namespace {

constexpr Vector3 CUSTOM_LIGHT_ANGLES{60, -115, 2};
constexpr float GHOST_ALPHA = 0.35f;
constexpr float SHADOW_FADE_DURATION = 0.75f;

void ReportModelEnvironmentIntersection(const std::string& skuId, const GroundPlaneIntersection& cut,
                                        const ViewInfo& view) {
    Log::Warning(Format("[HoYM] Model environment disabled for SKU '{0}': ground plane cuts through the model "
                        "({1}/{2} bricks below, deepest penetration {3:F4}, model rotation {4}). "
                        "Add this SKU to ModelEnvironmentConfigurationCollection.BlacklistedSkuIds.",
                        skuId, cut.BricksBelow, cut.TotalBricks, cut.DeepestPenetration,
                        view.ModelTransformation().Rotation.VexelValue().EulerAngles()));
}

// A context that already bears the group's name is left alone, so repeated calls change nothing.
void JoinEnvironmentGroup(ITrackingService& tracking) {
    constexpr auto GROUP = "bellicor_model_environment";
    const auto first = tracking.TryGetContext<AbGroupTrackingContext>();
    if (first && first->Name == GROUP) return;
    tracking.SetContext(
        std::make_shared<AbGroupTrackingContext>(AbGroupTrackingContext{.Segment = "enabled", .Name = GROUP}));
}

} // namespace

PlatformMainCamera& HomeOfYourModelControl::MainCamera() const {
    return *StepCamera().RequireComponent<PlatformMainCamera>();
}

void HomeOfYourModelControl::SetupModelEnvironment(bool animated) {
    FranchiseData* theme = Theme();
    if (!theme || !theme->HasEnvModelCompatibleData()) return;

    const std::string& skuId = Abstraction->SKUProgressController->GetSkuId();
    IModelEnvironmentConfigurationProvider* provider = Abstraction->ModelEnvironmentConfigurationProvider;
    auto configuration = provider ? provider->GetModelEnvironmentConfiguration(skuId) : std::nullopt;
    _isUsingModelEnvironment = configuration.has_value();
    if (!configuration) return;
    // Joins at most once per control, and before the ground plane test, so a model which that test
    // turns down is in the group too.
    if (!std::exchange(_hasReportedModelEnvironment, true)) JoinEnvironmentGroup(*Abstraction->TrackingService);

    const ViewInfo* view = Finished().ViewInfo;
    if (const auto cut = ModelEnvironmentManager::TestGroundPlaneIntersection(view); cut.Intersects) {
        // The flag was set from the configuration alone, so it has to be taken back before
        // leaving.
        _isUsingModelEnvironment = false;
        return ReportModelEnvironmentIntersection(skuId, cut, *view);
    }
    // The theme's two colours replace whatever the provider put there.
    configuration->BackgroundColor = theme->EnvironmentModelBackgroundColor();
    configuration->GroundPlaneColor = theme->EnvironmentModelGroundColor();
    Presentation->SetupModelEnvironment(&MainCamera(), configuration, view, animated);
    // A limit of 0 or less means no limit and is passed on as empty: 30 stays 30, while 0 clears
    // the limit.
    const float limit = configuration->CameraRotationLimit;
    _stepVisualizer->SetVerticalCameraRotationLimit(limit > 0 ? std::optional(limit) : std::nullopt);
}

void HomeOfYourModelControl::SetupShadows() {
    PlatformMainCamera& camera = MainCamera();
    camera.DeparentMainLight();
    camera.MainLight->ShadowStrength = 0.1f;
    camera.MainLight->GetTransform()->SetEulerAngles(CUSTOM_LIGHT_ANGLES);
    // Two tweens would write the same field, so the old one goes first. The new one starts from
    // the strength reached so far: a fade stopped at 0.4 goes on from 0.4 to 1.
    _shadowFade.Kill();
    _shadowFade = Tweens::Field(&camera, camera.ShadowStrength, 1, SHADOW_FADE_DURATION).OnUpdate(FullRate());
}

void HomeOfYourModelControl::TurnOffShadows() {
    // Killed before the strength is cleared, since a running fade would write over the 0 at its
    // next update.
    _shadowFade.Kill();
    MainCamera().ReparentMainLight();
    MainCamera().ShadowStrength = 0;
}

void HomeOfYourModelControl::SetupTransparencies() {
    PlatformMainCamera& camera = MainCamera();
    camera.GhostAlpha = GHOST_ALPHA;
    camera.SilhouetteAlpha = SILHOUETTE_ALPHA;
    camera.GhostTintColor = Color::FromHex(0xC0C0C0);
}

} // namespace QudaPlatform
