/*
 * Checks how a sketched building instruction becomes timeline data, how a player moves through it,
 * and how story media and themes are attached to its steps. The tests describe a small model with
 * the Sketch helpers, turn it into a timeline and look steps up by id, where a step of a repeated
 * sub-build carries a suffix such as _M0 or _M1. The expected strings join ids in list order, so
 * they check order as well as content. Some tests change the brick map or a step's data after the
 * build, so no two tests share a timeline.
 */
#include <gmock/gmock.h>

#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/text/Strings.h"
#include "services/theming/FranchiseData.h"
#include "support/engine/Frames.h"
#include "support/timeline/SketchedTimeline.h"
#include "timeline-data/side-data/EnrichmentDataModel.h"
#include "timeline-data/side-data/StoryItemData.h"
#include "timeline/playback/EnrichmentProcessor.h"
#include "timeline/playback/TimelineBuilder.h"

namespace QudaPlatform {

namespace {

using namespace Testing;
using namespace Sketch;
using testing::ElementsAre;

// Root step b mounts two copies of the wheel, and the wheel's step w1 mounts a hub, so one sketch
// covers nesting and repetition together. Repeat names the bricks that the second copy uses
// instead: pin becomes pin2 and rim becomes rim2.
Pieces Cart() {
    return {Instruction("cart", {Step("a", {In("deck")}),
                                 Step("b", {SubBuild("wheel", {Step("w1", {SubBuild("hub", {Step("h1", {In("pin")})})}),
                                                               Step("w2", {In("rim")})}),
                                            Repeat("wheel", "pin>pin2 rim>rim2")}),
                                 Step("c", {In("seat"), ExtraView("x"), EndOnHigh("done")})})};
}

// A sub-build's steps come before the step that mounts it at both depths: h1 precedes w1, and both
// wheel copies precede b. Six sketched steps become nine, because the three in the wheel and hub
// appear twice.
TEST(TimelineData, ListsNestedStepsBeforeTheStepThatMountsThem) {
    const SketchedTimeline cart(Cart());
    EXPECT_EQ(IdsOf(cart.Data->Steps), "a h1_M0 w1_M0 w2_M0 h1_M1 w1_M1 w2_M1 b c");
    // Sub-builds are listed the other way round from steps, the outer one before the one inside
    // it.
    EXPECT_EQ(IdsOf(cart.Data->GetAllSubBuilds(false)), "wheel_M0 hub_M0 wheel_M1 hub_M1");
    // Previous and next steps stay within the sub-build that is asked. Before c the root counts a
    // and b but none of the wheel's six steps, and w1_M0 has no next step here because it is not
    // one of the root's own.
    EXPECT_EQ(IdsOf(cart.Data->FirstRootSubBuild()->GetPreviousSteps(cart["c"])), "a b");
    EXPECT_EQ(IdsOf(cart.Data->FirstRootSubBuild()->GetNextSteps(cart["a"])), "b c");
    EXPECT_EQ(IdsOf(cart.Data->FirstRootSubBuild()->GetNextSteps(cart["w1_M0"])), "");
    EXPECT_EQ(GetRootSubBuild(cart["h1_M1"]), cart.Data->FirstRootSubBuild());
    EXPECT_TRUE(TimelineDataUtils::SubBuildIsPath(cart["w1_M0"]->ParentSubBuild));
    EXPECT_FALSE(TimelineDataUtils::SubBuildIsPath(cart["h1_M0"]->ParentSubBuild));
    EXPECT_EQ(Map(cart["c"]->AllMainViews(), &ViewInfo::Type),
              (std::vector{ViewType::Main, ViewType::Extra, ViewType::EndOnHigh}));
}

// h1 lies in the hub, which is not repeated itself, so its data comes from the repeated sub-build
// around it, wheel_M1. The index counts from zero and the multiplier is the number of copies,
// hence 1 and 2 for the second of two.
TEST(TimelineData, TellsTheCopiesOfARepeatedSubBuildApart) {
    const SketchedTimeline cart(Cart());
    const auto copy = cart["h1_M1"]->GetMultiBuildData();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->MultiBuildParent.Get(), cart.Data->GetSubBuildByIdFromRoot("wheel_M1"));
    EXPECT_EQ(std::pair(copy->MultiBuildIndex, copy->Multiplier), std::pair(1, 2));
    EXPECT_FALSE(cart["a"]->GetMultiBuildData());
    EXPECT_TRUE(cart["h1_M1"]->ActualBricksInMultiBuilds.contains(cart.Brick("pin2")));

    EXPECT_EQ(cart.Data->GetStepById("a", 0), cart["a"]);
    // This lookup gives null for a step inside the wheel, although the timeline does hold w2_M1.
    EXPECT_EQ(cart.Data->GetStepById("w2_M1", 0), nullptr);
    // An id without a suffix still matches a copy, but the suffix of another copy does not.
    EXPECT_TRUE(MatchesId(*cart["w2_M1"], "w2"));
    EXPECT_FALSE(MatchesId(*cart["w2_M1"], "w2_M0"));
    EXPECT_TRUE(IsSameMultiBuild(*cart["w1_M0"]->ParentSubBuild, *cart["w1_M1"]->ParentSubBuild));
    EXPECT_FALSE(IsSameMultiBuild(*cart["w1_M0"]->ParentSubBuild, *cart["h1_M0"]->ParentSubBuild));
}

TEST(TimelineData, SkipsBricksThatHaveNoSceneBrick) {
    const SketchedTimeline path({Instruction("i", {Step("a", {In("one two")})})});
    // The expectations need this first entry to belong to brick one, since two is the brick that
    // must remain.
    path.Data->BricksMap.erase(path.Data->BricksMap.begin());
    // Step and view each keep a brick list of their own, so both are set up again from the
    // shortened map.
    path["a"]->SetupSceneBricks(path.Data->BricksMap);
    path["a"]->MainView->SetupSceneBricks(path.Data->BricksMap);
    EXPECT_THAT(path["a"]->EopBricks(), ElementsAre(path.Brick("two")));
    EXPECT_THAT(path["a"]->MainView->ActiveBricks, ElementsAre(path.Brick("two")));
}

// With two gone, the mapped order is one, three, four. Step a splits it after the first brick, b
// after the second and c after the third, so active and inactive bricks can both be stretches of
// that single order.
TEST(TimelineData, ViewsThatShareAnOrderMapItOnceAndSkipTheSameBricks) {
    const SketchedTimeline path(
        {Instruction("i", {Step("a", {In("one two")}), Step("b", {In("three")}), Step("c", {In("four")})})});
    path.Data->BricksMap.erase(path.Brick("two")->Brick);
    // Created after the erase and handed to all three views, which is what lets them share one
    // mapping.
    SceneBrickOrders orders(path.Data->BricksMap);
    for (const char* id : {"a", "b", "c"}) path[id]->MainView->SetupSceneBricks(orders);

    const auto bricks = [&](const char* ids) {
        SceneBrickList list;
        for (const std::string& id : Strings::Split(ids, ' ')) list.emplace_back(path.Brick(id));
        return list;
    };
    EXPECT_EQ(path["a"]->MainView->ActiveBricks, bricks("one"));
    EXPECT_EQ(path["a"]->MainView->InactiveBricks.ToVector(), bricks("three four"));
    EXPECT_EQ(path["b"]->MainView->ActiveBricks, bricks("one three"));
    EXPECT_EQ(path["b"]->MainView->InactiveBricks.ToVector(), bricks("four"));
    EXPECT_EQ(path["c"]->MainView->ActiveBricks, bricks("one three four"));
    EXPECT_TRUE(path["c"]->MainView->InactiveBricks.empty());
    // Built so far and still to come alike are stretches of one mapped order, the whole of it too.
    const auto* order = path["a"]->MainView->InactiveBricks.Whole().get();
    for (const char* id : {"a", "b", "c"}) {
        EXPECT_EQ(path[id]->MainView->ActiveBricks.Whole().get(), order) << id;
        // Nothing is still to come after c, so its empty list is not held to the shared order.
        if (*id != 'c') EXPECT_EQ(path[id]->MainView->InactiveBricks.Whole().get(), order) << id;
    }
}

// x is out from a until b, so b ends with its own y first and the returned x after it. c brings in
// z, but noEOP leaves it without such content.
TEST(TimelineData, AStepEndsWithItsOwnBricksAndThosePutBackUntilTheListIsReplaced) {
    const SketchedTimeline path(
        {Instruction("i", {Step("a", {In("x")}), Step("b", {In("y")}), Step("c", {In("z"), Behavior("noEOP")}),
                           Range("Out", "a", "b", "x")})});
    ZemoraStep& back = *path["b"];
    EXPECT_THAT(back.EopBricks(), ElementsAre(path.Brick("y"), path.Brick("x")));
    EXPECT_FALSE(path["c"]->HasEopContent());

    // An empty list and no list differ: the empty one replaces the step's bricks with nothing,
    // while nullopt drops the replacement and brings back y and x.
    back.OverrideEopBricks(SceneBrickList());
    EXPECT_FALSE(back.HasEopContent());
    back.OverrideEopBricks(std::nullopt);
    EXPECT_THAT(back.EopBricks(), ElementsAre(path.Brick("y"), path.Brick("x")));
}

TEST(TimelineData, AModesDataAnswersForAStepAndAMediaStepAlwaysHasAnId) {
    // Answers with the root sub-build and a multiplier of 3, which differ from the cart's own
    // values, so the checks can tell whose answer they got.
    struct CopyOfTheRoot final : IExperienceData {
        explicit CopyOfTheRoot(SubBuildInfo* root) : Root(root) {}
        SubBuildInfo* FindParentMultiBuild() const override { return Root; }
        std::optional<MultiBuildStepData> GetMultiBuildData() const override { return MultiBuildStepData{Root, 3, 2}; }
        SubBuildInfo* Root;
    };
    const SketchedTimeline cart(Cart());
    ZemoraStep& copied = *cart["h1_M1"];
    copied.ExperienceData = std::make_shared<CopyOfTheRoot>(cart.Data->FirstRootSubBuild());
    EXPECT_EQ(copied.GetMultiBuildData()->Multiplier, 3);
    // For a brick step the attached data decides the multiplier above but not the parent, which is
    // still the wheel copy around it. The media step at the end does take its parent from the
    // attached data.
    EXPECT_EQ(copied.FindParentMultiBuild(), cart.Data->GetSubBuildByIdFromRoot("wheel_M1"));

    const auto story = std::make_shared<ImageMediaData>();
    const auto first = Make<MediaStep>("intro", story);
    const auto second = Make<MediaStep>("intro", story);
    auto core = std::make_shared<CoreTimelineStep>();
    core->Id = "kept";
    // Without a core step, each media step gets a fresh id, so two with the same name and story
    // stay distinct. With one, the core step's id is kept.
    EXPECT_EQ(first->Id().size(), 36u);
    EXPECT_NE(first->Id(), second->Id());
    EXPECT_EQ(Make<MediaStep>(story, core)->Id(), "kept");
    first->ExperienceData = copied.ExperienceData;
    EXPECT_EQ(first->FindParentMultiBuild(), cart.Data->FirstRootSubBuild());
}

TEST(TimelineData, HasNoEndOnAHighWithoutSteps) {
    const SketchedTimeline empty({Instruction("i", {})});
    EXPECT_EQ(empty.Data->GetEoahStep(), nullptr);
    EXPECT_EQ(EndOnAHighTimelineBuilder::CreateInstructionTimeline(empty.Data, nullptr)->StepCount(), 0);
    EXPECT_EQ(Make<TimelineData>(nullptr)->GetEoahStep(), nullptr);
}

TEST(TimelineData, AKeptStepOutlivesItsTimeline) {
    // The sketched timeline is a temporary that dies at the end of this statement, so afterwards
    // the test holds nothing but the step. Its model step must stay reachable, while the parent
    // sub-build reads as null.
    const Ref<ZemoraStep> step = SketchedTimeline(Cart())["w2_M1"];
    RunFrames();
    EXPECT_EQ(step->BiStep()->PersistentId(), "w2");
    EXPECT_EQ(step->ParentSubBuild.Get(), nullptr);
}

TEST(TimelineData, ASubBuildCanBeMadeStraightFromTheModel) {
    auto model = Read(Cart());
    const auto root = Make<SubBuildInfo>(nullptr, model->BuildingInstructions[0]->RootSubBuild, 0, model);
    // Drops the test's own reference before the steps are listed, so the sub-build itself must
    // keep the model parts it needs.
    model.reset();
    EXPECT_EQ(IdsOf(TimelineDataUtils::GetAllSteps(root)), "a h1_M0 w1_M0 w2_M0 h1_M1 w1_M1 w2_M1 b c");
    EXPECT_EQ(root->LastBiStep()->BiStep()->PersistentId(), "c");
}

TEST(TimelineData, PrintedStepsStayInTheDataFolder) {
    const SketchedTimeline cart(Cart());
    SubBuildInfo* hub = cart["h1_M0"]->ParentSubBuild;
    // A name that climbs out of the folder must not take the file with it. The printed text uses
    // the id hub_M0, not this name.
    hub->Name() = "../../escaped";
    TimelineDataUtils::PrintAllSteps(hub, true, true, true);

    const auto files = Files::ListFiles(Folders::Persistent());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(Files::ReadText(files[0]), "h1_M0 hub_M0\n");
}

// The step being left is announced even when the cursor cannot move. Going back at the start
// announces a, next announces a and lands on b, the request for 100 announces b and lands on c,
// and one more next announces c.
TEST(InstructionsTimeline, ClampsItsCursorAndAnnouncesTheStepThatIsLeft) {
    const SketchedTimeline path({Instruction("i", {Step("a"), Step("b"), Step("c")})});
    const auto player = Make<TimelinePlayer>(path.Timeline);
    std::vector<TimelineStep*> left;
    player->BeforeStepChange += [&](TimelineStep* step) { left.push_back(step); };

    player->OnPreviousStep();
    player->OnNextStep();
    EXPECT_FALSE(path.Timeline->IsFinished());
    player->OnStepRequest(100);
    EXPECT_TRUE(path.Timeline->IsFinished());
    EXPECT_EQ(path.Timeline->GetPreviousStep(), path["b"]);
    player->OnNextStep();
    EXPECT_EQ(path.Timeline->GetPreviousStep(), path.Timeline->GetCurrentStep());
    EXPECT_EQ(IdsOf(left), "a a b c");

    // After disposal the two accessors differ: the previous step is null, but asking for the
    // current one throws.
    path.Timeline->Dispose();
    EXPECT_EQ(path.Timeline->GetPreviousStep(), nullptr);
    EXPECT_THROW(path.Timeline->GetCurrentStep(), ArgumentOutOfRangeException);
}

std::shared_ptr<StoryItemData> Image(std::string name, std::string linkType) {
    auto image = std::make_shared<ImageMediaData>();
    image->TrackingName = std::move(name);
    image->LinkType = std::move(linkType);
    return image;
}

std::shared_ptr<StoryItemData> StepRange(std::string start, std::string end) {
    auto range = std::make_shared<StepRangesData>();
    range->StartStepUuid = std::move(start);
    range->EndStepUuid = std::move(end);
    return range;
}

// Media marked Before belongs to the next range and media marked After to the preceding one. So 3
// and 1 stand before a, the nearer one first, and 4 stands after w2. 2 has no earlier range to
// follow, so it does not turn up at a.
TEST(EnrichmentProcessor, LinksMediaToTheEndsOfARangeNearestFirst) {
    const SketchedTimeline cart(Cart());
    const StoryItems story{Image("1", "Before"), Image("2", "After"), Image("3", "Before"),
                           StepRange("a", "w2"), Image("4", "After"), Image("5", "Before")};
    const EnrichmentDataModel enrichment{.Paths = {{.Story = story}}};
    const auto map = EnrichmentProcessor::BuildMediaStepMap(&enrichment);

    const auto items = [](const auto& steps) { return Map(steps, [](const auto& step) { return step->StoryItem; }); };
    EXPECT_THAT(items(EnrichmentProcessor::GetBeforeMediaSteps(map, cart["a"])), ElementsAre(story[2], story[0]));
    EXPECT_THAT(items(EnrichmentProcessor::GetAfterMediaSteps(map, cart["a"])), ElementsAre());
    const auto after = EnrichmentProcessor::GetAfterMediaSteps(map, cart["w2_M1"]);
    ASSERT_THAT(items(after), ElementsAre(story[4]));
    EXPECT_EQ(after[0]->Id().size(), 36u);
    EXPECT_EQ(TrackingUtility::GetStepType(after[0]), "MediaStep_Image");
}

// a precedes the first themed step and gets no override. c lies outside the range from b to b but
// keeps its theme until d brings another. The third range matches no step and must change nothing.
TEST(EnrichmentProcessor, AThemeHoldsFromItsStepUntilTheNextTheme) {
    const SketchedTimeline path({Instruction("i", {Step("a"), Step("b"), Step("c"), Step("d")})});
    const StoryData story{.Story = {StepRange("b", "b"), StepRange("d", "d"), StepRange("elsewhere", "")}};
    for (const auto& item : story.Story)
        item->FranchiseData = std::make_shared<FranchiseDataModel>(
            FranchiseDataModel{.ThemeId = item->As<StepRangesData>()->StartStepUuid});

    EnrichmentProcessor::PropagateStyledThemeOverrides(&story, path.Timeline->Timeline());
    const auto themeOf = [](const auto& step) {
        return step->StyledThemeOverride ? step->StyledThemeOverride->ThemeId() : "-";
    };
    EXPECT_THAT(Map(path.Data->Steps, themeOf), ElementsAre("-", "b", "b", "d"));
}

// The picture is inserted between a and b. It shows its own theme, and b then goes back to the
// theme that a's range started.
TEST(EnrichmentProcessor, APictureOrAFilmIsThemedForItselfAlone) {
    const SketchedTimeline path({Instruction("i", {Step("a"), Step("b"), Step("c")})});
    const auto picture = Image("film", "After");
    const StoryData story{.Story = {StepRange("a", "a"), picture}};
    story.Story[0]->FranchiseData = std::make_shared<FranchiseDataModel>(FranchiseDataModel{.ThemeId = "range"});
    picture->FranchiseData = std::make_shared<FranchiseDataModel>(FranchiseDataModel{.ThemeId = "night"});
    TimelineSteps steps = path.Timeline->Timeline();
    steps.insert(steps.begin() + 1, Make<MediaStep>(picture->GetTrackingId(), picture));

    EnrichmentProcessor::PropagateStyledThemeOverrides(&story, steps);
    EXPECT_THAT(Map(steps, [](const auto& step) { return step->StyledThemeOverride->ThemeId(); }),
                ElementsAre("range", "night", "range", "range"));
}

// Only b, the last step, calls for a closing step. Its explosion lift carries an arrow and is
// dropped, while aside, at index 1, has none and is kept.
TEST(EnrichmentProcessor, TheClosingStepDropsTheExplosionsWithArrows) {
    const SketchedTimeline path(
        {Instruction("i", {Step("a", {In("base")}), Step("b", {In("lid flag"), Explode("lift", "lid", {Arrow("lid")}),
                                                               Explode("aside", "flag")})})});
    EXPECT_FALSE(EnrichmentProcessor::ShouldGenerateFakeLastStep(path["a"]));
    ASSERT_TRUE(EnrichmentProcessor::ShouldGenerateFakeLastStep(path["b"]));

    const auto closing = EnrichmentProcessor::CreateFakeLastStep(path["b"], path["b"]->MainView);
    EXPECT_THAT(closing->MainView->Explosions(), ElementsAre(path["b"]->MainView->Explosions()[1]));
    EXPECT_EQ(closing->MainView->CoreActiveBricks(), path["b"]->MainView->CoreActiveBricks());
    EXPECT_FALSE(closing->HasEopContent());
    EXPECT_EQ(TrackingUtility::GetStepType(closing), "CustomBiStep");
}

} // namespace

} // namespace QudaPlatform
