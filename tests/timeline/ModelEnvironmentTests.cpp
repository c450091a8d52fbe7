/*
 * Places a ground plane under a model of two stacked blocks and checks how it fades in, how it is
 * turned against the model's tilt and when bricks count as cutting through it. The fixture
 * supplies the bricks, the view and the manager, and the camera comes from its base class. The
 * first test compares pixels before, during and after the environment is shown; the others check
 * computed angles and depths.
 */
#include "engine/storage/Resources.h"
#include "support/rendering/BrickStage.h"
#include "timeline/data/ViewInfo.h"
#include "timeline/environment/ModelEnvironmentManager.h"

namespace {

using namespace QudaPlatform;
using namespace Testing;

class ModelEnvironment : public BrickStage {
protected:
    Ref<ViewInfo> View(Vector3 modelAngles = {}) const {
        return Make<CustomViewInfo>(_bricks, SceneBrickList(), SceneBrickList(), ExplodeList(),
                                    Record({}, 20, {25, 30, 0}), nullptr, CameraFittings(),
                                    MekLib::Transformation({}, Quaternion::Euler(modelAngles)));
    }

    const SceneBrickList _bricks{_shop.Block(Plastic::RED), _shop.Block(Plastic::BLUE, {0, 1, 0})};
    const Ref<ModelEnvironmentConfigurationCollection> _collection =
        Resources::Load<ModelEnvironmentConfigurationCollection>(
            ModelEnvironmentConfigurationCollection::RESOURCE_PATH);
    ModelEnvironmentManager* _manager = SceneObject::Create()->AddComponent<ModelEnvironmentManager>();
};

TEST_F(ModelEnvironment, FadesInUnderTheModelAndGivesTheCameraBack) {
    const Ref<ViewInfo> view = View();
    _mover->Position(view->CameraData);
    _main->SetBackgroundGradientOptions(RadialGradientBackgroundOptions{{Color::Red, Color::Blue}});
    // Taken with the gradient set, so the exact comparison at the end also proves that Cleanup
    // restores the background.
    const Bitmap before = Display::Capture();
    auto configuration = _collection->GetConfigurationForSku("900101");
    // Bricks and gradient are red and blue, so the green channel shows how far the ground has
    // faded in.
    configuration->GroundPlaneColor = Color::Green;

    _manager->SetEnvironment(_main, configuration, view, true);
    EXPECT_EQ(SceneObject::Find("GroundPlane(Clone)")->GetTransform()->Position(), Vector3(0, -0.5f, 0));
    // The special clear mode lasts as long as the fade: it is Material at the start and None after
    // 0.6 seconds.
    EXPECT_EQ(_main->SpecialClearMode, TRPSpecialClearMode::Material);
    EXPECT_LT(Seen({0, -0.5f, -0.6f}).g, 100);
    RunFor(0.6s);
    EXPECT_EQ(_main->SpecialClearMode, TRPSpecialClearMode::None);
    _main->SetRenderMode(TRPCameraRenderMode::Generate);
    EXPECT_GT(Seen({0, -0.5f, -0.6f}).g, 200);
    SavePicture(Display::Capture(), "environment");

    _manager->Cleanup();
    RunFrames();
    _main->SetRenderMode(TRPCameraRenderMode::Generate);
    EXPECT_EQ(CountDifferences(Display::Capture(), before), 0);
    _collection->BlacklistedSkuIds = {"900101"};
    EXPECT_FALSE(_collection->GetConfigurationForSku("900101"));
}

TEST_F(ModelEnvironment, TheGroundCountersATiltButNotARightAngle) {
    // Right angles, and angles within a small margin of a full turn such as 359.995, need no
    // correction. A tilt of 30 is met with -30, on both axes alike.
    for (const auto& [model, ground] : {std::pair{90.0f, 0.0f}, {270, 0}, {359.995f, 0}, {30, -30}, {-30, 30}}) {
        Vector2 rotation;
        ModelEnvironmentManager::GetGroundPlaneRotation({model, 0, model}, rotation.x, rotation.y);
        EXPECT_EQ(rotation, Vector2::One * ground) << model;
    }
    // The limit for a tilt lies between 0.005 and 0.02 degrees, so rounding noise is not taken for
    // one.
    for (const auto& [tilt, isTilted] : {std::pair{0.005f, false}, {0.02f, true}}) {
        _manager->SetEnvironment(_main, _collection->GetConfigurationForSku(""), View({tilt, 0, 0}));
        EXPECT_EQ(_manager->IsGroundPlaneTilted(), isTilted);
    }
}

TEST_F(ModelEnvironment, OnlyBricksWellBelowTheGroundCutIt) {
    EXPECT_FALSE(ModelEnvironmentManager::TestGroundPlaneIntersection(View({30, 0, 0})).Intersects);
    // The model's lowest point is at -0.5, so a ground at 0.4 leaves a dip of 0.9, which is still
    // tolerated.
    EXPECT_FALSE(ModelEnvironmentManager::TestGroundPlaneIntersection(*View(), {0, 0.4f, 0}, {}, 0, 0).Intersects);
    const auto cut = ModelEnvironmentManager::TestGroundPlaneIntersection(*View(), {0, 0.6f, 0}, {}, 0, 0);
    // 0.6 plus 0.5 gives 1.1, which is deep enough. The upper block sits one unit higher and dips
    // just 0.1, so the log counts one brick of two.
    EXPECT_NEAR(cut.DeepestPenetration, 1.1f, 1e-4);
    EXPECT_TRUE(_log.Has("Ground plane cuts through model: 1/2 bricks dip below the tilted plane (deepest 1.1000)"));
}

} // namespace
