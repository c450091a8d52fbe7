/*
 * Reads small files and checks how their sections arrive in the model, from stickers and bags to
 * the BI graph and the overrides of a single instruction. Several tests read the same XML under
 * more than one version, to pin down where the results agree and where they part. Fragments often
 * include a reference to an undefined 99 or an element without a reference, and the expected
 * counts show whether it is dropped or kept. The last fixture reads one document with two
 * instructions, and its tests compare the changed one with the plain one.
 */
#include "ReaderTest.h"

namespace Testing {
namespace {

using Sections = ReaderTest;

TEST_F(Sections, AStickerKnowsItsSheetAndAPartDefinedLater) {
    for (const ZemoraVersion version : {ZemoraVersion{5, 11}, {5, 12}, {8, 0}, {9, 0}}) {
        const auto model = ModelFactory::Create(FileWithBricks(version, R"(
            <Brick id="1">
              <Part id="1" partType="sticker" decoration="123_4;B:top"><Sticker anchor="1,2" stuckToPartRef="3"/></Part>
              <Part id="2" partType="2" decoration="x:top" stickerSheetId="77;2"><Sticker stuckToPartRef="99"/></Part>
            </Brick>
            <Brick id="2"><Part id="3" decoration="print:side"><Sticker anchor="1,2"/></Part></Brick>)"));
        const Part& sticker = *model->Bricks[0]->Parts[0];
        const Part& wall = *model->Bricks[1]->Parts[0];
        // False for 5.11 alone, the only one of the four with the minor version 11: there, neither
        // the anchor nor the part stuck to is filled in.
        const bool isPlaced = version.Minor != 11;
        // The decoration 123_4;B:top holds the sheet number 123 before its underscore. The name
        // keeps 123_4 without the revision B, and the part gets no ordinary decoration from it.
        EXPECT_EQ(sticker.Sticker().StickerSheet, Identifier{123});
        EXPECT_EQ(sticker.Sticker().Decoration.Name, "123_4");
        EXPECT_THAT(sticker.Decorations, IsEmpty());
        EXPECT_EQ(sticker.Sticker().Anchor, isPlaced ? Vector2(1, 2) : Vector2());
        // Part 3 belongs to the second brick, so the reference can be resolved only after the
        // bricks that follow have been read.
        EXPECT_EQ(sticker.Sticker().PartStuckTo, isPlaced ? &wall : nullptr);
        // The decoration x names no sheet, so the sheet comes from stickerSheetId. Its sticker
        // points at the undefined part 99, which gives null and no error.
        EXPECT_EQ(model->Bricks[0]->Parts[1]->Sticker().StickerSheet, (Identifier{77, "2"}));
        EXPECT_EQ(model->Bricks[0]->Parts[1]->Sticker().PartStuckTo, nullptr);
        EXPECT_EQ(wall.Decorations.size(), 1u);
        // This part is not a sticker, so its Sticker element and the anchor in it are ignored.
        EXPECT_EQ(wall.Sticker().Anchor, Vector2());
    }
}

TEST_F(Sections, BagsAreCountedByCategoryAndSkipUnknownBricks) {
    const BuildingExperience& experience = Read(FileWithSteps({7, 0}, "<Steps/>", R"(
        <Bags>
          <ColorSortedBag name="red"/><NumberedBag/><ExcludedBag/>
          <NumberedBag><Brick brickRef="1"/><Brick/><Brick brickRef="99"/><Brick brickRef="1"/></NumberedBag>
          <LooseBag uuid="first" name="unread"/><LooseBag uuid="second"/>
        </Bags>
        <GroupSystems><BrickGroupSystem name="BOMBags"><Group name="1" brickRefs="3,99"/></BrickGroupSystem></GroupSystems>)"));
    const BagStructure& bags = experience.Bags;
    ASSERT_EQ(bags.Numbered.size(), 2u);
    // The second NumberedBag is the fourth bag of the file but has the number 2, as bags of other
    // kinds do not count.
    EXPECT_EQ(bags.Numbered[1].Number, 2u);
    // Brick 1 is listed twice and stays twice; the Brick without a reference and the one for 99
    // are dropped.
    EXPECT_EQ(bags.Numbered[1].Bricks.size(), 2u);
    EXPECT_EQ(bags.ColorSorted.at(0).Number, 1u);
    EXPECT_EQ(bags.Excluded.at(0).Number, 0u);
    // Of two loose bags the first is kept, without its name.
    EXPECT_EQ(bags.Loose.UUID, "first");
    EXPECT_EQ(bags.Loose.Name, std::nullopt);
    // Of the references 3 and 99, only the defined one is left.
    EXPECT_EQ(experience.BrickGroupsSystems.at(0).Groups.at(0).Bricks.size(), 1u);
}

TEST_F(Sections, EveryChildNodeIsABehaviorAndAnUnknownBrickIsStillListed) {
    const Step& step = ReadStep({9, 0}, R"(
        <Step id="1">
          <In brickRef="99" name="lost"/>
          <Behaviors><!-- note --><rightVsWrong side="left"/><BasicCustomization/></Behaviors>
        </Step>)");
    // Even the XML comment becomes a behavior, under its node name, so code that goes through the
    // list must expect entries it does not know.
    EXPECT_THAT(step.Behaviors, ElementsAre(Behavior{"#comment"}, Behavior{"rightVsWrong", {{"side", "left"}}},
                                            Behavior{"BasicCustomization"}));
    EXPECT_TRUE(step.RightVsWrong());
    EXPECT_FALSE(step.Customization());
    // Unlike a bag, a step keeps the entry of an unknown brick, so whoever uses InBricks has to
    // expect null here.
    EXPECT_EQ(step.InBricks.at(0).Brick, nullptr);
}

TEST_F(Sections, RangesAndMultiBuildsMayPointForward) {
    for (const int major : {7, 9}) {
        const BuildingInstruction& instruction = ReadInstruction({major, 0}, R"(
            <VisibilityRanges>
              <VisibilityRange visibilityState="hidden" endStepRef="3" brickRefs="1,99"><Brick brickRef="1"/><Brick/></VisibilityRange>
              <VisibilityRange visibilityState="0" startStepRef="1"/>
            </VisibilityRanges>
            <Steps>
              <Step id="1"><MultiBuild name="early" masterSubBuildRef="1"/></Step>
              <Step id="2"><SubBuild id="1"><Step id="3"/></SubBuild><MultiBuild name="late" masterSubBuildRef="1"/></Step>
            </Steps>)");
        // The steps of a subbuild come before the step that holds it, so the order is 1, 3, 2.
        // Index 1 is therefore step 3, and its Parent is subbuild 1.
        const std::vector<Step*>& steps = instruction.ChronologicalSteps;
        const VisibilityRange& range = instruction.VisibilityRanges.at(0);
        EXPECT_EQ(range.State, VisibilityRange::VisibilityState::Hidden);
        EXPECT_EQ(range.StartStep, nullptr);
        EXPECT_EQ(range.EndStep, steps.at(1));
        // Brick 1 is named by the attribute and by a child element but counts once; 99 and the
        // empty Brick add nothing.
        EXPECT_EQ(range.Bricks.size(), 1u);
        EXPECT_EQ(instruction.VisibilityRanges.at(1).StartStep, steps[0]);
        // The first MultiBuild names a subbuild that is defined in a later step, so its master can
        // be bound only once that step has been read.
        EXPECT_EQ(steps[0]->MultiBuilds.at(0)->Master, steps[1]->Parent);
        // The master lists both in the order of the file, although one came before it and one
        // after.
        EXPECT_THAT(NamesOf(steps[1]->Parent->MultiBuilds), ElementsAre("early", "late"));
    }
}

TEST_F(Sections, AViewHasItsOwnBricksAndFunctionArrows) {
    const View& view = *ReadStep({8, 0}, R"(
        <Step id="1" functionArrowColor="3">
          <Added><Brick brickRef="1"/></Added><Added><Brick brickRef="1"/></Added><Removed><Brick brickRef="2"/></Removed>
          <Ghosted opacity="0.25"><Brick brickRef="2"/></Ghosted><Ghosted><Brick brickRef="3"/></Ghosted>
          <FunctionArrows>
            <StraightArrow length="0.1"/><ArcArrow radius="2" headTip="0" tailTip="yes"/>
            <BarrelArrow sweepAngle="90" color="5" widthScale="2"/>
          </FunctionArrows>
          <FunctionArrows><StraightArrow/></FunctionArrows>
        </Step>)")
                            .View;
    using enum FunctionArrow::TipStyle;
    const auto common = [](const FunctionArrow& arrow) {
        // These are the values that the arrow kinds have in common, put together so that one
        // comparison covers them.
        return std::tuple(arrow.HeadTip, arrow.TailTip, arrow.WidthScale, arrow.ColorId());
    };
    // Several Added elements are joined, and a brick named in both is listed twice.
    EXPECT_EQ(view.AddedBricks.size(), 2u);
    EXPECT_EQ(view.RemovedBricks.at(0).Brick->PersistentId, "2");
    EXPECT_EQ(view.GhostedBricks.at(0).Opacity, 0.25f);
    // A missing opacity reads as 0.
    EXPECT_EQ(view.GhostedBricks.at(1).Opacity, 0);
    // The second FunctionArrows element also has a StraightArrow, so a count of one shows that
    // just the first element is read.
    ASSERT_EQ(view.StraightFunctionArrows.size(), 1u);
    // The text is read as a float and then widened. A comparison with the double 0.1 would fail,
    // as the two differ after about eight digits.
    EXPECT_EQ(view.StraightFunctionArrows[0].Length, static_cast<double>(0.1f));
    // This arrow sets no tips, scale or color: it gets a pointed head, a flat tail, the scale 1
    // and the step's color 3. The barrel arrow below overrides that color with its own 5.
    EXPECT_EQ(common(view.StraightFunctionArrows[0]), std::tuple(Pointed, Flat, 1.0f, 3));
    EXPECT_EQ(common(view.ArcFunctionArrows.at(0)), std::tuple(Flat, Pointed, 1.0f, 3));
    EXPECT_EQ(common(view.BarrelFunctionArrows.at(0)), std::tuple(Pointed, Flat, 2.0f, 5));
    EXPECT_EQ(view.BarrelFunctionArrows[0].SweepAngle, 90);
}

TEST_F(Sections, AnExplodedPartHasItsVariantDeformationAndArrows) {
    for (const ZemoraVersion version : {ZemoraVersion{5, 14}, {6, 0}, {9, 0}}) {
        const Step& step = ReadStep(version, R"(
            <Step id="1"><Explode id="1">
              <Parts partRefs="11,99,12"/><Part partRef="11"/><Part partRef="99"/><Part partRef="12"/>
              <PartVariant partRef="12" variantID="5;A"/><PartVariant partRef="12" variantID="6;A"/>
              <PartDeformation partRef="13"/>
              <PartDeformation partRef="12" type="flex"><Bone position="1,2,3"/></PartDeformation>
              <Arrow boneRef="22" headOffset="2" reverseDirection="yes"/>
            </Explode></Step>)");
        // Parts 11 and 12 are each named twice, by the Parts list and by a Part of their own, yet
        // appear once; 99 is dropped.
        ASSERT_EQ(step.Explosions().at(0)->ExplodedParts.size(), 2u);
        const ExplodedPart& exploded = step.Explosions()[0]->ExplodedParts[1];
        // Part 12 is given two variants, and the later one holds.
        EXPECT_EQ(exploded.Shape(), (Identifier{6, "A"}));
        // The Bone element has no index and so means the part's first bone. The bones are those of
        // the shape in use, and they serve as keys, so the look-up needs the exploded part's own
        // bone.
        EXPECT_EQ(exploded.PartDeformation.value().DeformedBones.at(exploded.Part->Bones()[0]).Position,
                  Position3D(1, 2, 3));
        const Arrow& arrow = exploded.Arrows.at(0);
        // The arrow is reversed, so the offset given for the head ends up at the tail.
        EXPECT_EQ(arrow.Tail.Offset, 2);
        // The default tips depend on the major version: in 5.14 both ends are flat, in 6.0 and 9.0
        // the reversed arrow has its point at the tail.
        EXPECT_EQ(arrow.Tail.Tip, version.Major == 5 ? Arrow::TipStyle::Flat : Arrow::TipStyle::Pointed);
        EXPECT_EQ(arrow.Head.Tip, Arrow::TipStyle::Flat);
        EXPECT_EQ(arrow.Head.Tangent, Position3D(0, 1, 0));
    }
}

TEST_F(Sections, AGraphHasParentsInstructionsAndEdges) {
    const BuildingExperience& experience = Read(FileWithSteps({8, 0}, "<Steps/>", R"(
        <BIGraph><GraphNode uuid="root">
          <Dependency predecessorRef="first" successorRef="choice"/>
          <BINode uuid="first" name="first" buildingInstructionRef="main"/>
          <graphNode uuid="misspelt"/>
          <ChoiceNode uuid="choice" name="choice">
            <Dependency predecessorRef="unread"/>
            <GraphNode uuid="inner"><BINode uuid="empty"/><Dependency predecessorRef="first"/></GraphNode>
          </ChoiceNode>
        </GraphNode></BIGraph>)"));
    const GraphNode& root = *experience.Graph;
    // Element names are matched by case, so the graphNode with a small g is left out without an
    // error.
    ASSERT_THAT(NamesOf(root.Children), ElementsAre("first", "choice"));
    EXPECT_EQ(root.Children[0]->As<BINode>()->BI, experience.BuildingInstructions[0]);
    // The edge stands before the nodes it names, so edges can be resolved only when the nodes are
    // known.
    EXPECT_EQ(root.Dependencies.at(0).Successor, root.Children[1]);
    const GraphNode& inner = *root.Children[1]->As<ChoiceNode>()->Children.at(0)->As<GraphNode>();
    EXPECT_EQ(inner.Parent->Parent, &root);
    EXPECT_EQ(inner.Children.at(0)->As<BINode>()->BI, nullptr);
    // An edge may name a node outside its own graph node: the predecessor here is a child of the
    // root.
    EXPECT_EQ(inner.Dependencies.at(0).Predecessor, root.Children[0]);
    // An end that is not given stays null, whereas one that names an unknown node is an error.
    EXPECT_EQ(inner.Dependencies[0].Successor, nullptr);
}

// Both instructions use the bricks label, hose and wall. The first has a Configuration that
// changes bones, a sticker, a variant and a decoration; the second has none and shows the document
// as it was read.
class Overrides : public ReaderTest {
protected:
    // Declared before Changed and Plain because members are initialised in this order and both are
    // taken from File. The list that owns the model belongs to the base class and so exists before
    // this read.
    const BuildingExperience& File = Read(InstructionsDocument({9, 0}, R"(
        <Bricks>
          <Brick uuid="label">
            <Part uuid="label.p" partType="Sticker" decoration="5_1:top"><Sticker anchor="1,2" stuckToPartRef="wall.p"/></Part>
          </Brick>
          <Brick uuid="hose">
            <Part uuid="hose.p" designID="1;A">
              <Bone uuid="straight"/>
              <Variant variantID="2;A"><Bone uuid="bent"/></Variant>
              <Variant variantID="3;A"><Bone uuid="coiled"/></Variant>
            </Part>
            <Part uuid="nozzle.p" decoration="plain:side"/>
          </Brick>
          <Brick uuid="wall"><Part uuid="wall.p"><Bone uuid="wall.b"/></Part></Brick>
        </Bricks>
        <BuildingInstructions>
          <BuildingInstruction uuid="changed">
            <Configuration>
              <Bone boneRef="bent" position="0,7,0"/>
              <Bone boneRef="coiled" position="9,9,9"/>
              <Part partRef="label.p"><Sticker stuckToPartRef="hose.p"/></Part>
              <Part partRef="hose.p" variantID="2;A"/>
              <Part partRef="nozzle.p" decoration="striped:side"/>
            </Configuration>
            <Steps><Step uuid="1" originRef="bent">
              <In brickRef="label"/><In brickRef="hose"/><In brickRef="wall"/>
              <SubBuild uuid="1"/>
              <MultiBuild masterSubBuildRef="1"><MultiBuildBrick actualBrickRef="hose" originalBrickRef="wall"/></MultiBuild>
              <Explode uuid="1"><Part partRef="hose.p"/><Arrow boneRef="bent"/></Explode>
            </Step></Steps>
            <VisibilityRanges>
              <VisibilityRange visibilityState="Out" endStepRef="2"><Brick brickRef="hose"/></VisibilityRange>
            </VisibilityRanges>
          </BuildingInstruction>
          <BuildingInstruction uuid="plain">
            <Steps><Step uuid="2"><In brickRef="label"/><In brickRef="hose"/><In brickRef="wall"/></Step></Steps>
          </BuildingInstruction>
        </BuildingInstructions>)"));
    const Step& Changed = *File.BuildingInstructions[0]->ChronologicalSteps[0];
    const Step& Plain = *File.BuildingInstructions[1]->ChronologicalSteps[0];
};

TEST_F(Overrides, EveryReferenceOfTheInstructionSeesOneCopy) {
    // The tests below compare addresses with this pointer, since equal contents would not show
    // that the references meet in one object.
    Brick* hose = Changed.InBricks[1].Brick;
    // The copy points back to the brick of the document, which the plain instruction uses.
    EXPECT_EQ(hose->OriginalBrick, Plain.InBricks[1].Brick);
    EXPECT_EQ(hose->Parts[0]->Shape(), (Identifier{2, "A"}));
    EXPECT_EQ(hose->Parts[1]->Decorations.at(0).Name, "striped");
    // With the variant 2;A in place, its bone is the only current one. The step's originRef names
    // that bone and must lead to the copy, not to the bone in the document.
    ASSERT_THAT(hose->Parts[0]->Bones(), ElementsAre(Changed.OrientationReference().ReferenceBone));
    // The Configuration moves this bone before it selects the variant, so an override has to reach
    // bones of shapes not yet in use.
    EXPECT_EQ(hose->Parts[0]->Bones()[0]->Transformation.Position, Position3D(0, 7, 0));
    EXPECT_THAT(Changed.MultiBuilds[0]->Bricks, ElementsAre(hose));
    EXPECT_EQ(Changed.Explosions()[0]->ExplodedParts.at(0).Part, hose->Parts[0]);
    EXPECT_THAT(File.BuildingInstructions[0]->VisibilityRanges[0].Bricks, ElementsAre(hose));

    const StickerDescription& sticker = Changed.InBricks[0].Brick->Parts[0]->Sticker();
    // The override names hose.p, which is copied as well, so the sticker must point at the copy
    // and not at the document's part.
    EXPECT_EQ(sticker.PartStuckTo, hose->Parts[0]);
    // The override gives no anchor, so the one from the document remains.
    EXPECT_EQ(sticker.Anchor, Vector2(1, 2));
    EXPECT_EQ(sticker.BuildingInstructionId, "changed");
}

TEST_F(Overrides, TheDocumentAndOtherInstructionsAreUntouched) {
    Part& hose = *Plain.InBricks[1].Brick->Parts[0];
    // The variant was chosen for the other instruction only; here the part still has the bone of
    // its own design.
    EXPECT_EQ(hose.Bones().at(0)->PersistentId, "straight");
    // The bones bent and coiled were moved in the other instruction, but the document's own stay
    // at the default position.
    EXPECT_EQ(hose.GetShapeSpecificBones({2, "A"}).at(0)->Transformation.Position, Position3D());
    EXPECT_EQ(hose.GetShapeSpecificBones({3, "A"}).at(0)->Transformation.Position, Position3D());
    EXPECT_EQ(Plain.InBricks[0].Brick->Parts[0]->Sticker().PartStuckTo, Plain.InBricks[2].Brick->Parts[0]);
    // The wall has no override, so it is not copied, and both instructions share the one brick. A
    // change made through either would show in both.
    EXPECT_EQ(Plain.InBricks[2].Brick, Changed.InBricks[2].Brick);
}

} // namespace
} // namespace Testing
