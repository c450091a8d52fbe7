/*
 * Checks how a grouping assigns assembly nodes to the paths of a graph, and how a context factory
 * turns a product with its progress, choices and locks into hotspots or into entries for selecting
 * a model. The HubContext tests share one Options object: Load fills it, the test then changes
 * progress, flags or the camera in it, and Factory() builds a factory from it, so the calls go in
 * that order. Progress records are reached through pointers and changed in place, which is how a
 * test plays the part of a builder.
 */
#include "content/product/SkuInfo.h"
#include "engine/graphics/Texture.h"
#include "engine/storage/Resources.h"
#include "instructions/model/BuildingExperience.h"
#include "rendering/TRPCamera.h"
#include "rendering/TavoRenderPipeline.h"
#include "single-user/cards/ExperienceUtility.h"
#include "single-user/hub-context/AssemblyGrouping.h"
#include "single-user/hub-context/HomeOfYourModelContextFactory.h"
#include "support/engine/Pixels.h"
#include "support/services/ServicesHost.h"
#include "support/timeline-data/Sketch.h"
#include "support/timeline/SampleTimeline.h"

namespace QudaPlatform {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// Marks the last step as the saved one. The index is derived from totalSteps, so that has to be
// set first: 20 steps give index 19.
void Complete(PathProgressSettings& record) {
    record.started = true;
    record.savedStepIndex = record.totalSteps - 1;
}

// An assembly goes to the path that was completed last, or to the one still open when only one is
// done. After "a", the nodes j and k continue b; after "ab", b was finished last and keeps them;
// after "ba", they go to a.
TEST(AssemblyGrouping, JoinsAnAssemblyToThePathThatItContinues) {
    using namespace Sketch;
    // Both a and b lead into j, then k and z follow in a row, so j has two paths that it could
    // continue.
    const auto experience = Read({Graph({Nodes("a b j k z"), Edges("a>j b>j j>k k>z")})});
    const BINodeList assemblies = Filter(GetAllBINodes(experience->Graph), [](const MekLib::BINode* node) {
        return node->PersistentId == "j" || node->PersistentId == "k";
    });

    const std::pair<std::string, std::string> cases[] = {
        {"", "a b z "}, {"a", "bjk a z "}, {"b", "ajk b z "}, {"ab", "bjk a z "}, {"ba", "ajk b z "}};
    for (const auto& [completedInOrder, expected] : cases) {
        const AssemblyGrouping grouping(experience->Graph, assemblies, [&](const MekLib::BINode* node) {
            const auto record = std::make_shared<PathProgressSettings>();
            // The position in the text is the turn in which a path was completed. In "ba", b gets
            // turn 0 and a gets turn 1, so the last activity of a is one hour later.
            if (const size_t turn = completedInOrder.find(node->PersistentId); turn != std::string::npos) {
                Complete(*record);
                record->lastActivity = record->lastActivity + std::chrono::hours(turn);
            }
            return record;
        });
        // Flattens the groups into text, a blank after each, so that one comparison covers the
        // members, their order and the order of the groups.
        std::string groups;
        for (const BINodeList& group : grouping.Groups()) {
            for (const MekLib::BINode* node : group) groups += node->PersistentId;
            groups += ' ';
        }
        EXPECT_EQ(groups, expected) << "completed: " << completedInOrder;
    }
}

struct HubContext : GraphicsTest {
    // Runs before the members of the fixture are destroyed, so the instructions are cleaned up
    // while the host and the sample still exist.
    void TearDown() override {
        for (const auto& [subModel, infos] : Options.SubModelToBuildingInstructionInfos)
            for (BuildingInstructionInfo* info : infos) info->Cleanup();
    }

    // Fills Options for one product. The saved progress is loaded before the lock is created,
    // because the lock is given the same controller.
    void Load(const std::string& product) {
        Sample.Product.Load(product);
        const Ref<SkuInfo> sku = Sample.Product.Accessor->SkuInfo;
        Options.SkuProgressController = Make<SkuProgressController>(sku, "builder", Host->Persistence);
        Options.SkuProgressController->Load();
        Options.ProgressLockImplementation =
            ProgressLockFactory::Create(sku, sku->SubModels, Options.SkuProgressController);
        // One set of instructions for each sub-model, in the order of the product. The selection
        // tests count on the last one loaded being Sample.SubModel, which is entry 2 of 3 there.
        for (int index = 0; index < Count(sku->SubModels); ++index)
            Options.SubModelToBuildingInstructionInfos[sku->SubModels[index]] = Sample.LoadInstructions(index);
    }

    // Makes a new factory at each call, so a test that checks what a factory remembers between two
    // contexts must hold on to one.
    Ref<HomeOfYourModelContextFactory> Factory() const { return Make<HomeOfYourModelContextFactory>(Options); }

    /// For the covers that are drawn rather than downloaded.
    SceneObject* LendCamera() {
        RenderPipeline::SetAsset(Resources::Load<TavoRenderPipelineAsset>(TavoRenderPipelineAsset::RESOURCE_PATH));
        SceneObject* eye = SceneObject::Create("Camera");
        eye->AddComponent<Camera>();
        // The accessor keeps the component itself, so it is of use only until the caller destroys
        // the returned object at the end of the test.
        Options.CameraAccessor = [camera = eye->AddComponent<TRPCamera>()] { return camera; };
        return eye;
    }

    // Names each hotspot by its first sub-build, so no node may have an empty list of them. A
    // missing name becomes an empty text instead of failing.
    static std::vector<std::string> Hotspots(const HomeOfYourModelContext& context) {
        return Map(context.HotspotInfos,
                   [](const Hoym::Node* node) { return node->PathSubBuilds.front()->Name.value_or(""); });
    }

    Ref<ServicesHost> Host = Make<ServicesHost>();
    SampleTimeline Sample;
    HomeOfYourModelContextFactory::Options Options;
};

TEST_F(HubContext, WithoutAGraphEachPathOfTheFinishedModelIsAHotspot) {
    Load(Sku::LIGHTHOUSE);
    const auto context = Factory()->CreateHomeOfYourModelContextFromSelection(Sample.SubModel);
    ASSERT_THAT(context->HotspotInfos, SizeIs(3));
    for (const Hoym::Node* node : context->HotspotInfos) {
        EXPECT_THAT(node->PathProgressSettings.PathProgressSettings, SizeIs(1));
        EXPECT_FALSE(node->SceneBricks.empty());
        EXPECT_FALSE(node->Steps.empty());
    }
    // With nothing to select between, the result is an empty optional, and an empty selection is
    // refused with an exception.
    EXPECT_FALSE(Factory()->TryGetModelSelectionData());
    EXPECT_THROW(Factory()->CreateHomeOfYourModelContextFromSelection({}), NotSupportedException);
}

TEST_F(HubContext, AMadeChoiceAddsOnlyItsBranchAndTheBaseModelIsForcedOnce) {
    Load(Sku::WORKSHOP);
    const auto open = Factory()->CreateHomeOfYourModelContextFromSelection(Sample.SubModel);
    EXPECT_THAT(Hotspots(*open), ElementsAre("Workshop", "Machine", "Inventor", "Moving in"));
    EXPECT_THAT(open->HotspotInfos[0]->Predecessors, IsEmpty());
    // Index 3 is "Moving in", which comes after three others, while "Workshop" at index 0 can be
    // started at once.
    EXPECT_THAT(open->HotspotInfos[3]->Predecessors, SizeIs(3));
    EXPECT_THAT(open->ChoicesViewApplicationData, SizeIs(2));
    EXPECT_FALSE(open->ChoiceData);

    const MekLib::ChoiceNode* choice = GetRootChoiceNode(Sample.SubModel->BuildingExperience()->Graph);
    // Records the second option by its identifiers, as a pair of the choice and the chosen child.
    // The same index 1 picks the expected view from ChoicesViewApplicationData below.
    Options.SkuProgressController->GetChoiceProgress().Choices = {
        {choice->PersistentId, choice->Children.at(1)->PersistentId}};
    Options.IsForceOpeningBaseModel = true;
    // Both contexts come from one factory, since the forced opening holds for the first of them
    // only: that one has just "Ready", the next has the usual four and "Robot" from the chosen
    // branch.
    const Ref<HomeOfYourModelContextFactory> factory = Factory();
    EXPECT_THAT(Hotspots(*factory->CreateHomeOfYourModelContextFromSelection(Sample.SubModel)), ElementsAre("Ready"));

    const auto made = factory->CreateHomeOfYourModelContextFromSelection(Sample.SubModel);
    EXPECT_THAT(Hotspots(*made), ElementsAre("Workshop", "Machine", "Inventor", "Moving in", "Robot"));
    EXPECT_EQ(made->Overview.ViewInfo, open->ChoicesViewApplicationData.at(1).EOAHView);
    EXPECT_TRUE(made->ChoiceData);
}

TEST_F(HubContext, SeveralSubModelsAreOfferedWithCoverProgressAndReset) {
    Load(Sku::ANIMALS_IN_HUB);
    Await(ExperienceUtility::DownloadCardCoverAssets(Sample.Product.Accessor, {}, {}));
    SceneObject* eye = LendCamera();
    // The record belongs to the controller's progress, so completing it here shows up in the
    // entries made further down.
    const PathProgress record =
        Options.SkuProgressController->GetPathProgress(Sample.SubModel, PathsOf(*Sample.SubModel).at(0));
    // Has to precede Complete, which works out the saved index from it, here 19.
    record->totalSteps = 20;
    Complete(*record);

    const auto entries = Factory()->TryGetModelSelectionData().value();
    ASSERT_THAT(entries, SizeIs(3));
    EXPECT_TRUE(entries[2].Image);
    EXPECT_EQ(entries[0].GetProgress(), 0);
    EXPECT_GT(entries[2].GetProgress(), 0);
    // The entry reads its progress anew at each call, so the same entry reports 0 right after the
    // reset.
    entries[2].DeleteProgress();
    EXPECT_EQ(entries[2].GetProgress(), 0);
    EXPECT_EQ(Factory()->CreateHomeOfYourModelContextFromSelection(entries[2].Obj)->SubModel, Sample.SubModel);
    eye->Destroy();
}

TEST_F(HubContext, AModelThatTheGraphKeepsShutSaysSoAndNamesWhatOpensIt) {
    Load(Sku::ANIMALS_IN_HUB);
    Await(ExperienceUtility::DownloadCardCoverAssets(Sample.Product.Accessor, {}, {}));
    SceneObject* eye = LendCamera();
    const Ref<SubModelInfo> duck = Sample.Product.Accessor->SkuInfo->SubModels.at(0);
    const PathProgress duckPath = Options.SkuProgressController->GetPathProgress(duck, PathsOf(*duck).at(0));
    // Nine steps with index 2 saved: the duck is begun but not finished, which still keeps the
    // other two models shut.
    duckPath->totalSteps = 9;
    duckPath->started = true;
    duckPath->savedStepIndex = 2;
    std::vector<std::string> sentToHost;
    // Keeps the JSON of each save from here on. The list is captured by reference and must outlive
    // the saves.
    Options.SkuProgressController->SettingsSaved +=
        [&](const SkuProgressSettings& record) { sentToHost.push_back(record.ToHostJson()); };

    const auto entries = Factory()->TryGetModelSelectionData().value();
    ASSERT_THAT(entries, SizeIs(3));
    EXPECT_THAT(Map(entries, [](const auto& entry) { return entry.IsLocked(); }), ElementsAre(false, true, true));
    EXPECT_THAT(entries[0].OpenedBy, IsEmpty());
    EXPECT_THAT(entries[1].OpenedBy, ElementsAre(duck->VxId));
    EXPECT_THAT(entries[2].OpenedBy, ElementsAre(duck->VxId));
    // Changes the record directly, without a save, so the single message counted below stems from
    // DeleteProgress. The lock follows at once, with the entries made before.
    Complete(*duckPath);
    EXPECT_FALSE(entries[1].IsLocked()) << "a built duck opens the turtle";

    // The host hears of a reset at once: a kill before the next step must not bring the progress back.
    entries[0].DeleteProgress();
    ASSERT_THAT(sentToHost, SizeIs(1));
    // Parses the message back, to show that the host receives the progress after the reset and not
    // the state before it.
    const SkuProgressSettings sent = SkuProgressSettings::FromJson(sentToHost[0]);
    EXPECT_FALSE(sent.submodelsProgressList.at(0)->pathsProgressList.at(0)->started);
    EXPECT_TRUE(entries[1].IsLocked());
    eye->Destroy();
}

TEST_F(HubContext, AnUpFrontChoiceBetweenPathsOffersEachWithItsCoverAndOpensOnIt) {
    Load(Sku::UPFRONT_PATHS);
    SceneObject* eye = LendCamera();
    const auto entries = Factory()->TryGetModelSelectionData().value();
    ASSERT_THAT(entries, SizeIs(2));
    const std::string names[] = {"Short post", "Tall post"};
    for (int at = 0; at < 2; ++at) {
        // The selection is a variant that holds a graph node here, where the other tests get a
        // sub-model. std::get throws if it holds anything else.
        const auto* option = std::get<MekLib::BaseNode*>(entries[at].Obj)->As<MekLib::BINode>();
        ASSERT_TRUE(option);
        EXPECT_EQ(option->Name, names[at]);
        EXPECT_EQ(entries[at].Identifier, option->PersistentId);
        ASSERT_TRUE(entries[at].Image);
        EXPECT_GT(entries[at].Image->Width(), 0);
        // Passing an entry's own object back opens a context with that option as its sole hotspot.
        EXPECT_THAT(Hotspots(*Factory()->CreateHomeOfYourModelContextFromSelection(entries[at].Obj)),
                    ElementsAre(names[at]));
    }
    // Each cover is drawn of its own option.
    EXPECT_NE(entries[0].Image->ToBitmap(), entries[1].Image->ToBitmap());
    eye->Destroy();
}

// Options that are groups instead of single paths make the request itself throw, before there is
// an entry to pick.
TEST_F(HubContext, AnUpFrontChoiceBetweenGroupsCannotBeOffered) {
    Load(Sku::UPFRONT_CHOICE);
    SceneObject* eye = LendCamera();
    EXPECT_THROW(Factory()->TryGetModelSelectionData(), NotSupportedException);
    eye->Destroy();
}

} // namespace
} // namespace QudaPlatform
