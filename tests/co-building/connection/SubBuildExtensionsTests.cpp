#include <gmock/gmock.h>

#include "co-building/connection/SubBuildExtensions.h"
#include "support/timeline/SketchedTimeline.h"
#include "timeline/data/SubBuildInfo.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;
using namespace Sketch;

TEST(SubBuildLookups, FindACopyDepthFirstBelowTheRoot) {
    const SketchedTimeline cart(
        {Instruction("cart", {Step("a", {In("deck")}),
                              Step("b", {SubBuild("wheel", {Step("w1", {SubBuild("hub", {Step("h1", {In("pin")})})}),
                                                            Step("w2", {In("rim")})}),
                                         Repeat("wheel", "pin>pin2 rim>rim2")})})});
    ISubBuildInfo* root = cart.Data->FirstRootSubBuild();
    EXPECT_EQ(SubBuildExtensions::GetSubBuildById(root, root->Id(), root->MultibuildIndex()), root);
    EXPECT_EQ(SubBuildExtensions::GetSubBuildById(root, "wheel_M1", 1), cart["w1_M1"]->ParentSubBuild.Get());
    EXPECT_EQ(SubBuildExtensions::GetSubBuildById(root, "hub_M1", 0), cart["h1_M1"]->ParentSubBuild.Get());
    EXPECT_EQ(SubBuildExtensions::GetSubBuildByName(root, cart["h1_M0"]->ParentSubBuild->Name(), 0),
              cart["h1_M0"]->ParentSubBuild.Get());
    EXPECT_EQ(SubBuildExtensions::GetSubBuildById(root, "wheel_M1", 0), nullptr);
    EXPECT_EQ(SubBuildExtensions::GetSubBuildById(nullptr, "wheel_M1", 1), nullptr);
    EXPECT_EQ(TimelineDataExtensions::GetSubBuildInfo(*cart.Data, "wheel_M1"),
              cart.Data->GetSubBuildByIdFromRoot("wheel_M1"));
}

} // namespace
} // namespace QudaPlatform::CoBuilding
