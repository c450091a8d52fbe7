/*
 * Renders light animations, confetti and the swapping spinner, and judges them by pictures,
 * enabled lamps and completion counts. The light tests share a fixture that finds a step with a
 * light brick, has the manager build a sequence for it, and then either lets the sequence finish
 * or cleans up halfway. The confetti and spinner tests build their own host and run real frame
 * time. The curve test alone needs no scene.
 */
#include "engine/graphics/Light.h"
#include "engine/storage/Resources.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "rendering/TRPCamera.h"
#include "rendering/TavoRenderPipeline.h"
#include "support/engine/Frames.h"
#include "support/visualizer/StepViewStage.h"
#include "timeline/services/LumoProximityBrickService.h"
#include "visualizer/confetti/ParticleEffects.h"
#include "visualizer/lights/ILumoProximityBrickManagerControl.h"
#include "visualizer/lights/LumoProximityBrickAnimationCurves.h"
#include "visualizer/lights/WorldBillboard.h"
#include "visualizer/spinner/ClassicSwapAnimation.h"

namespace {

using namespace Testing;
using Effects = GraphicsTest;

/// The machine's first step that holds a light brick, and the manager that lights it.
struct LitMachine : GraphicsTest {
    // Members are initialised in the order they are declared, and each depends on those above it:
    // the manager needs the stage, the step search calls the manager, and the brick is taken from
    // the step. Reordering them would read members that are not yet set.
    const StepViewStage Stage{Sku::WORKSHOP, "Machine"};
    const Ref<ILumoProximityBrickManagerControl> Lights =
        Stage.Host->Create<ILumoProximityBrickManagerControl>(CreateLumoProximityBrickManagerOption{
            Make<LumoProximityBrickService>(Stage.Sample.Data->LumoProximityBrickDataRoot())});
    ZemoraStep* const Step = Stage.Sample.FirstStep(
        [this](ZemoraStep& candidate) { return !Lights->GetLumoLightBricks(&candidate)->empty(); });
    // The step was picked for having a list that is not empty, so there is a front element to
    // take.
    SceneBrick* const LightBrick = Lights->GetLumoLightBricks(Step)->front();
};

TEST_F(LitMachine, ALightAnimationDrivesTwoLampsUntilItIsCleanedUp) {
    const LumoBehaviourMap behaviours = *Lights->GetLumoProximityBrickTransitions(Step, false);
    ASSERT_EQ(behaviours.size(), 1u);
    Stage.Show(Step);
    Stage.View->ResetOutline();
    // This picture is the reference for both later comparisons, so it has to be taken after the
    // outline is reset and before any transition is built.
    const Bitmap unlit = Stage.Picture();

    Camera* camera = Stage.View->GetStepCamera();
    const Sequence show = Lights->BuildTransition(LightBrick, behaviours, false, camera);
    const auto lamps = [] {
        // Counting only point lights keeps other kinds of light in the scene out of the result.
        return Filter(Light::AllEnabled(), [](const Light* light) { return light->Kind == LightType::Point; });
    };
    // The size is tested first, so the two indexed lamps are read only when both exist. Both
    // colours must show in the same frame.
    const auto areTwoColors = [&] {
        return lamps().size() == 2 && lamps()[0]->Color.r > 0.9f && lamps()[1]->Color.b > 0.9f &&
               lamps()[1]->Intensity > 45;
    };
    ASSERT_TRUE(RunUntil(areTwoColors, 3s));
    EXPECT_EQ(FindComponents<WorldBillboard>().size(), 2u);
    EXPECT_GT(CountDifferences(unlit, Stage.Picture("lights"), 30), 500);
    // A sequence that runs to its end switches its lamps off by itself, without a call to clean
    // up.
    Await(show.Finished());
    EXPECT_THAT(lamps(), testing::IsEmpty());

    Lights->BuildTransition(LightBrick, behaviours, false, camera);
    // Stops partway through, so that cleaning up has lamps, billboards and a changed camera to
    // undo.
    RunFor(0.5s);
    Lights->Cleanup();
    // Not one pixel may differ by more than the small tolerance, so nothing of the interrupted
    // show may linger in the picture.
    EXPECT_EQ(CountDifferences(unlit, Stage.Picture(), 2), 0);
    EXPECT_FALSE(FindComponent<WorldBillboard>(true));
    EXPECT_FALSE(camera->RequireComponent<TRPCamera>()->RenderNonOverlayUI);
}

TEST_F(LitMachine, AColourFlashBlinksEightTimesOnTheFirstLampInTurnsOfItsTwoColours) {
    Stage.Show(Step);
    LumoBehaviourMap behaviours;
    // Eight blinks in 1.6 seconds leave 0.2 seconds for each, dark part included.
    behaviours[LightBrick] = {{.Type = LumoProximityBrickBehaviourType::ColorSensorFlash,
                               .StartColor = "#FF0000",
                               .EndColor = "#0000FF",
                               .Duration = 1.6f}};
    Camera* camera = Stage.View->GetStepCamera();

    const Sequence flash = Lights->BuildTransition(LightBrick, behaviours, false, camera);
    std::vector<Color> flashes;
    bool wasLit = false;
    while (flash.IsActive()) {
        RunFrames();
        const auto lit = Filter(Light::AllEnabled(), [](const Light* light) {
            return light->Kind == LightType::Point && light->Intensity > 0;
        });
        ASSERT_LE(lit.size(), 1u) << "only the first lamp flashes";
        // Only the change from dark to lit is recorded, so a blink that spans several frames
        // counts once. This relies on at least one dark frame between two blinks; without it they
        // would merge into one.
        if (!lit.empty() && !wasLit) flashes.push_back(lit[0]->Color);
        wasLit = !lit.empty();
    }
    EXPECT_EQ(Count(flashes), 8);
    for (int index = 0; index < Count(flashes); ++index)
        EXPECT_EQ(flashes[index], index % 2 ? Color::Blue : Color::Red) << index;

    Lights->Cleanup();
    // With the third argument true, the same behaviours give a sequence of no length, so there is
    // nothing to wait for.
    EXPECT_EQ(Lights->BuildTransition(LightBrick, behaviours, true, camera).Duration(), 0);
    Lights->Cleanup();
}

TEST(LightAnimations, ReachEveryKeyframeSmoothlyAndHoldTheEnds) {
    // The two keyframes are 1000 ms apart and start at 100 ms, so a time t lies (t - 100) / 1000
    // of the way between them. The first light moves from red to cyan while its value rises from 0
    // to 1; the second keeps its values.
    const LumoProximityBrickAnimationCurves curves({{.TimeMs = 100,
                                                     .HueLight1 = 0,
                                                     .SaturationLight1 = 1,
                                                     .ValueLight1 = 0,
                                                     .HueLight2 = 2 / 3.0f,
                                                     .ValueLight2 = 1},
                                                    {.TimeMs = 1100,
                                                     .HueLight1 = 0.5f,
                                                     .SaturationLight1 = 1,
                                                     .ValueLight1 = 1,
                                                     .HueLight2 = 2 / 3.0f,
                                                     .ValueLight2 = 1}});
    const auto first = [&](float ms) { return curves.EvaluateColorWithIntensity(ms, true); };
    // Before the first keyframe its values hold. Brightness is reported apart from the colour,
    // which is why a value of 0 still gives full red rather than black.
    EXPECT_EQ(first(0).Color, Color::Red);
    EXPECT_EQ(first(0).Intensity, 0);
    // At 350 ms the way covered is x = 0.25, and easing by 3x² - 2x³ gives 0.1875 - 0.03125 =
    // 0.15625, where a straight line would give 0.25.
    EXPECT_NEAR(first(350).Intensity, 0.15625f, 1e-5f);
    EXPECT_NEAR(first(600).Intensity, 0.5f, 1e-5f);
    // Halfway, the easing gives exactly 0.5, so the hue is midway between 0 and 0.5.
    EXPECT_EQ(first(600).Color, Color::FromHsv({0.25f, 1, 1}));
    EXPECT_EQ(first(5000).Color, Color::Cyan);
    EXPECT_EQ(first(5000).Intensity, 1);
    // No saturation: the second light is white at full brightness, whatever its hue.
    EXPECT_EQ(curves.EvaluateColorWithIntensity(600, false).Color, Color::White);
}

TEST_F(Effects, EveryKindOfConfettiIsDrawnAndReportsItsEndOnce) {
    RenderPipeline::SetAsset(Resources::Load<TavoRenderPipelineAsset>(TavoRenderPipelineAsset::RESOURCE_PATH));
    const auto host = Make<AgentHost>();
    ParticleEffects* effects = ParticleEffects::Create();
    effects->SetupHighRefreshRateManager(host->RefreshRate);
    // Options must be set before the first show.
    EXPECT_THROW(effects->Show(), Exception);
    auto* image = Ui::RawPicture("Confetti").Size(390).Build<RawImage>(host->Root);
    // The picture takes the texture from the event rather than once at the start, so it follows
    // whenever the effect announces another one.
    effects->TextureUpdated += [&] { image->SetTexture(effects->GetRenderTexture()); };
    int stops = 0;
    effects->ParticleSystemStopped += [&] { ++stops; };

    const auto bricks = std::make_shared<BrickConfettiOptions>();
    bricks->Scale = {5, 5, 5};
    const std::shared_ptr<const IConfettiOptions> kinds[] = {bricks, std::make_shared<RegularConfettiOptions>(),
                                                             std::make_shared<RainConfettiOptions>(),
                                                             std::make_shared<PhotoConfettiOptions>()};
    for (int index = 0; index < Count(kinds); ++index) {
        effects->SetConfettiOptions(kinds[index]);
        effects->Show();
        RunFor(1.2s);
        StepViewStage::Picture(Format("confetti-{0}", index));
        const Bitmap drawn = effects->GetRenderTexture()->ReadBitmap();
        const auto covered = std::ranges::count_if(drawn.Pixels, [](Color32 pixel) { return pixel.a > 128; });
        // The lower bound proves that pieces are drawn at all; the upper one that the background
        // stays transparent instead of filling the texture.
        EXPECT_THAT(covered, testing::AllOf(testing::Gt(1000), testing::Lt(Count(drawn.Pixels) / 2))) << index;
        RunFor(6s);
        // Each kind has reported its end exactly once after 7.2 seconds, so the total is the
        // number of kinds shown so far.
        EXPECT_EQ(stops, index + 1);
        effects->Hide();
        RunFor(0.2s);
        // Once hidden, the effect must have given up its request for a high refresh rate, or the
        // host would keep it.
        EXPECT_THAT(host->RefreshRate->GetAllHighRefreshRateRefreshables(), testing::IsEmpty());
    }

    BrickConfettiOptions looping;
    looping.Loop = true;
    effects->SetConfettiOptions(looping);
    effects->Show();
    RunFor(6s);
    // A looping effect never reports an end, so the total is still that of the four kinds before
    // it.
    EXPECT_EQ(stops, Count(kinds));
    // The same kind of options was accepted in the loop above after hiding; here the effect is
    // still showing, and changing them throws.
    EXPECT_THROW(effects->SetConfettiOptions(RainConfettiOptions()), Exception);
    effects->GetSceneObject()->Destroy();
    RunFrames(2);
    EXPECT_FALSE(FindComponent<Camera>(true));
}

TEST_F(Effects, TheSpinnerSwapsItsBricksAndWaitsWhileHidden) {
    const auto host = Make<AgentHost>();
    SceneObject* spinner = ClassicSwapAnimation::Template().Scale(3).Build(host->Root);
    const auto green = [&] { return RectOf(spinner->GetTransform()->Find("Green"))->AnchoredPosition(); };
    RunFor(2.5s);
    StepViewStage::Picture("spinner");
    EXPECT_EQ(green(), Vector2(-8.5f, 3.333333f));
    spinner->SetActive(false);
    RunFor(2s);
    spinner->SetActive(true);
    // Two seconds hidden must not move the brick. The read comes before any frame runs, so it sees
    // the position that was kept.
    EXPECT_EQ(green().x, -8.5f);
    RunFor(2.7s);
    EXPECT_EQ(green(), Vector2(8.5f, 3.333333f));
    spinner->Destroy();
    RunFrames(2);
    // Tweens left running after the spinner is gone would still refer to its bricks.
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

} // namespace
