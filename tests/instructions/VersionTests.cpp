/*
 * Reads one small cart written in a range of format versions and checks that the differences
 * between versions end at the reader. The Describe overloads flatten the object tree into lines of
 * text, building on one another: steps, explosions and bags all end in the text of a brick.
 * EveryVersion compares those lines, and then what came with later major versions. The
 * VersionDifferences tests instead feed tiny snippets to neighbouring versions, to pin where a
 * feature begins or stops being read.
 */
#include <fmt/format.h>

#include "ReaderTest.h"

namespace Testing {
namespace {

// Looks at the first part, its first surface and its first bone; at() and value() throw when one
// is missing. "7002B/Rubber@2" is design 7002, revision B, the shader's name and x = 2. The x
// tells the cart's two otherwise equal tyres apart.
std::string Describe(const Brick* brick) {
    const Part& part = *brick->Parts.at(0);
    return fmt::format("{}{}/{}@{}", brick->Design.Id, brick->Design.Revision.value(),
                       Engine::EnumName(part.Surfaces.at(0).ShaderId),
                       part.Bones().at(0)->Transformation.Position.Value.x);
}

// Recurses into nested explosions, which land inside their parent's parentheses: " drop(...
// slide(...))". An empty list gives an empty text and so ends the recursion. An explosion needs at
// least one exploded part.
std::string Describe(const std::vector<Explode*>& explosions) {
    std::string text;
    for (const Explode* explode : explosions) {
        const ExplodedPart& exploded = explode->ExplodedParts.at(0);
        text += fmt::format(" {}({}", *explode->Name, Describe(exploded.Part->Parent));
        for (const Arrow& arrow : exploded.Arrows) text += fmt::format(" arrow {}/{}", arrow.ColorId(), arrow.Style());
        text += Describe(explode->Explosions) + ")";
    }
    return text;
}

// The parent's name and the step's persistent id are dereferenced unchecked, so both must be set.
// Lists that are empty add nothing, which keeps a plain step's line short.
std::string Describe(const Step& step) {
    std::string text = fmt::format("{}.{} x{} {}", *step.Parent->Name, *step.PersistentId(), step.Parent->Multiplier(),
                                   Engine::EnumName(step.BICamera().CameraType));
    for (const InBrick& in : step.InBricks) text += " +" + Describe(in.Brick);
    // The brick that is placed comes first, then the one it stands in for, as in "7002B/Rubber@-2
    // for 7002B/Rubber@2".
    for (const MultiBuild* multiBuild : step.MultiBuilds)
        for (const auto& [actual, original] : multiBuild->BrickMap)
            text += fmt::format(" {} for {}", Describe(actual), Describe(original));
    for (const ExtraView* view : step.ExtraViews) text += " extra:" + *view->Name;
    for (const EndOnHighView* view : step.EndOnHighViews) text += " end:" + *view->Name;
    return text + Describe(step.Explosions());
}

std::string Describe(const Bag& bag) {
    std::string text = fmt::format("bag {}", bag.Number);
    for (const Brick* brick : bag.Bricks) text += " " + Describe(brick);
    return text;
}

class EveryVersion : public testing::TestWithParam<ZemoraVersion> {};

TEST_P(EveryVersion, ReadsToTheSameCart) {
    // Create fills this in from the file, so the next check covers how the version itself is read.
    ZemoraVersion version;
    const auto cart = BuildingExperienceFactory::Create(CartFile(GetParam()), version);
    EXPECT_EQ(version, GetParam());

    std::vector<std::string> outline;
    for (const Step* step : cart->BuildingInstructions.at(0)->ChronologicalSteps) outline.push_back(Describe(*step));
    for (const Bag& bag : cart->Bags.Numbered) outline.push_back(Describe(bag));
    outline.push_back(Describe(cart->Bags.Loose));
    // ElementsAre fixes number and order: four steps, with the tyre's own step before the one that
    // mounts the wheels, then two numbered bags, then the loose bricks as bag 0.
    EXPECT_THAT(outline,
                ElementsAre("Cart.base x1 StandardReverse +7001A/ShinyPlastic@0",
                            "wheel.tyre x2 Standard +7002B/Rubber@2",
                            "Cart.wheels x1 StandardReverse 7002B/Rubber@-2 for 7002B/Rubber@2 extra:underside"
                            " drop(7002B/Rubber@2 arrow 1/2 slide(7002B/Rubber@-2))",
                            "Cart.top x1 StandardReverse +7003A/ShinyPlastic@0 end:done", "bag 1 7001A/ShinyPlastic@0",
                            "bag 2 7002B/Rubber@2 7002B/Rubber@-2", "bag 0 7003A/ShinyPlastic@0"));
    EXPECT_THAT(cart->BrickGroupsSystems, IsEmpty());
    EXPECT_EQ(cart->Configurations.has_value(), version.Major >= 6);
    EXPECT_EQ(cart->Graph != nullptr, version.Major >= 8);
    EXPECT_EQ(cart->BuildingInstructions[0]->RootSubBuild->PersistentId,
              version.Major >= 8 ? OptionalText("cart") : std::nullopt);
}

TEST_P(EveryVersion, ReadsAModelWithoutItsInstructions) {
    std::string file = CartFile(GetParam());
    // Cuts at the first instruction and closes the root element again, as the cut takes the old
    // closing tag with it.
    file = file.substr(0, file.find("<BuildingInstruction")) + "</ZEMORA>";
    const auto model = ModelFactory::Create(file);
    const int major = GetParam().Major;

    EXPECT_EQ(model->Name, "Cart");
    ASSERT_EQ(model->Bricks.size(), 4u);
    ASSERT_EQ(model->Bags.has_value(), major >= 7);
    // Compares pointers: the bag has to refer to the model's own fourth brick, not to an equal
    // copy.
    if (model->Bags) EXPECT_THAT(model->Bags->Loose.Bricks, ElementsAre(model->Bricks[3]));
    ASSERT_EQ(model->Configurations.has_value(), major >= 6);
    // Files of major version 5 end here, as the assertion above has established.
    if (!model->Configurations) return;
    const Build& body = model->Configurations->at(0).Builds.at(0);
    EXPECT_THAT(body.NestedBuilds.at(0).Bricks, ElementsAre(model->Bricks[1], model->Bricks[2]));
    EXPECT_EQ(body.MainCategory.has_value(), major == 9);
}

INSTANTIATE_TEST_SUITE_P(
    Instructions, EveryVersion,
    testing::ValuesIn<std::vector<ZemoraVersion>>({{5, 4}, {5, 5}, {5, 14}, {6, 99}, {7, 0}, {8, 0}, {9, 1}}));

using VersionDifferences = ReaderTest;

TEST_F(VersionDifferences, MinorVersionsOf5GainFeaturesOneByOne) {
    for (int minor = 4; minor <= 14; ++minor) {
        SCOPED_TRACE(minor);
        const BuildingInstruction& instruction = ReadInstruction({5, minor}, R"(
            <Steps name="root">
              <Step id="1" cameraScaleFactor="150" explosionArrowColor="4" functionArrowColor="3" preferredFitting="0">
                <RealSize name="old size"/><View name="old"/><ExtraView name="new"/><Added brickRefs="1,99"/>
                <FunctionArrows><StraightArrow/></FunctionArrows>
              </Step>
            </Steps>
            <VisibilityRanges><VisibilityRange visibilityState="Out"/></VisibilityRanges>)");
        const Step& step = *instruction.ChronologicalSteps.at(0);
        EXPECT_EQ(step.ArrowDesign.ColorId, minor >= 5 ? 4 : 1);
        EXPECT_EQ(step.Parent->Name.has_value(), minor >= 6);
        // The written 150 is taken as a percentage in 11 and 12, giving 1.5, and as it stands from
        // 13 on. Below 11 the 0 stands for no factor.
        EXPECT_EQ(step.Camera()->ScaleFactor.value_or(0), minor >= 13 ? 150 : minor >= 11 ? 1.5f : 0);
        // Before 13 the views come from View and RealSize, in that order although the snippet has
        // RealSize first; from 13 on ExtraView replaces them.
        EXPECT_EQ(NamesOf(step.ExtraViews),
                  minor >= 13 ? std::vector<std::string>{"new"} : (std::vector<std::string>{"old", "old size"}));
        EXPECT_EQ(instruction.VisibilityRanges.size(), minor >= 13 ? 1u : 0u);
        EXPECT_EQ(step.View->AddedBricks.size(), minor >= 14 ? 1u : 0u);
        // The snippet sets these three as well, but no minor version up to 14 takes them up, so
        // the defaults must remain.
        EXPECT_EQ(step.FunctionArrowColorId, 1);
        EXPECT_FALSE(step.InternalPreferredFitting);
        EXPECT_THAT(step.View->StraightFunctionArrows, IsEmpty());
    }
}

TEST_F(VersionDifferences, AVariantTakesTheOnlyRevisionOfAnOldPart) {
    const auto model = ModelFactory::Create(
        FileWithBricks({5, 4}, R"(<Brick id="1"><Part id="1" designID="3" variantID="4" version="B"/></Brick>)"));
    // The part's version "B" goes to the variant, and the design is left without a revision.
    EXPECT_EQ(model->Bricks[0]->Parts[0]->Design, (Identifier{3, std::nullopt}));
    EXPECT_EQ(model->Bricks[0]->Parts[0]->Variant, (Identifier{4, "B"}));
}

TEST_F(VersionDifferences, OnlyVersion7NamesItsInstructionAfterTheRoot) {
    for (const int major : {6, 7, 8}) {
        const auto& instruction =
            *Read(FileWithSteps({major, 0}, "<Steps/>", "<Meta><Brand/></Meta>")).BuildingInstructions[0];
        EXPECT_EQ(instruction.Name.has_value(), major == 7);
        EXPECT_EQ(instruction.Metas.size(), major == 7 ? 1u : 0u);
    }
}

TEST_F(VersionDifferences, AParentReferenceNestsAnExplosionOnlyBeforeElementsDid) {
    for (const ZemoraVersion version : {ZemoraVersion{5, 5}, {5, 6}, {7, 0}}) {
        const Step& step = ReadStep(version, R"(<Step id="1"><Explode id="1"/><Explode id="2" parentRef="1"/></Step>)");
        ASSERT_EQ(step.Explosions().size(), 1u);
        // Minor 5 singles out 5.5. In 5.6 and 7.0 the second explosion appears neither beside the
        // first nor inside it.
        EXPECT_EQ(step.Explosions()[0]->Explosions.size(), version.Minor == 5 ? 1u : 0u);
    }
}

} // namespace
} // namespace Testing
