/*
 * Tests how building progress is stored, exchanged with the host and turned into locks. Small
 * instruction files are sketched in code, parsed into sub-models and wrapped in a product that
 * loads its store and then creates the matching lock scheme. Tests mark paths as finished or make
 * choices, and then read completion and locks back. Many build a second product over the same
 * preferences to act as a restart, so what one product saves is what the next one loads. The lock
 * tests cover graphs of paths inside a sub-model, graphs between sub-models, and a mix of both.
 */
#include "content/assets/TextAsset.h"
#include "content/product/SubModelInfo.h"
#include "engine/text/Strings.h"
#include "instructions/model/BuildingExperience.h"
#include "single-user/progress/ProgressLock.h"
#include "single-user/tracking/VanillaTrackingEventFactory.h"
#include "support/engine/Frames.h"
#include "support/timeline-data/GraphShapes.h"
#include "timeline-data/side-data/EnrichmentDataModel.h"

#include <gmock/gmock.h>

namespace QudaPlatform {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
namespace Shapes = Sketch::GraphShapes;

Ref<SubModelInfo> SubModel(const std::string& name, const Sketch::Pieces& file, std::string revision = "A") {
    const auto subModel = Make<SubModelInfo>();
    subModel->Name = subModel->VxId = name;
    subModel->Revision = std::move(revision);
    subModel->ZemoraAsset = Make<XmlAsset>(AssetArgs{}, Sketch::Write(file));
    // Parses the instructions just written, so the asset has to be set first. The paths that the
    // tests look up by name come from here.
    PathParser::PopulatePaths(*subModel);
    return subModel;
}

/// Without a graph: the first step mounts the paths "body" and "roof".
Sketch::Pieces House(std::string roofBrick = "tile", std::string roofName = "roof") {
    using namespace Sketch;
    // Both paths have two steps. That is where the total of 2 comes from, and finishing a path
    // means reaching index 1.
    const Piece body = SubBuild("body", {Step("b1", {In("wall")}), Step("b2", {In("door")})});
    // A new name alters just the name attribute and leaves the steps as they are, while a new
    // brick alters the first step. The reload test needs to vary the two separately.
    const Piece roof = SubBuild("roof", {Attribute("name", roofName), Step("r1", {In(roofBrick), Added(roofBrick)}),
                                         Step("r2", {In("chimney")})});
    return {Instruction("house", {Step("all", {body, roof, EndOnHigh()})})};
}

/// A loaded product with its store and its locking scheme.
struct Product {
    // The order matters. The graph has to be in place before the store and the lock are made, and
    // the store is loaded before the lock is created from it.
    explicit Product(std::vector<Ref<SubModelInfo>> subModels, std::optional<std::string> dependencyGraph = {})
        : Sku(Make<SkuInfo>("900_1", std::move(subModels))) {
        if (dependencyGraph) Sku->DependencyGraphAsset = Make<JsonAsset>(AssetArgs{}, dependencyGraph, true);
        Store = Make<SkuProgressCatalog>("ada", PersistenceFactory::CreatePlayerPrefsPersistence())
                    ->GetSkuProgressController(Sku);
        // Subscribed before Load, so a record saved while loading is caught as well. The handler
        // keeps a pointer to this object, so a product must stay where it was constructed;
        // returning one straight from a function is fine, since such a result is built in place.
        Store->SettingsSaved += [this](const SkuProgressSettings& record) { SentToHost = record.ToHostJson(); };
        Store->Load();
        Lock = ProgressLockFactory::Create(Sku, Sku->SubModels, Store);
    }

    SubModelInfo* Model(int index = 0) const { return Sku->SubModels.at(index); }
    // Throws if no path has this name, so a misspelt name fails the test at once.
    MekLib::SubBuild* Path(std::string_view name, int model = 0) const {
        return Filter(PathsOf(*Model(model)), [&](auto* path) { return path->Name == name; }).at(0);
    }
    // Gives the live record inside the store. A change through it is seen by the store right away
    // but is written out only by a later save.
    PathProgressSettings& Record(std::string_view name, int model = 0) const {
        return Require(Store->GetPathProgress(Model(model), Path(name, model)));
    }
    // The last step has index totalSteps - 1, so a path of two steps is finished at index 1.
    // Saving also refreshes the JSON that the host receives.
    void Finish(std::string_view name, int model = 0) const {
        Record(name, model).started = true;
        Record(name, model).savedStepIndex = Record(name, model).totalSteps - 1;
        Store->Save();
    }
    bool IsLocked(std::string_view name, int model = 0) const {
        return Lock->IsLocked(Model(model), Path(name, model));
    }

    Ref<SkuInfo> Sku;
    Ref<SkuProgressController> Store;
    Ref<IProgressLockImplementation> Lock;
    // The record from the latest save, in the host's form. Each save replaces the one before.
    std::string SentToHost;
};

TEST(Progress, SurvivesARestartAndTheRoundTripThroughTheHost) {
    const Product first({SubModel("house", House())});
    EXPECT_EQ(first.Record("roof").totalSteps, 2);
    first.Store->OpenBag(2);
    // Opening the same bag twice must leave one entry, as the list read back at the end shows.
    first.Store->OpenBag(2);
    first.Store->SaveTimeSpentInPath(first.Model(), first.Path("body"), 1.5f);
    first.Finish("body");
    // One of the two paths is finished.
    EXPECT_EQ(first.Store->GetCompletionPercentage(), 0.5f);
    Preferences::Reload();
    EXPECT_THAT(Preferences::GetString("Default_SkuProgressController_ada_900_1"),
                testing::HasSubstr(R"("lastActivity":"1970-01-01T00:00:00Z")"));
    EXPECT_EQ(Product({SubModel("house", House())}).Store->GetCurrentSettings(), first.Store->GetCurrentSettings());

    EXPECT_FALSE(Strings::Contains(first.SentToHost, "unlocks") || Strings::Contains(first.SentToHost, "null"));
    // With the preferences wiped, the second product can get its progress only from the JSON that
    // went to the host.
    Preferences::DeleteAll();
    SkuProgressHelper("ada").SetProgress(SkuProgressSettings::FromJson(first.SentToHost), "900_1");
    const Product second({SubModel("house", House())});
    EXPECT_TRUE(second.Record("body").IsCompleted());
    EXPECT_EQ(second.Store->GetTimeSpentInSubModel(second.Model()), 1.5f);
    EXPECT_THAT(second.Store->GetOpenedBags(), ElementsAre(2));
}

TEST(Progress, TheHostHearsOfTheLoadedProductWhicheverIdItsRecordCarries) {
    const Product built({SubModel("house", House())});
    built.Finish("body");
    for (const std::string& skuId : {"900_2", ""}) {
        SkuProgressSettings handedBack = SkuProgressSettings::FromJson(built.SentToHost);
        // The host may hand back a record with a foreign or an empty id. The store has to keep the
        // progress and put its own product's id in its place.
        handedBack.skuId = skuId;
        SkuProgressHelper("ada").SetProgress(std::move(handedBack), "900_1");
        const Product product({SubModel("house", House())});
        EXPECT_TRUE(product.Record("body").IsCompleted()) << skuId;
        EXPECT_EQ(SkuProgressSettings::FromJson(product.SentToHost).skuId, "900_1") << skuId;
        EXPECT_EQ(product.Store->GetCurrentSettings().skuId, "900_1") << skuId;
    }
}

TEST(Progress, TheRoundTripThroughTheHostKeepsWhichPathWasBuiltLast) {
    // Simulated time lets the test move the clock on by a minute without waiting, so the two paths
    // get clearly different times of activity.
    Time::Simulate();
    const Product first({SubModel("house", House())});
    first.Record("body").started = true;
    first.Store->SaveTimeSpentInPath(first.Model(), first.Path("body"), 1);
    Time::Advance(60s);
    first.Finish("roof");
    first.Store->SaveTimeSpentInPath(first.Model(), first.Path("roof"), 1);
    // As one multi-build path, whatever comes before the part that was built last counts as built.
    const auto bothOf = [](const Product& product) {
        return CompoundPathProgressSettings({product.Store->GetPathProgress(product.Model(), product.Path("body")),
                                             product.Store->GetPathProgress(product.Model(), product.Path("roof"))});
    };
    // The body is begun but not finished. It still counts in full because the roof, which comes
    // after it, was active last.
    EXPECT_FLOAT_EQ(bothOf(first).GetPathProgress(), 1);

    SkuProgressHelper("ada").SetProgress(SkuProgressSettings::FromJson(first.SentToHost), "900_1");
    const Product second({SubModel("house", House())});
    EXPECT_EQ(second.Record("roof").lastActivity.ToString(), first.Record("roof").lastActivity.ToString());
    // This holds only if the times of activity came through the JSON; otherwise the unfinished
    // body could be taken for the active path and pull the result below 1.
    EXPECT_FLOAT_EQ(bothOf(second).GetPathProgress(), 1);
}

TEST(Progress, OnlyChangedInstructionsLoseIt) {
    struct Case {
        Ref<SubModelInfo> Reloaded;
        std::string Roof;
        bool KeepsBody, KeepsRoof;
    };
    // A new name alone keeps both paths. A new brick in the roof loses the roof but not the body.
    // A new revision loses both, even though the steps are the same.
    for (const auto& [reloaded, roof, keepsBody, keepsRoof] :
         {Case{SubModel("house", House("tile", "top")), "top", true, true},
          Case{SubModel("house", House("slate")), "roof", true, false},
          Case{SubModel("house", House(), "B"), "roof", false, false}}) {
        // Each case starts from empty preferences, so nothing is left over from the one before.
        Preferences::DeleteAll();
        const Product before({SubModel("house", House())});
        before.Finish("body");
        before.Finish("roof");
        const Product after({reloaded});
        EXPECT_EQ(after.Record("body").IsCompleted(), keepsBody);
        EXPECT_EQ(after.Record(roof).IsCompleted(), keepsRoof);
        // The changed sub-model takes over the old record; it does not get a second one beside it.
        EXPECT_EQ(after.Store->GetCurrentSettings().submodelsProgressList.size(), 1u);
    }
}

TEST(Progress, ARecordWithHolesIsFilledIn) {
    for (
        const char* json :
        {"{}", "null", "[", R"({"submodelsProgressList":null,"openedBagsList":null,"choiceProgressSettings":null})",
         R"({"submodelsProgressList":[null,{"submodelId":"house","submodelRevision":"A","pathsProgressList":[null]}]})"}) {
        // Writes straight to the key that the store reads, so broken text, nulls and missing lists
        // reach the loading code unfiltered.
        Preferences::SetString("Default_SkuProgressController_ada_900_1", json);
        const Product product({SubModel("house", House())});
        // The record for the roof has to be made anew from the instructions, with its two steps.
        EXPECT_EQ(product.Record("roof").totalSteps, 2) << json;
        EXPECT_FALSE(product.Store->IsBagOpened(1));
    }
}

TEST(Progress, LockedProgressionOpensOnlyTheFirstPath) {
    const auto house = SubModel("house", House());
    // Set before the product is built, because the unlocked flags are already in place once its
    // store has loaded.
    house->SetEnrichmentData(EnrichmentDataModel::FromJson(R"({"Configuration":{"LockProgression":true}})"));
    const Product product({house});
    EXPECT_TRUE(product.Record("body").unlocked);
    EXPECT_FALSE(product.Record("roof").unlocked);
}

TEST(Progress, TheHostSeesOnlyItsOwnUsersProducts) {
    const SkuProgressHelper ada("ada"), bob("bob");
    ada.SetProgress({.skuId = "900_1"}, "900_1");
    // Even an empty record counts as progress for the product it is stored under, as the last
    // check shows.
    bob.SetProgress({}, "900_2");
    EXPECT_THAT(ada.GetSkusWithProgress(), ElementsAre("900_1"));
    EXPECT_EQ(ada.GetProgress("900_1")->skuId, "900_1");
    ada.ClearProgressForAll();
    EXPECT_FALSE(ada.GetProgress("900_1"));
    EXPECT_TRUE(bob.HasProgress("900_2"));
}

TEST(Progress, ACompoundPathCountsWhatLiesBeforeItsActivePathAsDone) {
    const auto path = [](int step, int total) {
        return std::make_shared<PathProgressSettings>(
            PathProgressSettings{.savedStepIndex = step, .totalSteps = total, .started = true});
    };
    const CompoundPathProgressSettings compound({path(3, 10), nullptr, path(15, 30)});
    // Neither path has any activity yet, so the first counts as the active one and the 15 steps of
    // the last are ignored. Step 3 of 0 to 9 is a third, weighted by 10 of 40 steps: about 0.083.
    // The null entry adds nothing.
    EXPECT_FLOAT_EQ(compound.GetPathProgress(), 3 / 9.0f * 10 / 40);
    compound.PathProgressSettings.back()->SetTimeSpentInPath(1);
    // Time spent makes the last path the active one. The first now counts in full with 10 / 40 =
    // 0.25, and the last adds 15 / 29 of its 30 / 40 share, about 0.388, which gives about 0.638.
    EXPECT_FLOAT_EQ(compound.GetPathProgress(), 10 / 40.0f + 15 / 29.0f * 30 / 40);
    // Index 29 is the last of 30 steps. The first path still stands at step 3, but it lies before
    // the active one and so does not hold back completion.
    compound.PathProgressSettings.back()->savedStepIndex = 29;
    EXPECT_TRUE(compound.IsCompleted());
}

TEST(FlowLock, APathWaitsForAllThatComesBeforeIt) {
    const Product product({SubModel("ship", Shapes::MixedWithoutChoice())});
    EXPECT_THAT(product.Lock->GetOrderedByDependency(), ElementsAre("a", "b", "c", "d"));
    EXPECT_THAT(product.Lock->GetPredecessors(product.Model(), product.Path("d")), ElementsAre("b", "c"));
    EXPECT_FALSE(product.IsLocked("a"));
    product.Finish("a");
    product.Finish("b");
    EXPECT_FALSE(product.IsLocked("c"));
    // Path "d" follows both "b" and "c", so finishing "b" alone is not enough.
    EXPECT_TRUE(product.IsLocked("d"));
    product.Finish("c");
    EXPECT_FALSE(product.IsLocked("d"));

    // A null path must be accepted by the lock: it is neither locked nor chosen, and nothing
    // follows it.
    const MekLib::SubBuild* outside = nullptr;
    EXPECT_FALSE(product.Lock->IsLocked(product.Model(), outside) || product.Lock->WasChosen(product.Model(), outside));
    EXPECT_THAT(product.Lock->GetSuccessors(product.Model(), outside), IsEmpty());
}

TEST(FlowLock, WhatFollowsAChoiceWaitsForTheChosenBranch) {
    using namespace Sketch;
    // The graph runs from "base" into a choice between "car" and the group "sea", where "boat"
    // follows "hull". Both branches lead to "end".
    const Product product({SubModel(
        "toy", {FinishedInstructions("end"),
                Graph({Nodes("base end"),
                       Sketch::Choice("choice", {Node("car"), Group("sea", {Nodes("hull boat"), Edges("hull>boat")})}),
                       Edges("base>choice choice>end")})})});
    EXPECT_TRUE(product.IsLocked("car") && product.IsLocked("hull"));
    product.Finish("base");
    product.Finish("car");
    EXPECT_FALSE(product.IsLocked("hull"));
    // The car is finished, but no branch has been chosen yet, so "end" stays locked. "boat" waits
    // for "hull" as usual.
    EXPECT_TRUE(product.IsLocked("boat") && product.IsLocked("end"));

    product.Lock->ChoiceMade("car");
    EXPECT_FALSE(product.IsLocked("end"));
    EXPECT_TRUE(product.Lock->WasChosen(product.Model(), product.Path("car")));
    product.Lock->ChoiceMade("sea");
    // "base" is not an alternative of the choice, so this call changes nothing. "sea" remains
    // chosen with its paths unfinished, which locks "end" again, and there is still a single
    // recorded choice.
    product.Lock->ChoiceMade("base");
    EXPECT_TRUE(product.IsLocked("end"));
    EXPECT_EQ(product.Store->GetChoiceProgress().Choices.size(), 1u);
}

TEST(FlowLock, AnAlternativeThatWasNotChosenDoesNotCountAgainstCompletion) {
    using namespace Sketch;
    const Product product({SubModel(
        "toy", {Graph({Nodes("base"), Sketch::Choice("choice", {Node("car"), Group("sea", {Nodes("hull boat")})}),
                       Edges("base>choice")})})});
    product.Finish("base");
    product.Finish("car");
    // Before the choice is made every alternative still counts.
    EXPECT_EQ(product.Store->GetCompletionPercentage(), 0.5f);
    EXPECT_EQ(product.Store->GetPathCompletionPercentage(), 0.5f);

    product.Lock->ChoiceMade("car");
    // Choosing the car takes "hull" and "boat" out of the count, which leaves two finished paths
    // of two.
    EXPECT_EQ(product.Store->GetCompletionPercentage(), 1);
    EXPECT_EQ(product.Store->GetPathCompletionPercentage(), 1);
    product.Lock->ChoiceMade("sea");
    product.Finish("hull");
    // Now the car drops out, finished or not. Of "base", "hull" and "boat" two are done.
    EXPECT_EQ(product.Store->GetCompletionPercentage(), 2 / 3.0f);
    product.Finish("boat");
    EXPECT_EQ(product.Store->GetCompletionPercentage(), 1);
}

// No product here has a sub-model called "ghost", but the ghost in turn opens the egg. The lock
// has to pass over the unknown name and still follow what lies behind it, so the egg turns up
// twice in the order.
constexpr auto FAMILY = R"({"BuildGraph":[{"Name":"hen","Unlocks":[{"Name":"egg"},{"Name":"chick"},{"Name":"ghost"}]},
                                          {"Name":"ghost","Unlocks":[{"Name":"egg"}]}]})";

TEST(GraphLock, ASubModelWaitsForItsPredecessorAndAChoiceResetsTheAlternatives) {
    const Product product({SubModel("hen", House()), SubModel("egg", House()), SubModel("chick", House())}, FAMILY);
    EXPECT_THAT(product.Lock->GetOrderedByDependency(), ElementsAre("hen", "egg", "chick", "egg"));
    EXPECT_TRUE(product.Store->GetSubModelProgress("hen")->unlocked);
    product.Finish("body");
    // A sub-model opens only when all paths of the one before it are finished, and the hen's roof
    // is still to come.
    EXPECT_TRUE(product.IsLocked("body", 1));
    product.Finish("roof");
    EXPECT_FALSE(product.IsLocked("body", 1));

    product.Finish("body", 1);
    product.Lock->ChoiceMade("chick");
    // Choosing the chick throws away what was begun of the egg.
    EXPECT_FALSE(product.Record("body", 1).started);
    // A null path asks about the sub-model as a whole.
    EXPECT_FALSE(product.Lock->WasChosen(product.Model(1), nullptr));
    EXPECT_TRUE(product.Lock->WasChosen(product.Model(2), nullptr));
}

TEST(GraphLock, TakingTheChosenAlternativeAgainKeepsWhatWasBuiltOfItAndWhatItOpened) {
    static constexpr auto NEST = R"({"BuildGraph":[{"Name":"hen","Unlocks":[{"Name":"egg"},{"Name":"chick"}]},
                                                   {"Name":"egg","Unlocks":[{"Name":"hut"}]}]})";
    // Builds the same four sub-models afresh on each call, so progress can pass from one product
    // to the next only through the preferences.
    const auto open = [] {
        return Product(
            {SubModel("hen", House()), SubModel("egg", House()), SubModel("chick", House()), SubModel("hut", House())},
            NEST);
    };
    {
        const Product product = open();
        product.Finish("body");
        product.Finish("roof");
        product.Lock->ChoiceMade("egg");
        product.Finish("body", 1);
        product.Finish("roof", 1);
    }
    // Read back, as after a restart, before the choice is met again at the end of the hen.
    Preferences::Reload();
    const Product product = open();
    // The egg was chosen before the restart. Choosing it again must not be treated as a change,
    // which would reset it and lock the hut behind it.
    product.Lock->ChoiceMade("egg");
    EXPECT_TRUE(product.Record("body", 1).IsCompleted() && product.Record("roof", 1).IsCompleted());
    EXPECT_TRUE(product.Lock->WasChosen(product.Model(1), nullptr));
    EXPECT_FALSE(product.IsLocked("body", 3));

    product.Lock->ChoiceMade("chick");
    EXPECT_FALSE(product.Record("body", 1).started);
    // Resetting the egg takes away what had opened the hut, so the hut locks again.
    EXPECT_TRUE(product.IsLocked("body", 3));
    EXPECT_FALSE(product.Lock->WasChosen(product.Model(1), nullptr));
    EXPECT_TRUE(product.Lock->WasChosen(product.Model(2), nullptr));
}

TEST(GraphLock, TakingAnAlternativeBegunFromItsCardKeepsWhatWasBuiltOfIt) {
    static constexpr auto NEST = R"({"BuildGraph":[{"Name":"hen","Unlocks":[{"Name":"egg"},{"Name":"chick"}]}]})";
    const Product product({SubModel("hen", House()), SubModel("egg", House()), SubModel("chick", House())}, NEST);
    product.Finish("body");
    product.Finish("roof");
    // Both alternatives are open now: the builder begins each from its card before the choice is met.
    product.Finish("body", 1);
    // Both alternatives now have progress although neither has been chosen. The choice has to
    // reset the egg alone and not the pick itself.
    product.Finish("body", 2);

    product.Lock->ChoiceMade("chick");
    EXPECT_TRUE(product.Record("body", 2).IsCompleted());
    EXPECT_FALSE(product.Record("body", 1).started);
    EXPECT_TRUE(product.Lock->WasChosen(product.Model(2), nullptr));
    EXPECT_FALSE(product.Lock->WasChosen(product.Model(1), nullptr));
}

TEST(MixedLock, AsksEachSubModelsOwnScheme) {
    const Product product({SubModel("ship", Shapes::Linear()), SubModel("hen", House()), SubModel("egg", House()),
                           SubModel("hut", House())},
                          FAMILY);
    // The ship brings its own path graph, so its paths are listed one by one, while the others
    // appear as whole sub-models. The chick and the ghost are not in this product and drop out.
    // The hut is named in no graph, so it comes last and is open from the start.
    EXPECT_THAT(product.Lock->GetOrderedByDependency(), ElementsAre("a", "b", "c", "hen", "egg", "egg", "hut"));
    EXPECT_TRUE(product.IsLocked("b") && product.IsLocked("roof", 2));
    EXPECT_FALSE(product.IsLocked("roof", 3));
    // Forcing the lock open overrides the schemes: "b" is free although "a" is not finished.
    product.Lock->IsForcedUnlocked = true;
    EXPECT_FALSE(product.IsLocked("b"));
}

TEST(SingleUserTracking, KeepsTheFormsThatTheAnalyticsRelyOn) {
    using namespace VanillaTrackingEventFactory;
    // An empty path name becomes "N/A" in this event but stays empty in the next one.
    EXPECT_EQ((*TrackCustomFirstStep("1", "m", "").Arguments)["path_name"], "N/A");
    EXPECT_EQ((*TrackHoymPathEntered("1", "m", "").Arguments)["path_name"], "");
    // The time is sent as text here and as a number in the event below, and the two must not be
    // made alike. The flag further down goes out as the word "True" with a capital letter.
    EXPECT_EQ((*TrackTimeSpentPerMission("1", "m", "p", 2.5f).Arguments)["time_spent"], "2.5");
    EXPECT_EQ((*TrackTimePathChooseYourPath("1", "m", "NoProgress", 2.5f).Arguments)["time_spent"], 2.5f);
    EXPECT_EQ((*TrackHoymClosingMoment("1", "m", true).Arguments)["closing_moment_opened"], "True");
}

} // namespace
} // namespace QudaPlatform
