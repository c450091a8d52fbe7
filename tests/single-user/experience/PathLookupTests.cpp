/*
 * Checks the lookups that turn saved names, ids, graph nodes and progress into a path of a
 * product. The PathLookups tests load a sample product, get a progress store that persists
 * nothing, and pass both to the lookups. Load has to come first in each of them, because Set,
 * Model, Path and Complete read what it sets up. The last test stands apart and loads a product
 * per case to see when editing brick animations is offered.
 */
#include "single-user/experience/PathLookup.h"

#include "content/loading/SkuAssetAccessor.h"
#include "content/product/SubModelInfo.h"
#include "instructions/model/BuildingExperience.h"
#include "services/settings/Persistence.h"
#include "support/content/LoadedProduct.h"
#include "support/engine/Pixels.h"
#include "timeline-data/flow/GraphNodeExtensions.h"

namespace Testing {
namespace {

using namespace QudaPlatform;
using namespace QudaPlatform::PathLookup;

struct PathLookups : GraphicsTest {
    // The store is built from the SkuInfo that loading the product provides, so the two steps
    // cannot change places.
    void Load(const std::string& number) {
        Product.Load(number);
        Store = Make<SkuProgressController>(&Set(), "user", PersistenceFactory::CreateNoPersistence());
        Store->Load();
    }

    SkuInfo& Set() const { return *Product.Accessor->SkuInfo; }
    SubModelInfo& Model(int index = 0) const { return *Product.SubModel(index); }

    // Searches the first model only. A misspelt name throws and so fails the test, where an empty
    // location might slip through a check for none.
    PathLocation Path(std::string_view name) const {
        for (MekLib::SubBuild* path : PathsOf(Model()))
            if (path->Name == name) return {&Model(), path};
        throw std::runtime_error("There is no such path.");
    }

    // Puts the path at its last step. The index counts from zero, so a path of 12 steps is saved
    // with index 11.
    void Complete(std::string_view name) const {
        const PathProgress record = Store->GetPathProgress(&Model(), Path(name).Path);
        record->started = true;
        record->savedStepIndex = record->totalSteps - 1;
    }

    static std::string NameOf(const PathLocation& location) { return location ? *location.Path->Name : "none"; }

    LoadedProduct Product;
    Ref<SkuProgressController> Store;
};

TEST_F(PathLookups, TheLastPathIsFoundByIdAndThenByName) {
    Load(Sku::LIGHTHOUSE);
    const std::string id = Model().VxId;
    const std::string revision = Model().Revision;
    const std::string cottageId = *Path("Cottage").Path->PersistentId;

    // Id and revision together find the model although its name has changed, and the path's id
    // wins over the name Harbour.
    EXPECT_EQ(NameOf(FindLastEntered(Set(), {"renamed", id, revision, "Harbour", cottageId})), "Cottage");
    // The revision no longer matches, so the model is found by its name; the path's id is unknown
    // too, so its name decides.
    EXPECT_EQ(NameOf(FindLastEntered(Set(), {Model().Name, id, "old", "Harbour", "gone"})), "Harbour");
    // An id with the wrong revision is not enough when the name fails as well, even though the
    // path's id exists.
    EXPECT_EQ(NameOf(FindLastEntered(Set(), {"gone", id, "old", "Harbour", cottageId})), "none");
    EXPECT_EQ(NameOf(FindLastEntered(Set(), {Model().Name, id, revision, "gone", " "})), "none");
    EXPECT_EQ(NameOf(FindLastEntered(Set(), {Model().Name, id, revision, "", cottageId})), "none");
}

TEST_F(PathLookups, TheFirstOpenPathFollowsTheGraphAndNotTheFile) {
    Load(Sku::LINEAR_FLOW);
    const auto locks = ProgressLockFactory::Create(&Set(), Set().SubModels, Store);
    // Nothing is built yet, so the first unlocked path must be the first in dependency order. The
    // check after it makes sure this product's list really starts with another path, or the test
    // would prove nothing.
    EXPECT_EQ(GetFirstUnlockedPath(Model(), *locks)->Name, locks->GetOrderedByDependency().front());
    EXPECT_NE(GetFirstUnlockedPath(Model(), *locks), PathsOf(Model()).front());
}

TEST_F(PathLookups, AChoiceInAGraphLeadsToItsBranchAndBack) {
    Load(Sku::WORKSHOP);
    const MekLib::ChoiceNode* choice = GetRootChoiceNode(Model().BuildingExperience()->Graph);
    EXPECT_EQ(NameOf(GetChoicePathArgs(Set(), Model(), choice->Children.at(0)->PersistentId)), "Rocket");
    EXPECT_EQ(NameOf(GetChoicePathArgs(Set(), Model(), choice->Children.at(1)->PersistentId)), "Robot");
    EXPECT_EQ(NameOf(GetChoicePathArgs(Set(), Model(), "unknown")), "none");

    const WayBack back = FindWayBackFromChoice(Set(), Model(), "Robot");
    EXPECT_EQ(NameOf(back.Target), "Moving in");
    EXPECT_EQ(back.Choice, choice);
    // Machine is a path of this product but no branch of the choice, and unknown is no path at
    // all. Neither has a way back.
    for (const char* outside : {"Machine", "unknown"})
        EXPECT_EQ(NameOf(FindWayBackFromChoice(Set(), Model(), outside).Target), "none");
}

TEST_F(PathLookups, AChoiceBetweenModelsLeadsToTheModelAndBackToTheFirst) {
    Load(Sku::ANIMALS);
    // Here the choice names a model by its id: sm03 is the third model, at index 2. An id that no
    // model has gives a location that tests as false.
    EXPECT_EQ(GetChoicePathArgs(Set(), Model(), "sm03").SubModel, &Model(2));
    EXPECT_FALSE(GetChoicePathArgs(Set(), Model(), "sm09"));
    EXPECT_EQ(FindWayBackFromChoice(Set(), Model(2), "").Target.SubModel, &Model());
}

TEST_F(PathLookups, AChoiceWaitsForTheOtherPathsBeforeIt) {
    Load(Sku::WORKSHOP);
    EXPECT_FALSE(MustChoiceWait(Path("Rocket"), *Store));
    // The wait is checked before each completion, so it is seen with none, one and two of the
    // three paths done. Only the third ends it.
    for (const char* path : {"Workshop", "Machine", "Inventor"}) {
        EXPECT_TRUE(MustChoiceWait(Path("Moving in"), *Store)) << path;
        Complete(path);
    }
    EXPECT_FALSE(MustChoiceWait(Path("Moving in"), *Store));
}

TEST_F(PathLookups, TheOpeningStoryGoesToTheFirstPathEnteredAndTheClosingOneToTheLastLeft) {
    Load(Sku::LIGHTHOUSE);
    EnrichmentDataModel story;
    // One null item in each list is enough, since the test asks only whether a list comes back
    // empty.
    story.PrependStoryItems = story.AppendStoryItems = {nullptr};
    SubmodelProgressSettings* record = Store->GetSubModelProgress(&Model()).get();
    // As the host hands it back.
    record->prependStoryItemsAsignee = record->appendStoryItemsAsignee = "";

    // The order of these calls matters: the first gives the opening story to Cottage and notes
    // that in the record, so Harbour gets nothing while Cottage can ask again.
    EXPECT_FALSE(GetPrependStoryItems(&story, record, "Cottage").empty());
    EXPECT_TRUE(GetPrependStoryItems(&story, record, "Harbour").empty());
    EXPECT_FALSE(GetPrependStoryItems(&story, record, "Cottage").empty());

    Complete("Cottage");
    // Lighthouse is still open as well, so Harbour would not be the last path left and gets no
    // closing story yet.
    EXPECT_TRUE(GetAppendStoryItems(&story, record, "Harbour").empty());
    Complete("Lighthouse");
    // Now Harbour alone is open. Cottage is finished and gets nothing; Harbour gets the story and
    // keeps it once completed.
    EXPECT_TRUE(GetAppendStoryItems(&story, record, "Cottage").empty());
    EXPECT_FALSE(GetAppendStoryItems(&story, record, "Harbour").empty());
    Complete("Harbour");
    EXPECT_FALSE(GetAppendStoryItems(&story, record, "Harbour").empty());
}

TEST(BrickAnimationEditing, IsOfferedOnlyOnTheProtectedBackEndForAModelThatFliesIn) {
    struct Case {
        ServiceBackend Backend;
        bool WithoutFlyIns;
        bool Offered;
    };
    for (const auto& [backend, withoutFlyIns, offered] :
         {Case{ServiceBackend::PROTECTED, false, true}, Case{ServiceBackend::PRODUCTION, false, false},
          Case{ServiceBackend::QA, false, false}, Case{ServiceBackend::PROTECTED, true, false}}) {
        // Each case loads its own product, because clearing the animation data changes the loaded
        // model. The environment is set before loading.
        LoadedProduct car;
        car.Options.ServiceEnvironment = backend;
        car.Load(Sku::CAR);
        SubModelInfo& model = *car.SubModel();
        if (withoutFlyIns) model.ClearBrickAnimationData();
        EXPECT_EQ(CanEditBrickAnimations(car.Accessor->AssetProvider(), model, model.FirstBuildingInstruction()),
                  offered)
            << EnumName(backend) << (withoutFlyIns ? " without fly-ins" : "");
        // Without a building instruction nothing is offered, whatever the back end.
        EXPECT_FALSE(CanEditBrickAnimations(car.Accessor->AssetProvider(), model, nullptr));
    }
}

} // namespace
} // namespace Testing
