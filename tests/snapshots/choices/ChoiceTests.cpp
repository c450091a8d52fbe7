/*
 * Checks how the choices before and after a path are found, first in small hand-written graphs and
 * then in a product whose dependency graph links its sub models. Results are turned into short
 * texts such as "- / car boat", so that one comparison covers both directions. The last test draws
 * the pictures of a choice from the bricks of each branch.
 */
#include <gmock/gmock.h>

#include "cache/DataDiskCache.h"
#include "content/assets/TextAsset.h"
#include "engine/device/Screen.h"
#include "engine/graphics/Texture.h"
#include "snapshots/choices/ChoiceFactory.h"
#include "support/engine/Pixels.h"
#include "support/rendering/BrickStage.h"
#include "support/timeline-data/GraphShapes.h"
#include "support/timeline/SampleTimeline.h"
#include "timeline-data/flow/GraphNodeExtensions.h"
#include "timeline/SubModelToBuildingInstructionUtility.h"

namespace {

using namespace QudaPlatform;
using namespace Testing;

// One info for each building instruction, in the same order, with nothing but the instruction set.
// Tests that need timeline contexts add them by index.
ChoiceFactory::Infos BareInfosOf(SubModelInfo& subModel) {
    return Map(subModel.BuildingExperience()->BuildingInstructions, [](MekLib::BuildingInstruction* instruction) {
        const auto info = Make<BuildingInstructionInfo>();
        info->BuildingInstruction = instruction;
        return info;
    });
}

// The options' names with spaces between them, or "-" where there is no choice on that side.
std::string OptionsOf(const std::shared_ptr<IChoiceData>& choice) {
    return choice ? JoinText(Map(choice->GetChoiceImageSets(), [](const auto& option) { return option.first; }), " ")
                  : "-";
}

/// "previous / upcoming".
std::string Describe(const std::shared_ptr<IChoiceImplementation>& choices) {
    return choices ? OptionsOf(choices->PreviousChoices) + " / " + OptionsOf(choices->UpcomingChoices) : "none";
}

TEST(ChoiceFactory, FindsTheChoiceBeforeOrAfterAPathAndAlwaysEnds) {
    using namespace Sketch;
    // All these graphs have the same nodes and differ only in their edges, given as "from>to"
    // pairs.
    const auto file = [](std::string_view edges) {
        return Pieces{Instruction("look", {Step("look1", {EndOnHigh()})}), FinishedInstructions("car boat"),
                      Graph({Nodes("start base look"), Sketch::Choice("choice", {Nodes("car boat")}), Edges(edges)})};
    };
    const Pieces chain = file("start>base base>look look>choice");
    // In `chain`, the way from "base" leads over "look" to the choice, so its options are
    // upcoming. "boat" is one of those options and has the choice behind it. The edges after that
    // loop back to "look", lead to no node or are left out, and the search must still end without
    // a choice. "none" is different from "- / -": there the factory returns null.
    const std::tuple<Pieces, const char*, const char*> cases[] = {
        {chain, "base", "- / car boat"},
        {chain, "boat", "car boat / -"},
        {chain, "start", "- / -"},
        {chain, "unknown", "- / -"},
        {file("base>look look>look start>choice"), "base", "- / -"},
        {file("base> start>choice"), "base", "- / -"},
        {file(""), "base", "- / -"},
        {GraphShapes::UpfrontChoice(), "car", "- / -"},
        {GraphShapes::Linear(), "a", "none"},
    };
    for (const auto& [content, path, expected] : cases) {
        const auto subModel = Make<SubModelInfo>();
        subModel->ZemoraAsset = Make<XmlAsset>(AssetArgs(), Write(content));
        EXPECT_EQ(Describe(ChoiceFactory::CreateBiFlowChoiceImplementation(subModel, {.TimelineName = path},
                                                                           BareInfosOf(*subModel))),
                  expected)
            << path;
    }
}

TEST(ChoiceFactory, TheDependencyGraphNamesTheChooserWhosePicturesComeFromTheCache) {
    LoadedProduct product(Sku::ANIMALS);
    product.LoadMedia();
    OrderedMap<Ref<SubModelInfo>, ChoiceFactory::Infos> infos;
    // Indexing alone adds the sub model, with an empty list of infos.
    for (const Ref<SubModelInfo>& subModel : product.Accessor->SkuInfo->SubModels) infos[subModel];
    const auto choicesOf = [&](int index) {
        return ChoiceFactory::Create(product.Accessor, product.SubModel(index), {}, infos);
    };

    const auto upcoming = Require(choicesOf(0)).UpcomingChoices;
    // The same choice seen from both sides: what is upcoming for sub model 0 is the previous
    // choice of sub model 1.
    EXPECT_EQ(Describe(choicesOf(1)), OptionsOf(upcoming) + " / -");
    for (const auto& [name, makePicture] : Require(upcoming).GetChoiceImageSets())
        EXPECT_NE(makePicture(), DataDiskCache::ErrorTexture()) << name;

    // Without the first sub model among the infos, the second gets no choices at all, not even an
    // empty implementation.
    infos.erase(infos.begin());
    EXPECT_EQ(choicesOf(1), nullptr);
    // The route is the asset's full URL with the service's origin cut off its front.
    product.Service.Inject(
        {.Route = product.Accessor->SkuInfo->DependencyGraphAsset->Args.FullUrl.substr(product.Service.Origin().size()),
         .Body = "{}"});
    product.Load(Sku::ANIMALS);
    EXPECT_EQ(choicesOf(1), nullptr);
}

using FallbackChoiceDataTest = BrickStage;

TEST_F(FallbackChoiceDataTest, RendersEachBranchAtHalfTheScreenSize) {
    const SampleTimeline sample(Sku::UPFRONT_CHOICE);
    const ChoiceFactory::Infos infos = BareInfosOf(*sample.SubModel);
    // `BareInfosOf` sets no contexts, so each info gets one here, built from the bricks loaded for
    // its index.
    for (int index = 0; index < Count(infos); ++index)
        infos[index]->TimelineContexts = {sample.BuildContext({sample.Product.LoadBricks(0, index)})};
    // The timeline is named after the root sub build of the last instruction, and the lookup must
    // return that very info, not the first one.
    const TimelineSelectionFlags last{.TimelineName = infos.back()->BuildingInstruction->RootSubBuild->Name.value()};
    EXPECT_EQ(SubModelToBuildingInstructionUtility::GetBuildingInstructionInfo(sample.SubModel, infos, last),
              infos.back());

    const auto choice =
        FallbackChoiceData::Create(Require(GetRootChoiceNode(sample.SubModel->BuildingExperience()->Graph)), infos);
    std::vector<Bitmap> pictures;
    for (const auto& [branch, makePicture] : choice->GetChoiceImageSets()) {
        const Ref<Texture2D> texture = makePicture();
        // Whole-number division: a screen 1125 wide would give a picture 562 wide.
        EXPECT_EQ(texture->Size(), (Vector2Int{Screen::Width() / 2, Screen::Height() / 2}));
        const Bitmap& picture = pictures.emplace_back(texture->ToBitmap());
        SavePicture(picture, "choice-" + branch);
        // The background near the corner stays clear while the model covers the middle.
        EXPECT_EQ(PixelAtFraction(picture, 0.01f, 0.99f).a, 0);
        EXPECT_EQ(PixelAtFraction(picture, 0.5f, 0.5f).a, 255);
    }
    ASSERT_EQ(pictures.size(), 2u);
    // Both branches could pass the checks above with the same picture, so the two must also differ
    // clearly.
    EXPECT_GT(CountDifferences(pictures[0], pictures[1]), 1000);
}

} // namespace
