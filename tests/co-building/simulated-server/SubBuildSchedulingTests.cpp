/*
 * Checks how the sub-builds of an instruction are listed, which of them is dealt next and which
 * bags a step needs. A sketched wagon feeds the three tests: each reads it, turns it into a list
 * of sub-build records with CreateAllSubBuilds and asks the scheduling functions about entries of
 * that list. The entries are pointers, looked up by id, so the order result is kept in scope while
 * they are used.
 */
#include <gtest/gtest.h>

#include "co-building/simulated-server/SubBuildScheduling.h"
#include "support/timeline-data/Sketch.h"
#include "support/timeline-data/TimelineTexts.h"
#include "timeline-data/core/CoreTimelineData.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Sketch;
using namespace SubBuildScheduling;

/// A wagon whose second step mounts a wheel built three times and a cab with a seat inside; a second instruction
/// and a graph over both.
Pieces Wagon(bool withGraph = true) {
    // The copies draw on different bags: w and hub lie in bag 1, x and hub2 in bag 2, y and hub3
    // in bag 3. A Repeat maps the first wheel's parts to its own, so w>x puts x where w was.
    Pieces pieces{
        Instruction("wagon", {Step("r1", {In("deck")}),
                              Step("r2", {SubBuild("wheel", {Step("w1", {In("w")}), Step("w2", {In("hub")})}),
                                          Repeat("wheel", "w>x hub>hub2"), Repeat("wheel", "w>y hub>hub3"),
                                          SubBuild("cab", {Step("c1", {SubBuild("seat", {Step("t1", {In("cushion")})}),
                                                                       In("roof")})})})}),
        Instruction("flag", {Step("f1", {In("pole")})}), Bag("deck w hub cushion"), Bag("x hub2 roof"),
        Bag("y hub3 pole")};
    if (withGraph) pieces.push_back(Graph({Nodes("wagon flag"), Edges("wagon>flag")}));
    return pieces;
}

SubBuildList Without(SubBuildList list, std::string_view id) {
    std::erase_if(list, [&](const CoreSubBuildInfo* subBuild) { return subBuild->Id == id; });
    return list;
}

CoreSubBuildInfo* Find(const SubBuildList& list, std::string_view id) {
    const auto found = std::ranges::find(list, id, &CoreSubBuildInfo::Id);
    // An id that isn't listed gives null. The case table uses this to turn an empty id into no
    // current sub-build; callers that dereference the result need an id that exists.
    return found == list.end() ? nullptr : *found;
}

TEST(SubBuildScheduling, ListsNestedSubBuildsInPreOrderAndTheRootOnlyWithAGraphAndTwoSteps) {
    const auto order = CreateAllSubBuilds(Read(Wagon()));
    // The flag's root has one step, so only the wagon's root is dealt as a sub-build of its own.
    EXPECT_EQ(Ids(order.SubBuilds), "wheel_M0 wheel_M1 wheel_M2 cab seat wagon");
    const auto withoutGraph = CreateAllSubBuilds(Read(Wagon(false)));
    EXPECT_EQ(Ids(withoutGraph.SubBuilds), "wheel_M0 wheel_M1 wheel_M2 cab seat");

    EXPECT_TRUE(IsSameMultiBuild(*order.SubBuilds[0], *order.SubBuilds[2]));
    EXPECT_FALSE(IsSameMultiBuild(*order.SubBuilds[0], *order.SubBuilds[3]));
    // With wheel_M0 dropped it counts as finished, and asking with it still finds the two other
    // copies in list order.
    EXPECT_EQ(Ids(UnfinishedCopies(Without(order.SubBuilds, "wheel_M0"), *order.SubBuilds[0])), "wheel_M1 wheel_M2");
}

TEST(SubBuildScheduling, ChoosesTheLastUnfinishedOrTheLastThatWaitsForNothing) {
    const auto order = CreateAllSubBuilds(Read(Wagon()));
    const auto& all = order.SubBuilds;
    const struct {
        SubBuildList Unfinished;
        const char* Current;
        // When set, what waits for nested builds is passed over: wagon waits for the wheels and
        // cab, and cab for seat, so seat is chosen. With seat current the choice is wheel_M2, the
        // last free entry left, not the lowest copy. With seat finished, cab becomes free.
        bool UnblockedFirst;
        const char* Expected;
    } cases[] = {
        {all, "", false, "wagon"},
        {all, "wagon", false, "seat"},
        {all, "", true, "seat"},
        {all, "seat", true, "wheel_M2"},
        {Without(all, "seat"), "", true, "cab"},
        // A multi-build is dealt from its lowest unfinished copy, and never the current one again.
        {Without(Without(Without(all, "wagon"), "cab"), "seat"), "", false, "wheel_M0"},
        {Without(Without(Without(all, "wagon"), "cab"), "seat"), "wheel_M0", false, "wheel_M1"},
        {{Find(all, "wheel_M2")}, "wheel_M2", false, "-"},
        {{}, "", false, "-"},
    };
    for (const auto& c : cases) {
        auto* chosen = GetUnblockedSubBuild(c.Unfinished, Find(all, c.Current), c.UnblockedFirst);
        EXPECT_EQ(chosen ? chosen->Id : "-", c.Expected) << c.Current << " " << c.UnblockedFirst;
    }
}

TEST(SubBuildScheduling, FindsTheBagsOfAStepAndOfEachCopyButNotOfBigOrAssemblySteps) {
    const auto experience = Read(Wagon());
    const auto order = CreateAllSubBuilds(experience);
    const auto bags = [&](std::string_view subBuild, std::size_t step) {
        const auto numbers = FindBagsForStep(*experience, *Find(order.SubBuilds, subBuild)->Steps[step]);
        std::string text;
        for (const int number : numbers) text += std::to_string(number);
        return text;
    };
    EXPECT_EQ(bags("wheel_M0", 0), "1");
    EXPECT_EQ(bags("wheel_M1", 1), "2");
    EXPECT_EQ(bags("wheel_M2", 0), "3");
    // The step also mounts the seat, whose cushion is in bag 1, yet only its own part, roof,
    // counts.
    EXPECT_EQ(bags("cab", 0), "2");
    EXPECT_EQ(bags("wagon", 0), "1");
    EXPECT_EQ(FindParentMultiBuild(*Find(order.SubBuilds, "wheel_M1")->Steps[0]), Find(order.SubBuilds, "wheel_M1"));
    EXPECT_EQ(FindParentMultiBuild(*Find(order.SubBuilds, "cab")->Steps[0]), nullptr);

    const auto big =
        Read({Instruction("big", {Step("b1", {In("a b c d e f g h i j k")}), Step("b2", {In("l")})}), Bag("a l")});
    const auto bigOrder = CreateAllSubBuilds(big);
    ASSERT_TRUE(bigOrder.SubBuilds.empty());
    // With neither a graph nor a nested build the list is empty, so the root's record is made by
    // hand to get steps to ask about.
    auto* root = bigOrder.Records->New<CoreSubBuildInfo>(*bigOrder.Records, nullptr,
                                                         big->BuildingInstructions[0]->RootSubBuild, 0);
    // Step b1 takes eleven parts and gets no bags, though its part a lies in bag 1.
    EXPECT_TRUE(FindBagsForStep(*big, *root->Steps[0]).empty());
    EXPECT_EQ(FindBagsForStep(*big, *root->Steps[1]), std::vector{1});
    root->Steps[1]->IsAssemblyStep = true;
    EXPECT_TRUE(FindBagsForStep(*big, *root->Steps[1]).empty());
}

} // namespace
} // namespace QudaPlatform::CoBuilding
