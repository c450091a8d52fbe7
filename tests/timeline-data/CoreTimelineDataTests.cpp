/*
 * Checks how a sketched model becomes a CoreTimelineData: a flat list of steps in which
 * multi-builds are spread into copies, with bricks, bags, views, flags and misc data attached. A
 * test describes a small model with the Sketch helpers, mostly turns it into a building experience
 * with Read, hands that to BuildTimelineData and compares the result as text. PerStep, Ids and
 * State produce those texts, so one string pins content and order together. Unless a test passes
 * the sub-builds it wants, the timeline covers the file's first instruction.
 */
#include <gtest/gtest.h>

#include "instructions/BuildingExperienceFactory.h"
#include "support/timeline-data/Sketch.h"
#include "support/timeline-data/TimelineTexts.h"
#include "timeline-data/queries/StepExtensions.h"
#include "timeline-data/queries/SubBuildExtensions.h"
#include "timeline-data/side-data/MiscData.h"

namespace QudaPlatform {
namespace {

using namespace Sketch;

/// Two axles with two wheels each; the second axle's bricks are in the second bag.
Pieces Wagon() {
    // One wheel becomes four: the inner repeat turns w into x, and the axle's repeat then maps
    // rod, w and x to rod2, y and z. The second axle's first wheel thus takes y from bag 2 and its
    // second wheel takes z, alone in bag 3. Tests below rely on these bricks, on the order of the
    // bags and on step indexes, so a change here shifts several expected texts.
    return {Instruction("wagon", {Step("r1", {In("deck")}),
                                  Step("r2", {SubBuild("axle", {Step("a1", {In("rod")}),
                                                                Step("a2", {SubBuild("wheel", {Step("w1", {In("w")})}),
                                                                            Repeat("wheel", "w>x")})}),
                                              Repeat("axle", "rod>rod2 w>y x>z")}),
                                  Step("r3", {In("seat flag horn")})}),
            Bag("deck rod w x flag"), Bag("rod2 y seat horn"), Bag("z")};
}

/// One text for each step, joined by bars.
template <class Describe>
std::string PerStep(const CoreTimelineData& data, Describe describe) {
    std::string text;
    // The first step is recognised by its pointer, not by the text still being empty, so a first
    // step with nothing to say keeps its place: n steps give n - 1 bars, and "|rod" is an empty
    // step followed by one with rod.
    for (const auto* step : data.Steps) text += (step == data.Steps.front() ? "" : "|") + describe(*step);
    return text;
}

std::string ActualBricks(const CoreBiStep& step) { return Ids(step.ActualBricksInMultiBuilds); }
std::string ActiveBricks(const CoreBiStep& step) { return Ids(step.MainView->ActiveBricks); }

// Numbers run together without a separator, so "21" is bag 2 and then bag 1. This is unambiguous
// only while a file has fewer than ten bags.
std::string BagNumbers(const CoreBiStep& step) {
    std::string text;
    for (const int number : step.Bags) text += std::to_string(number);
    return text;
}

// The order is active, inactive, ghostable. An empty list keeps its slashes, so "a b c d /  / "
// has active bricks only.
std::string State(const CoreViewInfo* view) {
    return Ids(view->ActiveBricks) + " / " + Ids(view->InactiveBricks) + " / " + Ids(view->GhostableBricks);
}

TEST(CoreTimelineData, ListsEveryCopyOfNestedMultiBuildsWithItsOwnBricksAndBags) {
    const auto data = BuildTimelineData(Read(Wagon()));

    // Steps of a sub-build come before the step that mounts it: both axles precede r2, and each a2
    // follows its own two wheels. Copy numbers read from the outside in, so w1_M1_M0 is the first
    // wheel of the second axle.
    EXPECT_EQ(Ids(data->Steps), "r1 a1_M0 w1_M0_M0 w1_M0_M1 a2_M0 a1_M1 w1_M1_M0 w1_M1_M1 a2_M1 r2 r3");
    EXPECT_EQ(Ids(data->GetAllSubBuilds(true)),
              "wagon axle_M0 wheel_M0_M0 wheel_M0_M1 axle_M1 wheel_M1_M0 wheel_M1_M1");
    // r1 and r3 bring in bricks but lie outside any multi-build, so their entries are empty. Those
    // of a2 are empty because it only mounts wheels.
    EXPECT_EQ(PerStep(*data, ActualBricks), "|rod|w|x||rod2|y|z|||");
    // A step's bags come from the bricks it adds itself, which leaves r2 without one although its
    // axles use three. In r3 seat is in bag 2, flag in bag 1 and horn in bag 2 again: bags are
    // listed once each in order of first use, giving 21.
    EXPECT_EQ(PerStep(*data, BagNumbers), "1|1|1|1||2|2|3|||21");

    // Index 7 is w1_M1_M1. Its sub-build goes by the copy id wheel_M1_M1 in the list above, while
    // ZemoraId keeps the id from the file. RootSubBuildName climbs past the axle to r2, the step
    // in the root that holds it all; asked of the root itself, it gives r1.
    const auto* lastWheel = data->Steps[7];
    EXPECT_EQ(lastWheel->ParentMultiBuilds.front()->Master, lastWheel->ParentSubBuild);
    EXPECT_EQ(lastWheel->ParentSubBuild->ZemoraId, "wheel");
    EXPECT_EQ(lastWheel->ParentSubBuild->RootSubBuildName(), "r2");
    EXPECT_EQ(data->RootSubBuilds[0]->RootSubBuildName(), "r1");
    EXPECT_EQ(ActiveBricks(*data->Steps[9]), "deck rod w x rod2 y z");

    const auto withoutBags = BuildTimelineData(Read(Wagon()), {.DisableBags = true});
    EXPECT_TRUE(withoutBags->Bags.empty());
    EXPECT_EQ(PerStep(*withoutBags, BagNumbers), "||||||||||");
}

TEST(CoreTimelineData, TakesEachCopyFromItsOwnMasterWhereverItIsDeclared) {
    // The repeats stand in the opposite order to their sub-builds, and one for the leg is only in
    // s2. Copies still line up behind their own master, so leg3 comes before s1, and the two empty
    // entries at the end are s1 and s2.
    const auto data = BuildTimelineData(Read({Instruction(
        "i", {Step("s1", {SubBuild("arm", {Step("a", {In("arm1")})}), SubBuild("leg", {Step("l", {In("leg1")})}),
                          Repeat("leg", "leg1>leg2"), Repeat("arm", "arm1>arm2")}),
              Step("s2", {Repeat("leg", "leg1>leg3")})})}));

    EXPECT_EQ(PerStep(*data, ActualBricks), "arm1|arm2|leg1|leg2|leg3||");
}

TEST(CoreTimelineData, SurvivesLoopingBrickMapsMissingBricksAndEmptyRoots) {
    // A brick map is applied once for the copy and not followed further: a becomes b and stays b,
    // instead of going round the loop.
    const auto looping = BuildTimelineData(
        Read({Instruction("i", {Step("s", {SubBuild("m", {Step("m1", {In("a")})}), Repeat("m", "a>b b>a")})})}));
    EXPECT_EQ(PerStep(*looping, ActualBricks), "a|b|");

    // An In element that names no brick keeps its entry in InBricks, hence the size of 2, while
    // EopBricks skips it.
    const auto dangling = BuildTimelineData(Read({Instruction("i", {Step("s", {Element("In"), In("a")})})}));
    ASSERT_EQ(dangling->Steps[0]->BiStep->InBricks.size(), 2u);
    EXPECT_EQ(Ids(dangling->Steps[0]->EopBricks()), "a");

    // The first instruction has a range but no steps, and the range starts at a step of the other
    // instruction. The root still exists, so only its last step is null.
    const auto empty = BuildTimelineData(
        Read({Instruction("none", {Range("Out", "s", "", "a")}), Instruction("other", {Step("s", {In("a")})})}));
    EXPECT_TRUE(empty->Steps.empty());
    EXPECT_EQ(empty->RootSubBuilds[0]->LastBiStep(), nullptr);
}

TEST(CoreTimelineData, FindsTheBagOfABrickThatTheInstructionOverrides) {
    const auto data = BuildTimelineData(Read({Instruction("i", {Override("a"), Step("s", {In("a")})}), Bag("a")}));
    auto* copy = data->Steps[0]->Bricks.front();

    // The step holds a brick of its own that points back to the overridden one. The bag must be
    // found from it both when the step's Bags are filled and when GetBagForBrick is asked
    // directly.
    ASSERT_NE(copy->OriginalBrick, nullptr);
    EXPECT_EQ(data->Steps[0]->Bags, std::vector{1});
    EXPECT_EQ(GetBagForBrick(*data->BuildingExperience, copy), data->Bags[0]);
}

TEST(CoreTimelineData, AppliesVisibilityRanges) {
    // A range takes effect at its start step and ends just before its end step: with s2 to s4, a
    // is missing in s2 and s3 and back in s4. An end that is empty or not in this timeline leaves
    // the bricks out to the last step; such a start makes the range do nothing. In the fifth case
    // d, which only s4 brings in, shows in s2 alone, where the range ends.
    const struct {
        Piece Range;
        const char* Active;
        // A brick whose "Out" range ends is listed after the step's own bricks, as in "d a" for
        // s4. One that was "Hidden" just reappears and isn't listed.
        const char* EndOfStep;
    } cases[] = {
        {Range("Out", "s2", "s4", "a"), "a|b|b c|a b c d", "a|b|c|d a"},
        {Range("Hidden", "s2", "s4", "a"), "a|b|b c|a b c d", "a|b|c|d"},
        {Range("Out", "s3", "", "a b"), "a|a b|c|c d", "a|b|c|d"},
        {Range("Out", "s3", "elsewhere", "a"), "a|a b|b c|b c d", "a|b|c|d"},
        {Range("Out", "s1", "s2", "d"), "a|a b d|a b c|a b c d", "a|b d|c|d"},
        {Range("Out", "elsewhere", "s3", "a"), "a|a b|a b c|a b c d", "a|b|c|d"},
        {Range("Out", "", "s3", "a"), "a|a b|a b c|a b c d", "a|b|c|d"},
    };
    for (const auto& [range, active, endOfStep] : cases) {
        // The range is declared in the second instruction and still applies to the first one's
        // steps; "elsewhere" is a real step, but outside this timeline.
        const auto data = BuildTimelineData(Read({Instruction("i", {Step("s1", {In("a")}), Step("s2", {In("b")}),
                                                                    Step("s3", {In("c")}), Step("s4", {In("d")})}),
                                                  Instruction("other", {Step("elsewhere"), range})}));
        EXPECT_EQ(PerStep(*data, ActiveBricks), active);
        EXPECT_EQ(PerStep(*data, [](const auto& step) { return Ids(step.EopBricks()); }), endOfStep);
        // Inactive means not yet brought in by a step. A brick taken out by a range isn't added
        // here, and d stays here in the fifth case even though the range makes it active in s2.
        EXPECT_EQ(Ids(data->Steps[1]->MainView->InactiveBricks), "c d");
    }
}

// A view that changes nothing holds stretches of its sub-build's order, so that the views of a long model together
// cost what its steps add, not one copy of the model for each step.
TEST(CoreTimelineData, ViewsThatChangeNothingShareTheirSubBuildsOrder) {
    const auto data = BuildTimelineData(Read({Instruction(
        "i", {Step("s1", {In("a b")}), Step("s2", {In("c")}), Step("s3", {In("d"), Removed("a")}), Step("s4")})}));
    const auto* order = data->Steps[0]->MainView->ActiveBricks.Whole().get();

    EXPECT_EQ(PerStep(*data, [](const CoreBiStep& step) { return State(step.MainView); }),
              "a b / c d / |a b c / d / |b c d / a / |a b c d /  / ");
    // Active and inactive are the front and back of one order, cut after 2, 3 and 4 bricks for
    // these steps. Step 2 takes a out of the middle, so its active list can't be such a stretch
    // and needs an order of its own. The removal ends with that view, and step 3 shares again.
    for (const int shared : {0, 1, 3}) {
        EXPECT_EQ(data->Steps[shared]->MainView->ActiveBricks.Whole().get(), order) << shared;
        EXPECT_EQ(data->Steps[shared]->MainView->InactiveBricks.Whole().get(), order) << shared;
    }
    EXPECT_NE(data->Steps[2]->MainView->ActiveBricks.Whole().get(), order);
}

TEST(CoreTimelineData, GivesEachViewItsOwnChangesAndStartImagesTheLastState) {
    const auto data = BuildTimelineData(Read({Instruction(
        "i", {Step("s1", {In("a b"), Added("c"), ExtraView("extra", {Removed("a"), Added("d"), Ghosted("d")}),
                          EndOnHigh("high", {Added("a")})}),
              Step("s2", {In("c d"), Removed("b")}), StartImage("start", {Ghosted("a")})})}));
    const auto* first = data->Steps[0];

    EXPECT_EQ(Ids(first->AllMainViews), "s1 extra high");
    EXPECT_EQ(State(first->MainView), "a b c / d / ");
    // An extra view starts from the step's In bricks, not from the main view, so the c added there
    // is inactive here. The removed a goes behind it, and d, both added and ghosted, counts as
    // ghostable only.
    EXPECT_EQ(State(first->ExtraViews[0]), "b / c a / d");
    // Adding a brick that is already active lists it a second time.
    EXPECT_EQ(State(first->EndOnHighViews[0]), "a b a / c d / ");
    // The start image takes over the last step's view with its changes, so b, removed in s2, is
    // inactive; then a is ghosted and leaves the active list.
    EXPECT_EQ(State(data->RootSubBuilds[0]->StartImageCoreViewInfos[0]), "c d / b / a");
}

TEST(CoreTimelineData, HandlesOldFilesWhoseStepsAndSubBuildsHaveNoIds) {
    // Only refID numbers tell the steps and sub-builds apart here. The range names step 4 as its
    // start and step 5 as its end, so b must vanish from one step and return in the next.
    const auto experience = MekLib::BuildingExperienceFactory::Create(R"(
        <ZEMORA versionMajor="7"><Bricks><Brick refID="1" uuid="a"/><Brick refID="2" uuid="b"/></Bricks>
          <BuildingInstruction>
            <Steps><Step refID="1">
              <SubBuild refID="1"><Step refID="2"><In brickRef="1"/></Step></SubBuild>
              <SubBuild refID="2"><Step refID="3"><In brickRef="2"/></Step><Step refID="4"/><Step refID="5"/></SubBuild>
            </Step></Steps>
            <VisibilityRanges>
              <VisibilityRange visibilityState="Hidden" startStepRef="4" endStepRef="5" brickRefs="2"/>
            </VisibilityRanges>
          </BuildingInstruction></ZEMORA>)");
    const auto paths = experience->BuildingInstructions[0]->RootSubBuild->Steps[0]->SubBuilds;

    // The two paths are passed as roots, so the step around them isn't listed. Each path starts
    // afresh: a from the first isn't active in the second.
    EXPECT_EQ(PerStep(*BuildTimelineData(experience, {.SubBuilds = paths}), ActiveBricks), "a|b||b");
}

TEST(CoreTimelineData, SetsAFlagOnlyWhenTheStepHasTheViewsForIt) {
    const auto extra = ExtraView("extra");
    const struct {
        // A pointer to member lets one loop read a different flag for each case. TooLittle is a
        // near miss: one extra view short, a differently spelled tag, or the brick without its
        // sticker.
        bool CoreBiStep::* Flag;
        Pieces Enough;
        Pieces TooLittle;
    } cases[] = {
        {&CoreBiStep::HasRightVsWrong, {Behavior("rightVsWrong"), extra, extra}, {Behavior("rightVsWrong"), extra}},
        {&CoreBiStep::HasSpecialEop, {Behavior("customEOP"), extra}, {Behavior("customEOP")}},
        {&CoreBiStep::HasCustomization, {Behavior("basicCustomization"), extra}, {Behavior("basicCustomization")}},
        {&CoreBiStep::DontShowEop, {Behavior("noEOP")}, {Behavior("noEop")}},
        {&CoreBiStep::HasSticker, {In("plain sticker")}, {In("plain")}},
        {&CoreBiStep::HasAlignmentValidation, {RealSize("ruler")}, {extra}},
    };
    for (const auto& [flag, enough, tooLittle] : cases) {
        const auto data = BuildTimelineData(
            Read({Sticker("sticker", "plain"), Instruction("i", {Step("yes", enough), Step("no", tooLittle)})}));
        EXPECT_TRUE(data->Steps[0]->*flag);
        EXPECT_FALSE(data->Steps[1]->*flag);
        // A real-size view takes the place of the step's own main view, so the main view bears its
        // name.
        EXPECT_EQ(data->Steps[0]->MainView->Name, flag == &CoreBiStep::HasAlignmentValidation ? "ruler" : "yes");
    }
}

TEST(CoreTimelineData, TellsWhetherAStepExplodesAnyOfTheGivenParts) {
    const auto experience = Read({Instruction(
        "i", {Step("s", {In("a b c"), Explode("outer", "a", {Explode("inner", "b")})}), Step("calm", {In("d")})})});
    const auto data = BuildTimelineData(experience);
    const auto partsOf = [&](std::string_view ids) {
        std::vector<MekLib::Part*> parts;
        for (const auto* brick : GetBricks(experience->BuildingInstructions[0]->RootSubBuild)) {
            // Ids are matched as substrings of the list, which works because the bricks here have
            // one-letter ids.
            if (ids.find(*brick->PersistentId) != std::string_view::npos) Append(parts, brick->Parts);
        }
        return parts;
    };

    const auto* exploding = data->Steps[0];
    // b is named only by the explosion nested in the outer one, so the search has to go down the
    // tree. One exploded part among those given is enough, as with "c a", and a step without a
    // view to search answers false.
    EXPECT_TRUE(exploding->ArePartsExploded(partsOf("b")));
    EXPECT_TRUE(exploding->ArePartsExploded(partsOf("c a")));
    EXPECT_FALSE(exploding->ArePartsExploded(partsOf("c d")));
    EXPECT_FALSE(data->Steps[1]->ArePartsExploded(partsOf("a b c d")));
    EXPECT_FALSE(CoreBiStep().ArePartsExploded(partsOf("a")));
}

TEST(CoreTimelineData, AttachesMiscDataByIdThenByName) {
    // Entries that lead nowhere are mixed in on purpose: a path without steps, a null, a step
    // without an id and one that matches nothing.
    const auto misc = MiscDataSubmodel::FromJson(
        R"({"paths": [{}, {"steps": [{"id": "m1"}, null, {}, {"id": "m1_M2"}, {"id": "Finish"}, {"id": "gone"}]}]})",
        [] { return "i"; });
    const auto data =
        BuildTimelineData(Read({Instruction("i", {Step("s", {Attribute("name", "Finish"), SubBuild("m", {Step("m1")}),
                                                             Repeat("m", ""), Repeat("m", "")})})}),
                          {.MiscDataBuildingInstruction = misc->GetMiscDataForBuildingInstruction("i")});

    // The plain id m1 reaches the first copy only, m1_M1 stays without data, and m1_M2 is matched
    // by its full copy id. Finish is no step's id, so it is found through the name of s.
    EXPECT_EQ(PerStep(*data, [](const auto& step) { return step.MiscData ? *step.MiscData->id : ""; }),
              "m1||m1_M2|Finish");
}

TEST(CoreTimelineData, LooksUpSubBuildsByCopyAndByDepth) {
    const auto wagon = BuildTimelineData(Read(Wagon()));
    const auto* second = wagon->Steps[5]->ParentSubBuild;
    // A depth of -1 searches without a limit and 1 reaches the axle below the root, while 0 stops
    // too early and other negative depths find nothing. The plain id "axle" isn't enough once the
    // sub-build has copies.
    EXPECT_EQ(wagon->GetSubBuildByIdFromRoot("axle_M1", -1), second);
    EXPECT_EQ(wagon->GetSubBuildByIdFromRoot("axle_M1", 1), second);
    EXPECT_EQ(wagon->GetSubBuildByIdFromRoot("axle_M1", 0), nullptr);
    EXPECT_EQ(wagon->GetSubBuildByIdFromRoot("axle_M1", -2), nullptr);
    EXPECT_EQ(wagon->GetSubBuildByIdFromRoot("axle", -1), nullptr);

    const auto twin = Attribute("name", "twin");
    const auto data = BuildTimelineData(Read({Instruction(
        "i", {Step("s", {SubBuild("outer", {Step("o", {SubBuild("deep", {twin})})}), SubBuild("near", {twin})})})}));
    // Depth first goes down into outer and meets deep; breadth first finishes the upper level and
    // meets near.
    EXPECT_EQ(data->GetSubBuildByNameFromRootDF("twin", 0)->Id, "deep");
    EXPECT_EQ(data->GetSubBuildByNameFromRootBF("twin", 0)->Id, "near");
}

TEST(CoreTimelineData, ASharedRecordKeepsTheModelAliveAndNoLonger) {
    auto data = BuildTimelineData(Read(Wagon()));
    // A weak pointer watches the model without keeping it alive itself.
    const std::weak_ptr model = data->BuildingExperience;
    auto step = data->Records->Share(data->Steps[1]);

    data.reset();
    // With the timeline gone, the walk from a1_M0 up to r2 and down to its bricks still has to
    // work, so the shared step must hold all of it.
    EXPECT_EQ(Ids(GetBricks(*step->ParentSubBuild->ParentStep->BiStep)), "rod w x rod2 y z");
    step.reset();
    EXPECT_TRUE(model.expired());
}

} // namespace
} // namespace QudaPlatform
