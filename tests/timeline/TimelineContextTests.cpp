/*
 * Builds timelines from sample products and checks what they leave in the scene and what their
 * steps know. The first half follows the scene bricks under their common root through building,
 * refreshing, merging, cleaning up and failing. The second half reads the finished timelines:
 * their closing steps, the story's media, the assembly steps and the hints for each step. Several
 * tests change the loaded data before they build again, so the order of changing, cleaning up and
 * building is part of what they test.
 */
#include <gmock/gmock.h>

#include "content/configuration/Constants.h"
#include "content/loading/SubBuildLoader.h"
#include "content/product/SubModelInfo.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/renderers/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "rendering/cameras/StepCameraData.h"
#include "scene/SceneBrick.h"
#include "support/engine/Frames.h"
#include "support/timeline/SampleTimeline.h"
#include "timeline-data/queries/BrickExtensions.h"
#include "timeline-data/queries/StepExtensions.h"
#include "timeline-data/side-data/ElementsData.h"
#include "timeline-data/side-data/EnrichmentDataModel.h"
#include "timeline/TimelineFactory.h"
#include "timeline/playback/TimelineBuilder.h"

namespace QudaPlatform {

namespace {

using namespace Testing;
using testing::ElementsAre;

constexpr const char* ROOT = "QudaSceneBricksRoot";

void ExpectNumberedWithoutGaps(const InstructionsTimeline& timeline) {
    for (int index = 0; index < timeline.StepCount(); ++index) {
        EXPECT_EQ(timeline.Timeline()[index]->IndexInCurrentTimeline(), index);
        EXPECT_EQ(timeline.Timeline()[index]->IsLastInCurrentTimeline(), index == timeline.StepCount() - 1);
    }
}

std::vector<std::string> KindsOf(const InstructionsTimeline& timeline) {
    return Map(timeline.Timeline(), [](const TimelineStep* step) { return TrackingUtility::GetStepType(step); });
}

TEST(TimelineContext, HasOneHiddenSceneBrickForEachBrickUnderTheRoot) {
    // The capture starts before the sample is built; otherwise errors logged during the build
    // would be missed.
    const LogCapture log;
    const SampleTimeline car(Sku::CAR);
    const SceneObject* root = SceneObject::Find(ROOT);
    ASSERT_EQ(root, car.Data->BricksRoot.Get());
    ASSERT_EQ(car.Data->SceneBricksList.size(), car.Info->SubBuildAssetsAccessor->SubBuildDraft->BricksMap.size());

    int counter = 0;
    for (const SceneBrick* brick : car.Data->SceneBricksList) {
        EXPECT_EQ(brick->ObjectName(), brick->Id() + "-" + std::to_string(counter++));
        EXPECT_EQ(brick->GetTransform()->Parent(), root->GetTransform());
        EXPECT_TRUE(brick->IsHidden());
        // A brick without a bag is loose only if the product has bags at all; in a product without
        // them no brick counts as loose.
        EXPECT_EQ(brick->IsLooseBrick, !brick->Bag && !car.Data->Bags().empty());
    }
    EXPECT_THAT(log.Errors(), ElementsAre());
}

TEST(TimelineContext, ARefreshReusesTheBricksAndLeavesNothingBehind) {
    const SampleTimeline workshop(Sku::WORKSHOP, "Workshop");
    // Inactive objects are counted too, so a leftover cannot escape the count by being switched
    // off.
    const auto countObjects = [] { return SceneObject::Find(ROOT)->GetComponentsInChildren<Transform>(true).size(); };
    const std::size_t before = countObjects();

    workshop.Context->CleanupForRefresh();
    const auto rebuilt = workshop.BuildContext({workshop.Info->SubBuildAssetsAccessor});
    // Objects that are marked for destruction may last until the frame ends, so frames have to
    // pass before the second count means anything.
    RunFrames();
    EXPECT_TRUE(rebuilt->TimelineData->SceneBricksList == workshop.Data->SceneBricksList);
    EXPECT_EQ(countObjects(), before);
}

TEST(TimelineContext, AContextOverSeveralInstructionsPlacesEachBrickOnceAndMergesTheirBags) {
    const SampleTimeline flow(Sku::PARALLEL_FLOW);
    flow.Context->Cleanup();
    const auto accessors = flow.Product.LoadAllBricks();
    ASSERT_EQ(accessors.size(), 3u);

    // The last instruction puts the models of the first two together, and so lists their bricks again.
    OrderedMap<MekLib::Brick*, const BrickDraft*> firstDrafts;
    std::size_t listed = 0;
    for (const SubBuildAssetsAccessor* accessor : accessors) {
        // try_emplace keeps the draft that came first when a later instruction lists the same
        // brick again, which is the rule the merged context is held to below.
        for (const auto& [brick, draft] : accessor->SubBuildDraft->BricksMap) firstDrafts.try_emplace(brick, draft);
        listed += accessor->SubBuildDraft->BricksMap.size();
    }
    // Makes sure that some brick really is listed twice; without that, the merge would have
    // nothing to prove.
    ASSERT_GT(listed, firstDrafts.size());

    // The paths share their bags; a bag that only the second knows comes in with its element.
    auto& secondBags = accessors[1]->SubBuildDraft->BagBricksMap;
    // Taken as a copy, because the next line adds to the map that it comes from.
    const BrickInfo onlyInTheSecond = secondBags.begin()->second.front();
    secondBags[9] = {onlyInTheSecond};
    // The sizes are noted before the merge, so that an element added twice to a shared bag shows
    // as a larger number afterwards.
    const auto bagSizes = Map(accessors[0]->SubBuildDraft->BagBricksMap,
                              [](const auto& bag) { return std::pair(bag.first, bag.second.size()); });

    const auto merged = flow.BuildContext(accessors);
    ASSERT_TRUE(merged);
    const TimelineData& data = *merged->TimelineData;
    ASSERT_EQ(data.SceneBricksList.size(), firstDrafts.size());
    int counter = 0;
    for (const auto& [brick, draft] : firstDrafts) {
        const SceneBrick* sceneBrick = data.BricksMap.at(brick);
        EXPECT_EQ(sceneBrick->Draft, draft);
        // The numbers follow the order in which the bricks were first listed, and a repeated brick
        // uses up no number.
        EXPECT_EQ(sceneBrick->ObjectName(), sceneBrick->Id() + "-" + std::to_string(counter++));
    }

    for (const auto& [bag, size] : bagSizes) EXPECT_EQ(data.BagBricksInfoMap.at(bag).size(), size) << "bag " << bag;
    ASSERT_TRUE(data.BagBricksInfoMap.contains(9));
    EXPECT_THAT(Map(data.BagBricksInfoMap.at(9), [](const BrickInfo& info) { return info.Brick; }),
                ElementsAre(onlyInTheSecond.Brick));
    merged->Cleanup();
}

TEST(TimelineContext, AStickerOnAClearBrickShowsItsPrintFromBehindToo) {
    // The workshop's sign is stuck on a skylight, the lighthouse's anchors on white bricks.
    for (const auto& [product, path, onClear] :
         {std::tuple(Sku::WORKSHOP, "Workshop", 1.0f), std::tuple(Sku::LIGHTHOUSE, "", 0.0f)}) {
        SCOPED_TRACE(product);
        const SampleTimeline sample(product, path);
        int stickers = 0;
        for (const SceneBrick* brick : sample.Data->SceneBricksList) {
            if (!IsStickerBrick(*brick->Brick)) continue;
            ++stickers;
            for (Renderer* renderer : brick->Renderers)
                EXPECT_EQ(renderer->OwnMaterial()->GetFloat(Constants::SHADER_COLOR_ON_BOTH_SIDES_FACTOR), onClear);
        }
        // The loop above checks nothing if no sticker is found, so at least one is required.
        EXPECT_GT(stickers, 0);
    }
}

TEST(TimelineContext, AContextBuiltRightAfterACleanupHasBricksOfItsOwn) {
    const SampleTimeline car(Sku::CAR);
    const Handle<SceneBrick> old = car.Data->SceneBricksList.front();
    car.Context->Cleanup();
    // The root can no longer be found right after the cleanup, before a single frame has run.
    EXPECT_EQ(SceneObject::Find(ROOT), nullptr);

    // The new context is built while the old bricks may still be waiting to be destroyed. If it
    // took them over, they would vanish with the next frame, and the last check would find its
    // first brick gone.
    const auto next = car.BuildContext({car.Info->SubBuildAssetsAccessor});
    RunFrames();
    EXPECT_FALSE(old);
    EXPECT_TRUE(next->TimelineData->SceneBricksList.front());
}

TEST(TimelineContext, AMissingVariantShapeFailsTheBuildAndLeavesNoRoot) {
    const SampleTimeline workshop(Sku::WORKSHOP, "Workshop");
    workshop.Context->Cleanup();
    workshop.Info->SubBuildAssetsAccessor->SubBuildDraft->ExplosionDraft = nullptr;

    // The capture starts only now, so the message must come from the build that fails and not from
    // the one that made the sample.
    const LogCapture log;
    EXPECT_FALSE(workshop.BuildContext({workshop.Info->SubBuildAssetsAccessor}));
    EXPECT_TRUE(log.Has("Variant brick draft is null"));
    // What the failed build had already created may be gone only after a frame, so the search for
    // leftovers waits.
    RunFrames();
    EXPECT_THAT(FindComponents<SceneBrick>(true), ElementsAre());
    EXPECT_EQ(SceneObject::Find(ROOT), nullptr);
}

TEST(TimelineContext, APathEndsInAClosingStepWithItsOwnCamera) {
    const SampleTimeline car(Sku::CAR);
    ExpectNumberedWithoutGaps(*car.Timeline);
    EXPECT_EQ(KindsOf(*car.Timeline).back(), "CustomBiStep_Last");

    // The closing step comes last and the final building step just before it. Both belong to the
    // same sub-build and show the same bricks.
    const BiStep* closing = car.Step(car.Timeline->StepCount() - 1);
    const BiStep* last = car.Step(car.Timeline->StepCount() - 2);
    EXPECT_EQ(closing->ParentSubBuild.Get(), last->ParentSubBuild.Get());
    EXPECT_TRUE(closing->MainView->ActiveBricks == last->MainView->ActiveBricks);
    // The pointers are compared: the closing step has camera data of its own instead of sharing
    // that of the step before. Its enlarged camera agrees with it in referenceZ.
    EXPECT_NE(closing->MainView->CameraData, last->MainView->CameraData);
    EXPECT_EQ(closing->MainView->EnlargedCameraData->referenceZ, closing->MainView->CameraData->referenceZ);

    const auto finale =
        EndOnAHighTimelineBuilder::CreateInstructionTimeline(car.Data, car.Context->StepCameraProcessor);
    ASSERT_THAT(KindsOf(*finale), ElementsAre("CustomBiStep_Last"));
    EXPECT_FALSE(finale->GetCurrentStep()->As<BiStep>()->MainView->ActiveBricks.empty());
}

// The closing step lists no parts, so the panel is away while it shows: its model must not keep the panel's room.
TEST(TimelineContext, AClosingStepThatTheStoryFollowsFramesTheModelWithoutThePanelsRoomToo) {
    const SampleTimeline inventor(Sku::WORKSHOP, "Inventor");
    const std::vector<std::string> kinds = KindsOf(*inventor.Timeline);
    // With the story's media after it, the closing step is not the last one and its kind has no
    // "_Last", so it is searched for by name. The result is checked before it serves as an index.
    const auto closingAt = std::ranges::find(kinds, "CustomBiStep");
    ASSERT_NE(closingAt, kinds.end());
    ASSERT_EQ(kinds.back(), "MediaStep_Image");

    const BiStep* closing = inventor.Step(static_cast<int>(closingAt - kinds.begin()));
    const BiStep* last = inventor.Step(static_cast<int>(closingAt - kinds.begin()) - 1);
    EXPECT_FALSE(closing->HasEopContent());
    // Unlike a closing step that ends the path, this one shares both cameras with the step before
    // it.
    EXPECT_EQ(closing->MainView->CameraData, last->MainView->CameraData);
    ASSERT_NE(closing->MainView->EnlargedCameraData, nullptr);
    EXPECT_EQ(closing->MainView->EnlargedCameraData, last->MainView->EnlargedCameraData);
    // The x of the padding is its left side, where the enlarged camera keeps less room free.
    EXPECT_LT(closing->MainView->EnlargedCameraData->padding.x, closing->MainView->CameraData->padding.x);
}

TEST(TimelineContext, TheExploreTimelineDropsOnlyTheVideos) {
    const SampleTimeline machine(Sku::WORKSHOP, "Machine");
    ExpectNumberedWithoutGaps(*machine.Timeline);
    std::vector<std::string> kinds = KindsOf(*machine.Timeline);
    // Exactly one video has to be there to remove; with none, the comparison at the end would not
    // show that videos are dropped.
    ASSERT_EQ(std::erase(kinds, "MediaStep_Video"), 1u);

    // A timeline over all steps plays the story that names no path.
    StoryData& story =
        *std::ranges::find(machine.Data->EnrichmentData->Paths, machine.Flags.SubBuildId, &StoryData::Uuid);
    // Without its id the story belongs to no single path. The image put in front of it exists only
    // since the first timeline was built, so finding its kind at the head of the new one shows
    // that the story was read again.
    story.Uuid.clear();
    story.Story.insert(story.Story.begin(), std::make_shared<ImageMediaData>());
    kinds.insert(kinds.begin(), "MediaStep_Image");

    const auto explore = TimelineFactory::CreateMergedExploreTimeline(machine.Context);
    ExpectNumberedWithoutGaps(*explore);
    EXPECT_EQ(KindsOf(*explore), kinds);
}

TEST(TimelineContext, AnAssemblyStepListsTheModelsThatItBringsIn) {
    const SampleTimeline flow(Sku::PARALLEL_FLOW);
    BuildingInstructionInfoMap infos;
    for (const auto& accessor : flow.Product.LoadAllBricks()) {
        const auto info = Make<BuildingInstructionInfo>();
        // The number of entries so far serves as the index, 0 for the first accessor, then 1 and
        // 2. This holds only because the entry is added at the end of the loop and the accessors
        // come in the order of the instructions.
        info->BuildingInstruction =
            flow.SubModel->BuildingExperience()->BuildingInstructions[infos[flow.SubModel].size()];
        info->TimelineContexts = {flow.BuildContext({accessor})};
        infos[flow.SubModel].push_back(info);
    }

    int assemblySteps = 0;
    for (const BuildingInstructionInfo* info : infos[flow.SubModel]) {
        const TimelineSelectionFlags flags{.SubBuildId = info->BuildingInstruction->PersistentId};
        // The timeline is declared in the loop's header, so it stays alive while its steps are
        // visited. It is given the infos of all instructions, which is why the map is completed
        // first.
        for (const auto timeline = TimelineFactory::CreateInstructionTimeline(info->TimelineContexts[0], flags, infos);
             TimelineStep * entry : timeline->Timeline()) {
            const auto* step = entry->As<ZemoraStep>();
            if (!step || !step->IsAssemblyStep()) continue;
            ++assemblySteps;
            EXPECT_FALSE(step->EopBricks().empty());
            // Only the last instruction puts the models of the others together, so an assembly
            // step in an earlier one is an error.
            EXPECT_EQ(info, infos[flow.SubModel].back().Get());
        }
    }
    EXPECT_GT(assemblySteps, 0);
}

TEST(TimelineContext, StepsKnowTheirLookAlikesRulersVideosAndClicks) {
    const SampleTimeline machine(Sku::WORKSHOP, "Machine");
    // Finds the first step that has this brick among its own, which is the step that places it.
    const auto placedIn = [&](const SceneBrick* brick) {
        return machine.FirstStep([&](const ZemoraStep& step) { return Contains(step.Bricks, brick); });
    };

    int lookAlikes = 0;
    for (const ZemoraStep* step : machine.Data->Steps) {
        for (const auto& [design, others] : step->BrickConflicts) {
            for (const BrickInfo& info : others) {
                ++lookAlikes;
                const SceneBrick* other = machine.Data->BricksMap.at(info.Brick);
                // A look-alike has to be still unplaced, so its step comes later. It must also
                // share the bag and have a similar colour to a brick of this step with the listed
                // design; otherwise nobody could take one for the other.
                EXPECT_GT(placedIn(other)->ChronologicalIndex(), step->ChronologicalIndex());
                EXPECT_TRUE(std::ranges::any_of(step->Bricks, [&](const SceneBrick* own) {
                    return own->Id() == design && own->Bag == other->Bag &&
                           HasSimilarColorWith(*own->Brick, *info.Brick);
                }));
            }
        }
    }
    EXPECT_GT(lookAlikes, 0);

    // Of the two axles, only the first can be mistaken for one that is still in the bag.
    const auto measured =
        Filter(machine.Data->Steps, [](const ZemoraStep* step) { return !step->AlignmentConflicts.empty(); });
    ASSERT_EQ(measured.size(), 1u);
    EXPECT_EQ(measured[0]->AlignmentConflicts[0]->TavoLength(), 3);
    // FirstStep throws if no step fits, so the absence of an exception means that some step has
    // special elements.
    EXPECT_NO_THROW(machine.FirstStep([](const ZemoraStep& step) { return !step.SpecialElements().empty(); }));

    // Several bricks with a hole are in view when the pin goes in; it goes into that of the step before.
    const ZemoraStep* pinStep = machine.FirstStep(
        [](const ZemoraStep& step) { return step.HasClickIcon() && step.Bricks.front()->Id() == "620600"; });
    // The count is checked with ASSERT, because the lines below index the first connection. Its
    // first brick is the pin, its second the brick that the step just before has placed.
    ASSERT_EQ(pinStep->ClickConnections.size(), 1u);
    EXPECT_EQ(pinStep->ClickConnections[0].FirstBrick.Get(), pinStep->Bricks.front().Get());
    EXPECT_EQ(placedIn(pinStep->ClickConnections[0].SecondBrick)->ChronologicalIndex(),
              pinStep->ChronologicalIndex() - 1);
}

} // namespace

} // namespace QudaPlatform
