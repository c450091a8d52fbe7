/*
 * Checks how a sub-model turns its attached files into data: when they are parsed, what happens if
 * they are broken, and which paths are listed. The helpers write small sketches to text and attach
 * them as assets, so the real parsers run without any download. Parsing waits until the data is
 * asked for, and the result is kept. Settings that affect parsing therefore have to be in place
 * before the first read.
 */
#include <gmock/gmock.h>

#include "content/assets/TextAsset.h"
#include "content/product/SkuInfo.h"
#include "engine/core/ScopeExit.h"
#include "support/content/VerboseLog.h"
#include "support/timeline-data/GraphShapes.h"
#include "timeline-data/side-data/EnrichmentDataModel.h"
#include "timeline-data/side-data/MiscData.h"

namespace {

using namespace QudaPlatform;
using namespace Testing;
using namespace Sketch;

Ref<JsonAsset> Document(std::string json) { return Make<JsonAsset>(AssetArgs(), json, true); }

// Only attaches the text and parses nothing, so even a broken file can be passed in. The name is
// set because the warning about unreadable instructions quotes it.
Ref<SubModelInfo> SubModelOf(std::string instructions) {
    const auto subModel = Make<SubModelInfo>();
    subModel->Name = "Cart";
    subModel->ZemoraAsset = Make<XmlAsset>(AssetArgs(), instructions);
    return subModel;
}

Ref<SubModelInfo> Cart() { return SubModelOf(Write({Instruction("cart", {Step("s1", {In("deck")})})})); }

TEST(SubModelInfo, ParsesEachFileOnceAndBrokenSideFilesOnlyWarn) {
    const VerboseLog log;
    int parses = 0;
    // The observer is the process's, and this count only the test's.
    const ScopeExit unobserved([] { SubModelInfo::InstructionsObserver = {}; });
    // The observer refers to the local counter, so it must be removed before the counter goes out
    // of scope. The guard above is declared after the counter and therefore runs first.
    SubModelInfo::InstructionsObserver = [&] { ++parses; };
    const auto cart = Cart();
    const std::string enrichment = R"({"EndOnAHigh": {"Enabled": true, "VideoUrl": "end.mp4"}})";
    cart->EnrichmentAsset = Make<JsonAsset>(AssetArgs{.FullUrl = "https://content.test/story"}, enrichment, true);
    cart->HasFullPortfolioEnrichment = true;
    // An opening bracket alone is not valid JSON. The same text is used for the dependency graph,
    // so both side files fail to parse.
    cart->MiscDataAsset = Document("[");
    const auto product = Make<SkuInfo>("1", std::vector{cart});
    product->DependencyGraphAsset = Document("[");
    // Creating the product and attaching the files must not parse the instructions yet.
    EXPECT_EQ(parses, 0);

    product->DeserializeAllData();
    EXPECT_TRUE(HasPreferredFitting(cart->ZemoraVersion()));
    // Both calls must return the same object, which together with the count of 1 below shows that
    // the parsed result is kept.
    EXPECT_EQ(cart->BuildingExperience(), cart->BuildingExperience());
    EXPECT_EQ(cart->EnrichmentData(), cart->EnrichmentData());
    EXPECT_EQ(parses, 1);
    EXPECT_TRUE(product->IsModular);
    EXPECT_EQ(cart->AssemblyPathVideoUrl, "end.mp4");
    EXPECT_EQ(product->DependencyGraph(), nullptr);
    EXPECT_EQ(log.CountOf("MiscData JSON is invalid : "), 1);
    EXPECT_EQ(log.CountOf("DependencyGraph JSON is invalid : "), 1);
    // A side file is logged by its size and address: its text may be megabytes.
    EXPECT_TRUE(log.Has("EnrichmentData [Successful] - VXID: , " + std::to_string(enrichment.size()) +
                        " bytes from 'https://content.test/story'"));
    EXPECT_FALSE(log.Has("end.mp4"));
    EXPECT_EQ(cart->MiscData(), nullptr);
    EXPECT_THAT(log.Errors(), testing::IsEmpty());

    product->Dispose();
    // After Dispose the data is not parsed again: the call returns null and logs the test's only
    // error.
    EXPECT_EQ(cart->BuildingExperience(), nullptr);
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST(SubModelInfo, ABrokenInstructionsFileWarnsAndThrows) {
    const VerboseLog log;
    // Instructions are required, so this failure reaches the caller, whereas a broken side file
    // only leaves its data null.
    EXPECT_THROW(SubModelOf("<nothing")->BuildingExperience(), FormatException);
    EXPECT_TRUE(log.Has("Error parsing the ZEMORA for submodel 'Cart'\r\n"));
}

TEST(SubModelInfo, TheOverrideDecidesWhetherAnimationsAndIgnoredStepsAreKept) {
    using enum AnimationsLoadingOverride;
    // With NONE the file's own setting decides; the two other overrides win over it in either
    // direction.
    const std::tuple<const char*, AnimationsLoadingOverride, bool> cases[] = {{"true", NONE, true},
                                                                              {"false", NONE, false},
                                                                              {"false", FORCE_ANIMATIONS, true},
                                                                              {"true", DISABLE_ANIMATIONS, false}};
    for (const auto& [shouldAnimate, override, isKept] : cases) {
        const auto cart = Cart();
        // Must be set before MiscData is first read, because the override takes effect on the data
        // that is handed out.
        cart->AnimationsLoadingOverride = override;
        cart->MiscDataAsset =
            Document(std::string(R"({"shouldAnimateBricks": )") + shouldAnimate +
                     R"(, "paths": [{"steps": [{"brickAnimationData": [{}], "shouldIgnoreStep": true}]}]})");
        const auto instruction = cart->MiscData()->GetMiscDataForBuildingInstruction("cart");
        // The file marks the step as ignored in every case, yet the mark survives only where
        // animations are kept.
        EXPECT_EQ(Require(instruction).AllSteps().at(0)->shouldIgnoreStep, isKept);
        EXPECT_EQ(cart->HasBricksAnimationsData(), isKept);
    }
}

TEST(ZemoraVersion, OldFilesAreThoseWhoseNumbersAreBothBelowSixAndFittingsComeAfterSixZero) {
    // Both numbers must be below six for an old file, so 5.5 is old but 5.6 and 5.14 are not.
    // Fittings follow the usual order of versions: 6.0 has none, 6.1 has them, and 7.0 has them
    // despite its lower minor number.
    const std::tuple<ZemoraVersion, bool, bool> cases[] = {
        {{5, 4}, true, false},  {{5, 5}, true, false}, {{5, 6}, false, false}, {{5, 14}, false, false},
        {{6, 0}, false, false}, {{6, 1}, false, true}, {{7, 0}, false, true},  {{9, 0}, false, true}};
    for (const auto& [version, isOld, hasFitting] : cases) {
        EXPECT_EQ(IsOldVersion(version), isOld) << version.Major << "." << version.Minor;
        EXPECT_EQ(HasPreferredFitting(version), hasFitting) << version.Major << "." << version.Minor;
    }
}

TEST(PathParser, ListsWhatIsBuiltAndNotWhatOnlyPresents) {
    // Builds an instruction whose single step only shows the ending, so there is nothing in it to
    // list as a path.
    const auto finale = [](const std::string& id) { return Instruction(id, {Step(id + "1", {EndOnHigh()})}); };
    // In the first case the sub-builds of step s1 are listed and r in the later step is not. In
    // the last one base and boat are mere finales, which leaves hull, car and start.
    const std::pair<Pieces, std::string> cases[] = {
        {{Instruction("i", {Step("s1", {SubBuild("p", {Step("p1")}), SubBuild("q", {Step("q1")})}),
                            Step("s2", {SubBuild("r", {Step("r1")})})})},
         "p q"},
        {{Instruction("empty", {})}, ""},
        {GraphShapes::Linear(), "a b c"},
        {GraphShapes::NonLinear(), "a b"},
        {GraphShapes::UpfrontChoice(), "car boat"},
        {{finale("base"), finale("boat"), FinishedInstructions("car"),
          Graph({Nodes("start base"),
                 Sketch::Choice("choice", {Node("car"), Group("sea", {Nodes("hull boat"), Edges("hull>boat")})}),
                 Edges("start>base base>choice")})},
         "hull car start"},
    };
    for (const auto& [file, expected] : cases) {
        const auto subModel = SubModelOf(Write(file));
        PathParser::PopulatePaths(*subModel);
        std::vector<std::string> names;
        for (const auto& [instruction, paths] : subModel->PathsForBIs)
            for (const MekLib::SubBuild* path : paths) names.push_back(path->Name.value());
        // Joining the names checks their number and order at once, and an instruction without
        // steps gives an empty text.
        EXPECT_EQ(JoinText(names, " "), expected);
    }
}

} // namespace
