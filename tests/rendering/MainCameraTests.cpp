/*
 * Renders bricks, outlines, backgrounds and guides through the main camera and judges most results
 * by the pixels of the captured picture. A test builds bricks with the stage's shop, applies an
 * effect, looks at a point or counts pixels of a colour, and often resets the effect to compare
 * with the plain picture. Effects stay on until they are reset, so the order of apply, capture and
 * reset matters. Guides adds a helper that places arrows and lines behind the bricks' position.
 */
#include "rendering/VisibilityManager.h"
#include "rendering/arrows/ArrowConfigureRenderer.h"
#include "rendering/arrows/ArrowUtils.h"
#include "rendering/arrows/LineConfigureRenderer.h"
#include "rendering/cameras/FittingController.h"
#include "rendering/cameras/PlatformCameraDebugTools.h"
#include "support/rendering/BrickStage.h"

namespace {

using namespace QudaPlatform;
using namespace Testing;
using testing::ElementsAre;
using testing::Not;

using MainCamera = BrickStage;

// Hues lie on a circle from 0 to 1. Gray and white have none, so they give the same default as an
// empty list. Blue is at 2/3 and its opposite at 1/6; red at 0 and cyan at 0.5 leave 0.25 in the
// middle, and the second red does not shift it.
TEST_F(MainCamera, PicksTheHueFarthestFromTheBricks) {
    const std::pair<std::vector<Color>, float> cases[] = {{{}, 0.33f},
                                                          {{Color::Gray, Color::White}, 0.33f},
                                                          {{Color::Blue}, 1 / 6.0f},
                                                          {{Color::Red, Color::Cyan, Color::Red}, 0.25f}};
    for (const auto& [colors, hue] : cases) {
        _main->ComputeGlowColors({});
        for (const Color color : colors) _main->AddOutlineColor(color);
        EXPECT_NEAR(_main->GetBestHue(), hue, 1e-5);
    }
    // Dark blue is lifted to a luma of 0.72, while yellow is already brighter than that and stays
    // as it is.
    EXPECT_NEAR(OutlineColorData::GetLuma(PlatformMainCamera::AdjustColor(Color::Blue)), 0.72f, 1e-5);
    EXPECT_EQ(PlatformMainCamera::AdjustColor(Color::Yellow), Color::Yellow);
}

// A group gets one outline around all its bricks, while single bricks are each outlined where they
// meet as well. The same two bricks must therefore show more outline pixels as singles than as a
// group.
TEST_F(MainCamera, OutlinesSingleBricksApartAndGroupedOnesTogether) {
    const SceneBrickList bricks{_shop.Block(Plastic::RED, {-0.5f, 0, 0}), _shop.Block(Plastic::RED, {0.5f, 0, 0})};
    // Taken before any outline, so that the comparison after the resets finds whatever an outline
    // left behind.
    const Bitmap plain = Display::Capture();
    _main->PixelThickness = 16;
    _main->PrepareOutline(bricks);
    const auto outlinePixels = [&](const SceneBrickList& singles, const SceneBrickList& grouped) {
        _main->ApplyOutline(singles, grouped);
        const int count = CountPixels(Display::Capture(), _main->OutlineColor, 30);
        // Reset inside the helper, so that the next count does not include the outline of this
        // one.
        _main->ResetOutline();
        return count;
    };

    const int shared = outlinePixels({}, bricks);
    EXPECT_GT(shared, 200);
    EXPECT_GT(outlinePixels(bricks, {}), shared + 40);
    EXPECT_EQ(CountDifferences(Display::Capture(), plain), 0);

    // The colour reaches the fade colour after about 0.8 s and is back at the outline colour after
    // about 1.65 s.
    RunFor(0.8s);
    EXPECT_TRUE(AreClose(Color32(_main->GetOutlineColor()), Color32(_main->OutlineFadeColor), 5));
    RunFor(0.85s);
    EXPECT_TRUE(AreClose(Color32(_main->GetOutlineColor()), Color32(_main->OutlineColor), 5));
}

TEST_F(MainCamera, OutlineThicknessFollowsTheZoom) {
    _main->ApplyOutline({_shop.Block(Plastic::RED)}, {}, Fitting(-Vector3::One, Vector3::One));
    const float atFirst = _main->GetOutlineThickness();
    // The thickness is scaled from a height of 1080 to the display's 320.
    EXPECT_NEAR(atFirst, _main->PixelThickness * 320 / 1080, 0.01);
    // Half the distance of 20 that the camera started from, so the outline has to become twice as
    // thick.
    _mover->Position(Record({}, 10));
    // While this function is set and returns false, the thickness keeps its first value; with no
    // function set it follows the camera again.
    _main->IsODROn = [] { return false; };
    EXPECT_EQ(_main->GetOutlineThickness(), atFirst);
    _main->IsODROn = nullptr;
    EXPECT_NEAR(_main->GetOutlineThickness(), 2 * atFirst, 0.01);
}

TEST_F(MainCamera, EmissionAndGrayscaleChangeThePixelsUntilReset) {
    const SceneBrickList bricks{_shop.Block(Plastic::BLUE)};
    const Color32 plain = Seen({});
    _main->ApplyGrayscale(bricks);
    EXPECT_LT(Seen({}).ToColor().ToHsv().s, 0.1f);
    // Grayscale has to go before emission is measured, since the gain in blue is compared with the
    // plain colour. The equality at the end then covers both resets.
    _main->ResetGrayscale();
    _main->SetEmissionValue(1);
    _main->ApplyEmission(bricks);
    EXPECT_GT(Seen({}).b, plain.b + 10);
    _main->ResetEmission();
    EXPECT_EQ(Seen({}), plain);
}

TEST_F(MainCamera, ATransparentBrickGhostedAndShownAgainIsStillDrawn) {
    // Each frame is drawn, so that the flush after the last transparent brick has gone is behind us.
    Display::SetDrawsEveryFrame(true);
    SceneBrick* clear = _shop.Block(Plastic::CLEAR_BLUE);
    // With an opaque brick the rest would pass without touching the transparent path.
    ASSERT_TRUE(clear->IsTransparent);
    const Color32 background = Seen({});
    VisibilityManager::SetVisibility(clear, SceneBrickVisibility::Visible);
    const Color32 shown = Seen({});
    EXPECT_THAT(shown, Not(IsColor(background.ToColor(), 10)));

    for (const SceneBrickVisibility away : {SceneBrickVisibility::Ghosted, SceneBrickVisibility::Hidden}) {
        VisibilityManager::SetVisibility(clear, away);
        // Frames have to pass while the brick is away, so that the clearing of the transparent
        // picture takes place before the brick returns.
        RunFrames(3);
        VisibilityManager::SetVisibility(clear, SceneBrickVisibility::Visible);
        RunFrames(3);
        EXPECT_EQ(Seen({}), shown) << EnumName(away);
    }
    // Hiding it for good must bring back the exact background, with no trace of the last
    // transparent picture.
    VisibilityManager::SetVisibility(clear, SceneBrickVisibility::Hidden);
    RunFrames(3);
    EXPECT_EQ(Seen({}), background);
}

TEST_F(MainCamera, PrintAndPaintShowOnTheirSurfaces) {
    BrickShop::AddSurface(_shop.AddDesign(400), "DecorationSurfaces/Side", {0, 1, 0});
    _shop.AddPicture("print", Color::Green);
    _shop.AddPicture("paint", Color::Blue);
    MekLib::Brick* brick = _shop.Describe(Plastic::RED, {}, 400);
    brick->DecorationBrief.Id = BrickShop::PRINT_BRIEF;
    // "Side" refers to the surface added to the design above, seen at height 1. "Paint" has no
    // such surface here and shows on the brick itself. The brick is red, with hue 0, so bare
    // plastic would fail both checks.
    brick->Parts[0]->Decorations = {{"", "Side", "print"}, {"", "Paint", "paint"}};
    _shop.Build(brick);

    EXPECT_NEAR(Seen({0, 1, 0}).ToColor().ToHsv().h, 1 / 3.0f, 0.05);
    EXPECT_NEAR(Seen({}).ToColor().ToHsv().h, 2 / 3.0f, 0.05);
}

TEST_F(MainCamera, ShowsItsShadowPlaneOnlyWhileShadowsAreDrawn) {
    // A frame runs before each look, because the plane is made and removed as frames go by.
    const auto isShown = [] {
        RunFrames();
        return SceneObject::Find("ShadowPlane(Clone)") != nullptr;
    };
    EXPECT_FALSE(isShown());
    _main->ShadowStrength = 1;
    EXPECT_TRUE(isShown());
    SetTier(SrpGraphicsTier::Low);
    EXPECT_FALSE(isShown());
    SetTier(SrpGraphicsTier::Medium);
    EXPECT_TRUE(isShown());
    // The camera's plane must not outlive it.
    _camera->GetSceneObject()->Destroy();
    EXPECT_FALSE(isShown());
}

// The hub lets the light go where the step view has already let it go, and turns it while it is away: it must still
// come back under the camera where it stood there, not where the world had it.
TEST_F(MainCamera, TheMainLightComesBackWhereItStoodUnderTheCameraHoweverOftenItIsLetGo) {
    Transform* light = _main->MainLight->GetTransform();
    // Turns the camera away from the world's axes, so that a rotation under the camera and the
    // same one in the world differ.
    _camera->GetTransform()->SetEulerAngles({0, 90, 0});
    const Quaternion under = light->LocalRotation();
    _main->DeparentMainLight();
    EXPECT_EQ(light->Parent(), nullptr);
    light->SetEulerAngles({60, -115, 2});
    // The second call finds the light already free and turned. If it stored the rotation again,
    // the light would come back with the turned one.
    _main->DeparentMainLight();
    _main->ReparentMainLight();
    EXPECT_EQ(light->Parent(), _camera->GetTransform());
    EXPECT_LT(Quaternion::Angle(light->LocalRotation(), under), 0.01f);
}

TEST_F(MainCamera, DrawsARadialBackgroundFromTheTopLeft) {
    _main->SetBackgroundGradientOptions(RadialGradientBackgroundOptions{{Color::Red, Color::Blue}, {0, 0}});
    const Bitmap picture = Display::Capture();
    // The centre {0, 0} is the top left corner, while the fractions count height from the bottom,
    // so 0.99 is near the top.
    EXPECT_THAT(PixelAtFraction(picture, 0.01f, 0.99f), IsColor(Color::Red, 10));
    EXPECT_THAT(PixelAtFraction(picture, 0.9f, 0.1f), IsColor(Color::Blue));
}

TEST_F(MainCamera, DebugToolsShowTheFittingsOfTheLastRecord) {
    auto* tools = _camera->GetComponent<PlatformCameraDebugTools>();
    tools->SetPaddingVisualizationEnabled(true);
    tools->SetFittingVisualizationEnabled(true);
    const auto record = Record({}, 20);
    record->actualFitting = record->visibleFitting = Fitting(-Vector3::One, Vector3::One);
    record->padding = {48, 0, 0, 32};
    _main->ProcessFittings(record);
    // The same record again must replace its fittings, not add to them: one controller for each of
    // the two fittings remains.
    _main->ProcessFittings(record);
    RunFrames();
    EXPECT_EQ(FindComponents<FittingController>().size(), 2u);
    tools->SetFittingVisualizationEnabled(true);
    EXPECT_EQ(FindComponents<FittingController>().size(), 1u);
    tools->SetupPaddingVisualizationData();
    // On a display of 480 by 320, the padding of 48 is 0.1 of the width, and 32 is 0.1 of the
    // height, which leaves 0.9.
    EXPECT_EQ(tools->GetDebugVisualizationMaterial()->GetVector("_Rect2"), Vector4(0.1f, 0, 1, 0.9f));
}

class Guides : public BrickStage {
protected:
    static constexpr Vector3 START{-3, 0, 2};
    static constexpr Vector3 END{3, 0, 2};

    // Works for guides that have a TEMPLATE_PATH and take this kind of data. The data is set
    // before SetupTransforms and Show. The guide shares it with the caller, who can change it and
    // call Show again.
    template <class Guide>
    static Guide* Show(std::shared_ptr<LineData> data) {
        Guide* guide = ObjectTemplate::Get(Guide::TEMPLATE_PATH).template Instantiate<Guide>();
        guide->GetSceneObject()->SetLayer(RenderConstants::ARROW_LAYER);
        guide->Data = std::move(data);
        guide->SetupTransforms();
        guide->Show();
        return guide;
    }
};

TEST_F(Guides, AnArrowHidesBehindBricksOnlyWhenItIsDepthAware) {
    _shop.Block(Plastic::RED);
    const auto data = std::make_shared<ArrowData>(START, END, START + Vector3::Left, END + Vector3::Left, 0, 0, true,
                                                  true, Color32(0, 255, 0), nullptr, true);
    auto* arrow = Show<ArrowConfigureRenderer>(data);
    // This point is 0.8 from the end and so inside the tip, which is 0.945 long. The next one is
    // 1.5 from the end, beside the thin line, and has to show the background.
    const Vector3 inTip = END + Vector3(-0.8f, 0.08f, 0);
    EXPECT_EQ(arrow->CurveRenderer->Points.size(), 25u);
    EXPECT_THAT(Seen(inTip), IsColor(Color::Green));
    EXPECT_THAT(Seen(inTip.WithX(1.5f).WithY(0.12f)), IsColor(_camera->BackgroundColor));
    EXPECT_LT(Seen({0, 0, 2}).g, 100);

    // The arrow holds the same data object, but the change takes effect only when it is shown
    // again.
    data->DepthAware = false;
    arrow->Show();
    EXPECT_THAT(Seen({0, 0, 2}), IsColor(Color::Green, 10));
    SavePicture(Display::Capture(), "arrow");
    // With tangents equal to the chord the spline is a straight line, so its length is the
    // distance of 6.
    EXPECT_NEAR(ArrowUtils::ComputeSplineLength(START, END - START, END, END - START), 6, 1e-4);
}

TEST_F(Guides, ATipWidensToItsBaseAndNarrowsToTheLineOverItsShoulder) {
    // Both tips take 0.945 units each, so the curve between them is 3 long and the whole strip 4.89.
    const Vector3 head = Vector3::Zero;
    const Vector3 tail = Vector3::Right * 4.89f;
    const auto tipped = [&](bool startTip, bool endTip) {
        return Show<ArrowConfigureRenderer>(std::make_shared<ArrowData>(head, tail, head + Vector3::Left * 3,
                                                                        tail + Vector3::Left * 3, 0, 0, startTip,
                                                                        endTip, Color32(0, 255, 0), nullptr, true));
    };
    const auto timesAndWidths = [](const ArrowConfigureRenderer& arrow) {
        std::vector<Vector2> keys;
        for (const Keyframe& key : arrow.CurveRenderer->WidthCurve.Keys()) keys.emplace_back(key.Time, key.Value);
        return keys;
    };
    // Time and width are compared together, within a tolerance that suits expected values rounded
    // to three decimals.
    const auto near = [](Vector2 expected) {
        return testing::Truly([=](Vector2 key) { return Vector2::Distance(key, expected) < 5e-4f; });
    };
    const float width = ArrowData::LINE_WIDTH;

    // Key times are fractions of the strip's 4.89. A tip widens to 0.35 over 0.9 units, 0.9 / 4.89
    // = 0.184, and narrows to the line by 0.945, 0.945 / 4.89 = 0.193. The other end mirrors them:
    // 1 - 0.184 = 0.816 and 1 - 0.193 = 0.807.
    const ArrowConfigureRenderer* both = tipped(true, true);
    EXPECT_NEAR(both->CurveRenderer->Points.back().x - both->CurveRenderer->Points.front().x, 4.89f, 1e-4);
    EXPECT_THAT(timesAndWidths(*both), ElementsAre(near({0, 0}), near({0.184f, 0.35f}), near({0.193f, width}),
                                                   near({0.807f, width}), near({0.816f, 0.35f}), near({1, 0})));

    // Without tips the strip has 20 points instead of 25 and one width from end to end.
    const ArrowConfigureRenderer* bare = tipped(false, false);
    EXPECT_EQ(bare->CurveRenderer->Points.size(), 20u);
    EXPECT_THAT(timesAndWidths(*bare), ElementsAre(near({0, width}), near({1, width})));
}

TEST_F(Guides, EachLineStyleLeavesItsOwnGaps) {
    // Starts at all the pixels of the display, so the solid line passes; after that each style
    // must draw fewer than the one before it, which makes the order of the list matter.
    int previous = 480 * 320;
    for (const LineStyle style :
         {LineStyle::Solid, LineStyle::Dash, LineStyle::DashDot, LineStyle::DashDotDot, LineStyle::Dot}) {
        auto* line = Show<LineConfigureRenderer>(std::make_shared<LineData>(
            START, END, START + Vector3::Left, END + Vector3::Left, 0, 0, 0.15f, Color::Red, style, true));
        const int drawn = CountPixels(Display::Capture(), Color::Red, 30);
        EXPECT_THAT(drawn, testing::AllOf(testing::Gt(100), testing::Lt(previous))) << EnumName(style);
        previous = drawn;
        // Removed at once, since a line still in the scene would fill the gaps of the next style.
        line->GetSceneObject()->DestroyImmediate();
    }
}

} // namespace
