/*
 * Checks the queries that work straight on the building experience, without a timeline: keys of
 * bricks, ids of copies, walks through sub-builds, and the matching of bricks to bags. Models are
 * sketched and Read, and RootOf gives the root sub-build most queries start from. Some tests then
 * alter the model in place, to reach states such as missing ids or equal bag numbers, and ask
 * again. The last one also limits the processor time of a query on a large input.
 */
#include <deque>

#include <gtest/gtest.h>

#include "engine/core/Exception.h"
#include "support/engine/Processes.h"
#include "support/timeline-data/Sketch.h"
#include "support/timeline-data/TimelineTexts.h"
#include "timeline-data/queries/BrickExtensions.h"
#include "timeline-data/queries/StepExtensions.h"
#include "timeline-data/queries/SubBuildExtensions.h"

namespace QudaPlatform {
namespace {

using namespace Sketch;

// The pointer doesn't keep the model alive, so the experience has to outlive it.
MekLib::SubBuild* RootOf(const std::shared_ptr<MekLib::BuildingExperience>& experience) {
    return experience->BuildingInstructions[0]->RootSubBuild;
}

TEST(BrickQueries, BuildTheKeysOfPlainDecoratedStickerAndPartlessBricks) {
    const auto secondPart = Element(
        "Part", {Attribute("uuid", "hinge"), Attribute("designID", "7;A"), Attribute("materials", "26:MattePlastic")});
    const auto experience =
        Read({Brick("fancy", {Attribute("decorationBriefId", "77;A"), secondPart},
                    {Attribute("variantID", "12;A"), Attribute("decoration", "D1;2:top")}),
              Sticker("sticker", "plain"), Element("Brick", {Attribute("uuid", "bare"), Attribute("designID", "5;A")}),
              Instruction("i", {Step("s", {In("plain fancy sticker bare twin")})})});
    const auto bricks = GetBricks(RootOf(experience));
    const auto keys = [&](int index) {
        const auto& brick = *bricks[index];
        return ResourceTag(brick) + " " + UniqueEOPTag(brick) + " " + GetColorIdentifier(brick);
    };

    EXPECT_EQ(keys(0), "1000 1000_4:ShinyPlastic _4:ShinyPlastic");
    // The resource key is design 1000 followed by variant 12 and decoration brief 77 run together,
    // each cut at its semicolon. The EOP key strings together the materials of both parts and the
    // decoration, where "D1;2:top" shrinks to D1:top; the colour key is the same without the
    // design.
    EXPECT_EQ(keys(1), "1000_1277 1000_4:ShinyPlastic_26:MattePlastic_D1:top _4:ShinyPlastic_26:MattePlastic_D1:top");
    EXPECT_EQ(keys(2), "sticker 1000_900_900_1 _sticker");
    // Without parts the key falls back on the brick's own design, and the colour is empty.
    EXPECT_EQ(keys(3), "5 5 ");
    EXPECT_FALSE(IsFlexBrick(*bricks[3]) || IsVariantBrick(*bricks[3]));
    EXPECT_EQ(GetStickerDecorationDescription(*bricks[3]), MekLib::DecorationDescription{});
    // A part with a variant is known by it; the hinge has none and goes by its design, 7.
    EXPECT_EQ(GetBrickPartInstanceID(*bricks[1], *bricks[1]->Parts[0]), "12");
    EXPECT_EQ(GetBrickPartInstanceID(*bricks[1], *bricks[1]->Parts[1]), "7");
    // twin is drawn like plain, so the first of the two stands for both.
    EXPECT_EQ(Ids(GetUniques(bricks)), "plain fancy sticker bare");
}

TEST(StepQueries, TellTheIdOfOneCopyFromAPlainId) {
    // The id must end in _M and digits. Nothing has to come before that, and digits of other
    // scripts count.
    for (const auto* id : {"Step_M2", "a_M1_M15", "_M0", "a_M٣"}) EXPECT_TRUE(IsUniqueFormat(id)) << id;
    // Only the last group decides: a_M1_Mb fails despite the valid _M1 inside it.
    for (const auto* id : {"Step_M", "Step_Mx", "a_M1_Mb", "Step", ""}) EXPECT_FALSE(IsUniqueFormat(id)) << id;
}

TEST(SubBuildQueries, WalkTheTreeAndListVariantsForEveryVisitedStep) {
    const auto variant = [](const std::string& id) {
        return Explode("e" + id, "b",
                       {Element("PartVariant", {Attribute("partRef", "b.part"), Attribute("variantID", id + ";A")})});
    };
    const auto experience = Read({Instruction(
        "i", {Step("s1", {In("a"), variant("1"), Repeat("m", "b>c"),
                          SubBuild("m", {Step("m1", {In("b"), ExtraView("x", {Explode("outer", "b", {variant("2")})})}),
                                         StartImage("start", {variant("3")})})}),
              Step("s2", {In("d")})})});
    auto* root = RootOf(experience);
    const auto* mounted = GetTopLevelSubBuild(root, "m");

    // Nested steps come before the step that holds them. Bricks go the other way: a of s1 first,
    // then b of its sub-build and c of the copy, although the repeat is declared ahead of its
    // master.
    EXPECT_EQ(Ids(GetSubBuildSteps(root)), "m1 s1 s2");
    EXPECT_EQ(Ids(GetBricks(root)), "a b c d");
    EXPECT_EQ(GetDepth(*mounted->Steps[0]), 1);
    // Repeats are kept: 3, from the start image, is listed twice. The 1 comes from s1, so the walk
    // also takes in the step that mounts the sub-build.
    EXPECT_EQ(Map(GetVariantsInSteps(mounted), &MekLib::Identifier::Id), (std::vector<std::int64_t>{3, 2, 1, 3}));
    // The outer explosion and the one inside it both name b, yet its part is listed once.
    EXPECT_EQ(Ids(GetExplodedPartsList(mounted->Steps[0]->ExtraViews[0]->View->Explosions)), "b.part");
}

TEST(SubBuildQueries, SearchBelowUnnamedSubBuildsAndFindNothingInAnEmptyRoot) {
    const auto experience = Read(
        {Instruction("i",
                     {Step("s", {Element("SubBuild", {Attribute("uuid", "unnamed"), Step("u", {SubBuild("deep", {})})}),
                                 SubBuild("path", {})})}),
         Instruction("empty", {})});
    auto* root = RootOf(experience);

    // The sub-build in between has no name, and that must not stop the search from going below it.
    EXPECT_EQ(GetSubBuildByName(root, "deep")->PersistentId, "deep");
    // The root isn't found by name, and an empty name matches nothing, not even the unnamed
    // sub-build.
    EXPECT_EQ(GetSubBuildByName(root, "root"), nullptr);
    EXPECT_EQ(GetSubBuildByName(root, ""), nullptr);
    EXPECT_EQ(GetPathIndex(root, "path"), 1);
    EXPECT_EQ(GetPathIndex(root, ""), -1);
    root->PersistentId.reset();
    // The root answers to "root" even when it has no id of its own.
    EXPECT_EQ(GetSubBuildById(root, "root"), root);

    const auto* empty = experience->BuildingInstructions[1]->RootSubBuild;
    EXPECT_EQ(GetPathIndex(empty, "path"), -1);
    EXPECT_EQ(GetTopLevelSubBuild(empty, "path"), nullptr);
}

TEST(BagQueries, GiveABrickTheFirstBagThatHoldsIt) {
    const auto experience =
        Read({Instruction("i", {Step("s", {In("c a unpacked c b")})}), Bag("a"), Bag("b a"), Bag("c")});
    const auto bricks = GetBricks(RootOf(experience));
    const auto mapping = GetBrickBagMapping(*experience, bricks);

    // Bags follow the first use of their bricks: c from bag 3, a from bag 1, b from bag 2.
    EXPECT_EQ(Map(GetBagsForSubBuild(*experience, RootOf(experience)), &MekLib::Bag::Number),
              (std::vector{3u, 1u, 2u}));
    // Five bricks go in, but c comes twice. a is in two bags and gets the first; unpacked has an
    // entry with a null bag, so callers must check the value, not just the key.
    EXPECT_EQ(mapping.size(), 4u);
    EXPECT_EQ(mapping.at(bricks[1]), GetBagById(*experience, 1));
    EXPECT_EQ(mapping.at(bricks[2]), nullptr);
    EXPECT_THROW(GetBricksForBag(*experience, 4), KeyNotFoundException);
}

TEST(BagQueries, AttributeLooseBricksToTheBagBeingBuiltFrom) {
    const auto experience =
        Read({Instruction("i", {Override("l3"), Step("s1", {In("l1")}), Step("s2", {In("l2 a")}),
                                Step("s3", {SubBuild("m", {Step("m1", {In("l3")})}), Repeat("m", "l3>l4")}),
                                Step("s4", {In("a b l5 l2")}), Step("s5", {In("c l6")})}),
              Bag("a"), Bag("b a"), Bag("c"), LooseBag("l1 l2 l3 l4 l5 l6")});
    // Works the mapping out afresh on each call, because the model is changed between the two
    // checks.
    const auto loose = [&] {
        return Map(GetLooseBrickBagMapping(*experience, RootOf(experience)),
                   [](const auto& entry) { return Ids(entry.second); });
    };
    // A loose brick goes to the bag opened last at the time of its step. l1 is used before any bag
    // is opened and is left out. l2 is used with a and keeps bag 1 when s4 takes it again; there b
    // opens bag 2, which gets l5.
    EXPECT_EQ(loose(), (std::vector<std::string>{"l2 l3 l4", "l5", "l6"}));

    // Old files can have bags of one number, and bricks without ids.
    experience->Bags.Numbered[2].Number = 2;
    for (const auto& bag : experience->Bags.Numbered) bag.Bricks[0]->PersistentId.reset();
    // Bags 2 and 3 now share a number and so one entry, which collects l5 and l6. The packed
    // bricks are still recognised without their ids.
    EXPECT_EQ(loose(), (std::vector<std::string>{"l2 l3 l4", "l5 l6"}));
}

// A box of many spare bricks alike, all used in one step, gives them out in their order at a few steps a brick: each
// one taken moved every later one of its kind up a place, so that 300,000 of them took 8.3 s of the processor under the
// sanitizers, where they now take 0.6 s.
TEST(BagQueries, GiveOutManyLooseBricksOfOneKindInTheirOrderAtAFewStepsABrick) {
    constexpr std::size_t SPARES = 300'000;
    const auto experience = Read({Instruction("i", {Step("s1", {In("a l1")})}), Bag("a"), LooseBag("l1")});
    // The deque gets its full size at once, so the addresses handed out below stay valid.
    std::deque<MekLib::Brick> spares(SPARES);
    MekLib::Step& step = *RootOf(experience)->ChronologicalSteps[0];
    auto& loose = experience->Bags.Loose.Bricks;
    // With the same id as the spares, the first loose brick becomes one of their kind, making
    // 300,001 alike.
    loose.front()->PersistentId = "spare";
    for (MekLib::Brick& spare : spares) {
        spare.PersistentId = "spare";
        loose.push_back(&spare);
        step.InBricks.push_back({.Brick = &spare});
    }

    // Time of this thread's own work is measured, so other load on the machine hardly matters. The
    // limit of 3 s leaves room above the expected time and still catches a cost that grows with
    // the square of the bricks.
    const double before = Testing::ThreadProcessorSeconds();
    const auto mapping = GetLooseBrickBagMapping(*experience, RootOf(experience));
    const double seconds = Testing::ThreadProcessorSeconds() - before;

    // The step's own loose brick takes the first of the kind, and the rest follow one for one.
    EXPECT_EQ(mapping.at(1), loose);
    EXPECT_LT(seconds, 3.0) << "seconds of the processor for " << SPARES << " loose bricks of one kind";
}

} // namespace
} // namespace QudaPlatform
