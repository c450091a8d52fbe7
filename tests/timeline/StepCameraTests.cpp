/*
 * Checks the computed step cameras by showing the framed box through a real Camera and measuring,
 * in pixels, the room it leaves to the padding. The first tests run whole sample timelines. The
 * OneStep fixture sketches a single step instead, and a test fills in its boxes before calling
 * Compute, which reads them from the view at that moment. The last tests take the padding rules
 * and the box type on their own; the padding is static state that outlives a test.
 */
#include <gmock/gmock.h>

#include "content/quality/QualityManager.h"
#include "engine/graphics/Camera.h"
#include "support/timeline/SampleTimeline.h"
#include "support/timeline/SketchedTimeline.h"
#include "timeline-data/side-data/EnrichmentDataModel.h"
#include "timeline/cameras/CameraDataPass.h"
#include "timeline/cameras/StepCameraProcessor.h"
#include "timeline/cameras/StepPadding.h"

namespace QudaPlatform {

namespace {

using namespace Testing;

/// Where the points show in a viewport of that size, in pixels: the rectangle around them.
Rect Project(const StepCameraData& data, Vector2Int viewport, std::span<const Vector3> points) {
    Camera* camera = SceneObject::Create()->AddComponent<Camera>();
    camera->GetTransform()->SetPositionAndRotation(data.position, data.rotation);
    camera->FieldOfView = data.fov;
    camera->Orthographic = data.orthographic;
    camera->OrthographicSize = data.orthographicSize;
    camera->SetAspect(static_cast<float>(viewport.x) / static_cast<float>(viewport.y));
    Vector2 low = Vector2::PositiveInfinity;
    Vector2 high = Vector2::NegativeInfinity;
    for (const Vector3 point : points) {
        const Vector2 seen = camera->WorldToViewportPoint(point).XY() * viewport.ToVector2();
        low = Vector2::Min(low, seen);
        high = Vector2::Max(high, seen);
    }
    return Rect::FromMinMax(low, high);
}

/// Where the two framed corners show.
Rect Project(const StepCameraData& data, Vector2Int viewport) {
    return Project(data, viewport, std::array{data.actualFitting->min, data.actualFitting->max});
}

/// The room between the box and the padding: left, bottom, right and top.
Vector4 GapsOf(const StepCameraData& data, Vector2Int viewport, std::optional<Rect> seen = {}) {
    // The order is left, bottom, right, top. In a viewport 1000 wide, a box from 150 to 950 with
    // side paddings of 100 and 0 has gaps of 150 - 100 = 50 and 1000 - 950 - 0 = 50. The argument
    // of value_or is evaluated even when a rectangle is given, so actualFitting must be set either
    // way.
    const Rect box = seen.value_or(Project(data, viewport));
    const Vector2 farGaps = viewport.ToVector2() - box.Max();
    return Vector4(box.x, box.y, farGaps.x, farGaps.y) - data.padding;
}

// A camera passes if its box is centred and it could come no closer: either the box touches the
// padding, or its nearer corner is already at the smallest distance, 20. Orthographic and
// custom-fitted steps are left out.
void ExpectFramed(const TimelineData& timeline, Vector2Int viewport) {
    int touching = 0;
    for (const ZemoraStep* step : timeline.Steps) {
        const StepCameraData& data = *step->MainView->CameraData;
        if (data.orthographic || data.customFitting) continue;
        SCOPED_TRACE(step->Name());

        const Vector4 gaps = GapsOf(data, viewport);
        EXPECT_NEAR(gaps.x, gaps.z, 1);
        EXPECT_NEAR(gaps.y, gaps.w, 1);
        // By the two checks above the gaps are equal in pairs, so left and bottom speak for right
        // and top.
        const float tightest = Math::Min(gaps.x, gaps.y);
        EXPECT_GT(tightest, -1);

        const auto depthOf = [&](Vector3 point) { return (data.rotation.Inverse() * (point - data.position)).z; };
        const float nearest = Math::Min(depthOf(data.actualFitting->min), depthOf(data.actualFitting->max));
        EXPECT_GT(nearest, 19.99f);
        EXPECT_TRUE(tightest < 1 || nearest < 20.01f);
        touching += tightest < 1;
        EXPECT_EQ(data.maxZoomOutDistance, timeline.Steps[0]->MainView->CameraData->maxZoomOutDistance);
    }
    // Without this, a timeline whose cameras all stood at the distance of 20 would pass with no
    // step limited by the padding.
    EXPECT_GT(touching, 0);
}

TEST(StepCameras, FrameEveryStepInsideThePaddingOfAnyViewport) {
    const SampleTimeline lighthouse(Sku::LIGHTHOUSE);
    ExpectFramed(*lighthouse.Data, QualityManager::GetBaseScreenSize());
    lighthouse.Context->RecalculateCameraData(700, 1000);
    ExpectFramed(*lighthouse.Data, {700, 1000});
    EXPECT_EQ(lighthouse.Context->StepCameraProcessor->GetPadding(), lighthouse.CameraPadding);
}

TEST(StepCameras, AnOldFileIsMeasuredFromItsBricks) {
    const SampleTimeline table(Sku::OLD_FILE);
    const ZemoraStep* first = table.FirstStep([](const ZemoraStep&) { return true; });
    // One plate of six studs by two.
    const Vector3 size = first->MainView->CameraData->inbricksFitting->size;
    // Studs of 0.8 make the plate 4.8 by 1.6, an area of 7.68. The product is the same whichever
    // way the plate lies.
    EXPECT_NEAR(size.x * size.z, 4.8f * 1.6f, 0.3f);
}

TEST(StepCameras, AStoryPlacesCamerasOnlyOnTheViewsThatItNames) {
    const SampleTimeline car(Sku::CAR);
    const ZemoraStep& second = *car.Data->Steps.at(1);
    const ZemoraStep& third = *car.Data->Steps.at(2);
    const std::string secondView = second.MainView->PersistentId();

    StoryData path;
    path.AdvancedCameraControls.emplace();
    path.AdvancedCameraControls->CustomCameras = {{.CameraGuid = "high"}, {.CameraGuid = "low"}};
    path.AdvancedCameraControls->Steps = {
        {.StepGuid = "no step", .CustomCameraGuid = "high"},
        {.StepGuid = secondView, .CustomCameraGuid = "high", .ExtraViews = {{"side", "gone"}, {"top", "low"}}},
        // A step that a story names twice keeps the cameras of the first.
        {.StepGuid = secondView, .CustomCameraGuid = "low"},
        {.StepGuid = third.MainView->PersistentId(), .CustomCameraGuid = "gone"},
    };
    EnrichmentDataModel story;
    story.Paths = {StoryData{}, path};

    const auto collections = CameraDataPass::GetCustomCamerasCollections(&story, car.Data->Steps);
    // Only the second step gets an entry: "no step" matches no view, and the third step asks for
    // "gone", which is not among the custom cameras. The story without camera controls is passed
    // over.
    ASSERT_EQ(collections.size(), 1u);
    const CameraDataPass::CustomCameras& cameras = collections.at(&second);
    EXPECT_EQ(cameras.size(), 2u);
    EXPECT_EQ(cameras.at(secondView)->CameraGuid, "high");
    EXPECT_EQ(cameras.at("top")->CameraGuid, "low");
    EXPECT_TRUE(CameraDataPass::GetCustomCamerasCollections(nullptr, car.Data->Steps).empty());
}

/// One step without bricks or stored boxes, seen from straight ahead in a viewport of 1000 by 500.
class OneStep : public testing::Test {
protected:
    static constexpr Vector2Int VIEWPORT{1000, 500};

    OneStep() {
        // A last step is framed by its visible elements instead, so the flag is cleared here and
        // set by the tests that want it.
        _step->IsLastInCurrentTimeline() = false;
        *_view->Camera() = {.HorizontalFieldOfView = 40, .Transformation = {Vector3::Zero, Quaternion::Identity}};
        _view->CoreViewInfo->ModelTransformation = {Vector3::Zero, Quaternion::Identity};
        Boxes() = {};
    }

    CameraFittings& Boxes() const { return _view->CoreViewInfo->CameraFittings; }

    StepCameraData Compute(std::optional<float> fixedZoom = {}, const CustomCamera* camera = nullptr) const {
        return *_processor->Compute(_step, _view, VIEWPORT.x, VIEWPORT.y, false, fixedZoom, camera);
    }

    // The order of these members matters: they are initialised from top to bottom, the step is
    // looked up in the path, and the view is taken from the step.
    SketchedTimeline _path{{Sketch::Instruction("i", {Sketch::Step("s")})}};
    ZemoraStep* _step = _path["s"];
    ViewInfo* _view = _step->MainView;
    Ref<StepCameraProcessor> _processor = Make<StepCameraProcessor>(nullptr, false, Vector4(100, 50, 0, 20), true);
};

TEST_F(OneStep, AFixedZoomOnlyEverMovesTheCameraBack) {
    Boxes().Preferred = {-20, -10, 0, 20, 10, 0};
    const StepCameraData fitted = Compute();
    EXPECT_NEAR(Compute(fitted.referenceZ * 2).position.z, fitted.position.z * 2, 0.01f);
    // A zoom of -1 would put the camera nearer than the box allows, so the position stays the
    // fitted one, while referenceZ still reports the -1 that was asked for.
    EXPECT_NEAR(Compute(-1).position.z, fitted.position.z, 0.01f);
    EXPECT_EQ(Compute(-1).referenceZ, -1);
}

TEST_F(OneStep, TheLastStepFramesAllThatIsVisibleInTheModelsOwnFrame) {
    Boxes().Preferred = {0, 0, 0, 1, 1, 1};
    Boxes().VisibleElements = {0, 5, 0, 10, 15, 10};
    _view->CoreViewInfo->ModelTransformation.Position = {0, 5, 0};
    _step->IsLastInCurrentTimeline() = true;
    // The visible box has its centre at (5, 10, 5). Less the model's position (0, 5, 0) that is
    // (5, 5, 5), and then x has its sign turned.
    EXPECT_EQ(Compute().rotationPoint, Vector3(-5, 5, 5));
}

TEST_F(OneStep, AnOrthographicViewShowsTheBoxAsLargeAsInPerspective) {
    // The box has no depth. In perspective the front of a deep one would show larger than its
    // back, and the two heights could not be compared.
    Boxes().Preferred = {-20, -10, 0, 20, 10, 0};
    const Rect inPerspective = Project(Compute(), VIEWPORT);
    _view->Camera()->Orthographic = true;
    const StepCameraData data = Compute();
    EXPECT_TRUE(data.orthographic);
    EXPECT_NEAR(Project(data, VIEWPORT).height, inPerspective.height, 1);
}

TEST_F(OneStep, ViewsWithNothingToMeasureStillGetACamera) {
    _view->Camera()->Orthographic = true;
    EXPECT_EQ(Compute().orthographicSize, 20);

    Boxes().VisibleElements = {0, 0, 0, 2, 3, 4};
    _processor = Make<StepCameraProcessor>(nullptr, true, Vector4::Zero, false);
    EXPECT_EQ(Compute().visibleFitting->size, Vector3(2, 3, 4));
}

TEST_F(OneStep, AHandPlacedCameraCentresItsBoxInThePaddedArea) {
    const CustomCamera custom{.Fitting = CameraFitting{{0, 0, 5}, {8, 6, 5}}, .CameraRotation = Quaternion::Identity};
    const Vector2Int screen = QualityManager::GetBaseScreenSize();
    for (const bool isOrthographic : {false, true}) {
        _view->Camera()->Orthographic = isOrthographic;
        // Given a viewport of 0 by 0, the processor works with the base screen size, so the gaps
        // are measured on that screen.
        const auto data = _processor->Compute(_step, _view, 0, 0, false, {}, &custom);
        const Vector4 gaps = GapsOf(*data, screen);
        EXPECT_EQ(data->orthographic, isOrthographic);
        EXPECT_NEAR(gaps.x, gaps.z, 1);
        // The height is what limits this box: it fills the padded area from bottom to top, while
        // left and right only have to leave equal room.
        EXPECT_NEAR(gaps.y, 0, 1);
        EXPECT_NEAR(gaps.w, 0, 1);
    }
}

TEST_F(OneStep, AHandPlacedCameraKeepsEveryCornerOfADeepBoxInThePaddedArea) {
    // Seen from above and behind, the nearest corners are neither of the two that name the box.
    const Vector3 low{0, 0, 0};
    const Vector3 high{12, 6, 10};
    const CustomCamera custom{.Fitting = CameraFitting{low, high}, .CameraRotation = Quaternion::Euler(15, 200, 0)};
    // Which corners lie outermost on the screen depends on the rotation and the perspective, so
    // all eight are projected.
    const std::array corners = Bounds::FromMinMax(low, high).Corners();
    const Vector2Int screen = QualityManager::GetBaseScreenSize();
    for (const bool isOrthographic : {false, true}) {
        SCOPED_TRACE(isOrthographic);
        _view->Camera()->Orthographic = isOrthographic;
        const auto data = _processor->Compute(_step, _view, 0, 0, false, {}, &custom);
        const Vector4 gaps = GapsOf(*data, screen, Project(*data, screen, corners));
        EXPECT_GT(Math::Min(Math::Min(gaps.x, gaps.y), Math::Min(gaps.z, gaps.w)), -1);
        // And it comes as close as that allows.
        EXPECT_LT(Math::Min(Math::Min(gaps.x, gaps.y), Math::Min(gaps.z, gaps.w)), 1);
    }
}

// The padding that the fixture gave its processor reaches StepPadding as static state. A camera
// range adds 55 on each side, so 100, 50, 0, 20 become 155, 105, 55, 75. The ignore flag first
// drops the left and the top, which leaves those two sides with just the 55.
TEST_F(OneStep, ThePaddingGrowsAroundTheBricksAndForAClickIcon) {
    const auto padding = [this](bool ignore) {
        return Vector4(StepPadding::CalculatePadding(_step, _view, ignore, false));
    };
    EXPECT_EQ(padding(false), Vector4(100, 50, 0, 20));
    Boxes().CameraRange = {0, 0, 0, 1, 1, 1};
    EXPECT_EQ(padding(false), Vector4(155, 105, 55, 75));
    EXPECT_EQ(padding(true), Vector4(55, 105, 55, 55));
    _step->HasClickIcon() = true;
    _step->IsLastInCurrentTimeline() = true;
    // With the icon on a last step, left and bottom grow by 200, to 300 and 250, and the 55 for
    // the camera range no longer counts.
    EXPECT_EQ(padding(false), Vector4(300, 250, 0, 20));
}

TEST(StepPaddings, AViewWithoutBoxesBorrowsThoseOfTheNearestEarlierStep) {
    const SketchedTimeline path{{Sketch::Instruction("i", {Sketch::Step("a"), Sketch::Step("b"), Sketch::Step("c")})}};
    const auto boxes = [&](const char* step) -> CameraFittings& {
        return path[step]->MainView->CoreViewInfo->CameraFittings;
    };
    const auto validView = [&](const char* step) {
        return StepPadding::GetValidView(path[step], path[step]->MainView);
    };
    // With all three steps emptied, the search back from "c" ends in null instead of a view that
    // has no boxes.
    boxes("a") = boxes("b") = boxes("c") = {};
    EXPECT_EQ(validView("c"), nullptr);
    boxes("a").InBricks = {0, 0, 0, 1, 1, 1};
    EXPECT_EQ(validView("c"), path["a"]->MainView);
    EXPECT_EQ(validView("a"), path["a"]->MainView);
    boxes("b").VisibleElements = {0, 0, 0, 1, 1, 1};
    EXPECT_EQ(validView("c"), path["b"]->MainView);

    // Four different numbers show which side a flag takes away: a false first flag drops the top,
    // a true second one the left.
    StepPadding::Padding = Padding(10, 20, 30, 40);
    EXPECT_EQ(Vector4(StepPadding::GetStepAdjustedPadding(false, false)), Vector4(10, 20, 30, 0));
    EXPECT_EQ(Vector4(StepPadding::GetStepAdjustedPadding(true, true)), Vector4(0, 20, 30, 40));
    EXPECT_EQ(Vector4(StepPadding::GetStepAdjustedPadding(true, false)), Vector4(10, 20, 30, 40));
    // Sets the shared padding to zero; otherwise these numbers would stay behind for whatever
    // reads it next.
    StepPadding::Initialize();
    EXPECT_EQ(Vector4(StepPadding::GetStepAdjustedPadding(true, false)), Vector4::Zero);
}

TEST(Fitting, LaysItsCornersOutAlongTheWorldOrTheCamera) {
    // Neither point is the smallest on all axes, so the box has to sort them: its minimum is (0,
    // 0, 0) and its maximum (2, 1, 1).
    Fitting box({2, 0, 0}, {0, 1, 1});
    EXPECT_EQ(box.AbsMin(), Vector3::Zero);
    EXPECT_EQ(box.corners[4], Vector3(2, 1, 1));
    EXPECT_EQ(box.GetRotation(), Quaternion::Identity);
    // A quarter turn about y swaps the roles of x and z, so the size (2, 1, 1) reads (1, 1, 2).
    box.SetCameraRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(box.size, Vector3(1, 1, 2));
}

} // namespace

} // namespace QudaPlatform
