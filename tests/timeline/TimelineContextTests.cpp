#include <gtest/gtest.h>

#include "content/loading/SubBuildLoader.h"
#include "engine/scene/SceneObject.h"
#include "rendering/cameras/StepCameraData.h"
#include "scene/SceneBrick.h"
#include "support/engine/Frames.h"
#include "support/timeline/SampleTimeline.h"
#include "timeline/TimelineFactory.h"

namespace QudaPlatform {

namespace {

using namespace Testing;

TEST(TimelineContext, HasOneHiddenSceneBrickForEachBrickUnderTheRoot) {
    const SampleTimeline car(Sku::CAR);
    const SceneObject* root = SceneObject::Find("QudaSceneBricksRoot");
    ASSERT_EQ(root, car.Data->BricksRoot.Get());
    ASSERT_EQ(car.Data->SceneBricksList.size(), car.Info->SubBuildAssetsAccessor->SubBuildDraft->BricksMap.size());

    int counter = 0;
    for (const SceneBrick* brick : car.Data->SceneBricksList) {
        EXPECT_EQ(brick->ObjectName(), brick->Id() + "-" + std::to_string(counter++));
        EXPECT_EQ(brick->GetTransform()->Parent(), root->GetTransform());
        EXPECT_TRUE(brick->IsHidden());
        EXPECT_EQ(brick->IsLooseBrick, !brick->Bag && !car.Data->Bags().empty());
    }
}

} // namespace

} // namespace QudaPlatform
