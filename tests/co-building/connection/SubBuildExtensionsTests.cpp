/*
 * Checks how sub-builds are found in a timeline that holds repeated copies, and under which ids
 * the model's sub-builds count as handed over. Each case sketches a small cart, in which Repeat
 * adds a second wheel, and compares the answers with the timeline's own objects or with ids such
 * as "wheel_M1".
 */
#include <gmock/gmock.h>

#include "co-building/connection/SubBuildExtensions.h"
#include "support/timeline/SketchedTimeline.h"
#include "timeline-data/core/CoreTimelineData.h"
#include "timeline/data/SubBuildInfo.h"
#include "timeline/data/TimelineData.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;
using ::testing::ElementsAre;
using namespace Sketch;

TEST(SubBuildLookups, FindACopyDepthFirstBelowTheRoot) {
    const SketchedTimeline cart(
        {Instruction("cart", {Step("a", {In("deck")}),
                              Step("b", {SubBuild("wheel", {Step("w1", {SubBuild("hub", {Step("h1", {In("pin")})})}),
                                                            Step("w2", {In("rim")})}),
                                         Repeat("wheel", "pin>pin2 rim>rim2")})})});
    ISubBuildInfo* root = cart.Data->FirstRootSubBuild();
    EXPECT_EQ(SubBuildExtensions::GetSubBuildById(root, root->Id(), root->MultibuildIndex()), root);
    // The index asked for is the sub-build's own, not that of the copy around it: the second wheel
    // answers to 1, while the hub nested inside it, which is not itself repeated, answers to 0.
    EXPECT_EQ(SubBuildExtensions::GetSubBuildById(root, "wheel_M1", 1), cart["w1_M1"]->ParentSubBuild.Get());
    EXPECT_EQ(SubBuildExtensions::GetSubBuildById(root, "hub_M1", 0), cart["h1_M1"]->ParentSubBuild.Get());
    EXPECT_EQ(SubBuildExtensions::GetSubBuildByName(root, cart["h1_M0"]->ParentSubBuild->Name(), 0),
              cart["h1_M0"]->ParentSubBuild.Get());
    // The id exists but the index is wrong, and both must match. A null root also gives null
    // instead of failing.
    EXPECT_EQ(SubBuildExtensions::GetSubBuildById(root, "wheel_M1", 0), nullptr);
    EXPECT_EQ(SubBuildExtensions::GetSubBuildById(nullptr, "wheel_M1", 1), nullptr);
    EXPECT_EQ(TimelineDataExtensions::GetSubBuildInfo(*cart.Data, "wheel_M1"),
              cart.Data->GetSubBuildByIdFromRoot("wheel_M1"));
}

// The server names a sub-build that the file gives no id by its name: a hand-over of it is the model's all the same.
TEST(SubBuildLookups, TheModelsHandedOverSubBuildsGoByEachCopysIdOrByTheNameOfOneWithout) {
    const SketchedTimeline cart({Instruction(
        "cart", {Step("a", {SubBuild("door", {Step("d1", {In("panel")})})}),
                 Step("b", {SubBuild("wheel", {Step("w1", {In("rim")})}), Repeat("wheel", "rim>rim2")})})});
    CoreTimelineData& core = *cart.Data->CoreTimelineData;
    // As a file of an older version leaves a sub-build that has no uuid.
    for (CoreSubBuildInfo* subBuild : core.GetAllSubBuilds(true))
        if (subBuild->Id == "door") subBuild->Id.clear();
    // The order counts: the root first, then the sub-builds in step order, with one entry for each
    // copy of the wheel.
    EXPECT_THAT(TimelineDataExtensions::HandedOverSubBuildIds(core),
                ElementsAre(cart.Data->FirstRootSubBuild()->Id(), "door", "wheel_M0", "wheel_M1"));
}

} // namespace
} // namespace QudaPlatform::CoBuilding
