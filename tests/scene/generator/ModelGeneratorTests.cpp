/*
 * Places orders with the model generator against a test server and checks the scene objects it
 * builds, how models share a downloaded bundle, and which code reports each kind of failure. The
 * fixture serves the configuration and one brick bundle before it creates the service; Order then
 * waits for the service and turns its callback into a return value. The last test needs no server:
 * it runs two pose loggers for a frame and reads what they logged.
 */
#include <gmock/gmock.h>

#include "content/assets/AssetCache.h"
#include "content/assets/BrickGeometryAsset.h"
#include "engine/storage/Settings.h"
#include "scene/CompoundEntityInstance.h"
#include "scene/ScenePart.h"
#include "scene/connectivity/Colliders.h"
#include "scene/generator/AuthoringTools.h"
#include "scene/generator/ModelGenerator.h"
#include "support/content/BundleService.h"
#include "support/content/VerboseLog.h"
#include "support/engine/Frames.h"
#include "support/scene/Primitives.h"
#include "support/timeline-data/Sketch.h"

namespace QudaPlatform {

namespace {

using namespace Testing;
using enum ModelErrorLoadCode;

struct ModelGeneratorTest : testing::Test, BundleService {
    ModelGeneratorTest() {
        Settings::Set("origins.live", Server.Url());
        // The configuration names this same server as the production service, so the brick
        // requests come back here and can be counted or made to fail.
        Server.Serve("/go/313/2/android",
                     {R"({"configuration": {"qudaservices": [{"environment": "production", "url": ")" + Server.Url() +
                      R"("}]}})"});
        ServeBundle("/bricks/1000", {{PartModel("1000")}});
        Service = ModelGeneratorService::CreateInstance({}, Ready.Completer());
    }

    ModelGenerator::BuiltModel Order(ModelGeneratorService::ModelOrder order) {
        // An order placed before the service is ready is turned away, so each order waits for it
        // first.
        EXPECT_TRUE(Await(Ready.GetTask()));
        const TaskCompletionSource<ModelGenerator::BuiltModel> result;
        // Replaces any finished callback the caller has set. The lambda holds a copy of the
        // completion source, and copies share one state, so a result set there completes the task
        // awaited below.
        order.FinishedModelCallback = [result](SceneObject* root, ModelErrorLoadCode code) {
            result.TrySetResult(ModelGenerator::BuiltModel{root, code});
        };
        Service->PlaceModelOrder(order);
        return Await(result.GetTask());
    }

    const std::string File = Sketch::Write({Sketch::Brick("a"), Sketch::Sticker("s", "a"), Sketch::Brick("b"),
                                            Sketch::Instruction("i", {Sketch::Step("1", {Sketch::In("a s b")})})});
    VerboseLog Log;
    TaskCompletionSource<bool> Ready;
    Handle<ModelGeneratorService> Service;
};

TEST_F(ModelGeneratorTest, BuildsModelsThatShareABundleUntilTheLastIsDestroyed) {
    // Goes to the service directly, since Order would first wait until it is ready.
    Service->PlaceModelOrder({.Zemora = File});
    EXPECT_TRUE(Log.Has("ModelGenerator not initialized!"));

    Server.Serve("/model", {File});
    const auto fromText = Order({.Zemora = File});
    const auto fetched = Order({.Url = Server.Url("/model"), .Method = LoadMethod::WEB});
    ASSERT_EQ(fromText.ErrorCode, None);
    ASSERT_EQ(fetched.ErrorCode, None);
    const auto names =
        Map(fromText.Root->GetTransform()->Children(), [](const Transform* brick) { return brick->ObjectName(); });
    EXPECT_THAT(names, testing::ElementsAre("1000-0", "1000-1"));
    // One draft is missing in each of the two orders. That is only logged: both models are built
    // and report no error.
    EXPECT_EQ(Log.CountOf("Could not locate brick draft"), 2);
    EXPECT_EQ(CountOf("/bricks/1000"), 1);

    // The pointer is taken while a model still exists and is read after both are gone. The bundle
    // stays complete while one model uses it and drops back to its initial state with the last.
    const auto* bundle = fetched.Root->GetComponent<CompoundEntityInstance>()->Draft->GetBundleAssetWithID("1000");
    TavoDestroy(fromText.Root);
    EXPECT_TRUE(bundle->IsComplete());
    TavoDestroy(fetched.Root);
    EXPECT_TRUE(bundle->IsInit());
}

TEST_F(ModelGeneratorTest, GivesPartsTheVolumesOfTheirPrimitiveDescriptionWhenAsked) {
    // Takes the place of the fixture's bundle before any order has fetched it. The text carries
    // the same name as the part, 1000.
    ServeBundle("/bricks/1000",
                {.Objects = {PartModel("1000")}, .Texts = {{"1000", std::string(Primitives::BRICK_2X2)}}});
    const auto built = Order({.BuildCollisionVolumes = true, .Zemora = File});
    ASSERT_EQ(built.ErrorCode, None);
    const auto parts = built.Root->GetComponentsInChildren<ScenePart>();
    ASSERT_EQ(parts.size(), 2u);
    for (const ScenePart* part : parts) {
        const Colliders* colliders = part->Colliders;
        ASSERT_TRUE(colliders);
        EXPECT_EQ(colliders->Part.Get(), part);
        ASSERT_EQ(colliders->AllColliders.size(), 1u);
        EXPECT_TRUE(colliders->AllColliders[0]->GetTransform()->IsChildOf(part->StandardGeometry->GetTransform()));
    }
    // The same bundle without the flag gives no colliders, so the description alone doesn't create
    // them.
    EXPECT_FALSE(Order({.Zemora = File}).Root->GetComponentInChildren<ScenePart>()->Colliders);
}

TEST_F(ModelGeneratorTest, SaysWhyAModelWasNotBuilt) {
    // Only the brick download is broken here. The first two orders fail earlier, one because
    // nothing is served at its address and the other because its text can't be read.
    Server.Serve("/api/v1/bricks/1000", {.Status = 500});
    EXPECT_EQ(Order({.Url = Server.Url("/missing"), .Method = LoadMethod::WEB}).ErrorCode, MissingModelRecipe);
    EXPECT_EQ(Order({.Zemora = "not a model"}).ErrorCode, Unknown);
    EXPECT_EQ(Order({.Zemora = File}).ErrorCode, BadBrickDownload);
    // Cancels once the draft is finished but before the model is. The brick download would still
    // fail, yet the order reports the cancellation.
    EXPECT_EQ(Order({.FinishedDraftCallback = [this] { Service->CancelModelOrders(); }, .Zemora = File}).ErrorCode,
              Cancelled);
}

TEST(TransformationLoggers, MirrorThePoseInX) {
    const VerboseLog log;
    SceneObject* object = SceneObject::Create();
    object->GetTransform()->SetPosition({1, 2, 3});
    object->AddComponent<VexelToZEMORA>();
    // Nine rotation numbers come first, then the position. The x of -1 is mirrored to 1, giving
    // (1, 2, 3), and the other logger turns the object's x of 1 into -1.
    object->AddComponent<ZEMORAToVexel>()->Damatrix = "1,0,0,0,1,0,0,0,1,-1,2,3";
    RunFrames();
    EXPECT_TRUE(log.Has("1, -1, 2, 3"));
    EXPECT_TRUE(log.Has("(1.000000, 2.000000, 3.000000)"));
}

} // namespace

} // namespace QudaPlatform
