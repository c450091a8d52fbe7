/*
 * Reads small instruction files and checks what the reader works out beyond what the XML states:
 * cameras, orientations, arrow designs, fittings, bag numbers and the copies made for
 * multi-builds. ReaderTest wraps each fragment in a file of the given version, as some meanings
 * depend on it. The usual subject is inheritance: what a step takes from its parent or from the
 * step before it, and what starts afresh.
 */
#include "ReaderTest.h"

namespace Testing {
namespace {

using DerivedData = ReaderTest;

TEST_F(DerivedData, AViewInheritsTheKindOfCameraButNotItsFraming) {
    const SubBuild& root = *ReadInstruction({9, 0}, R"(
        <Steps cameraType="OrthographicFront" cameraDistance="50">
          <Step id="1" cameraFocusPoint="1,2,3" cameraDistance="10" cameraScaleFactor="2"/>
          <Step id="2"/>
          <Step id="3" cameraRef="1"><ExtraView/><RealSizeView cameraType="Standard"/></Step>
          <Step id="4"><SubBuild id="1"><Step id="5" cameraDistance="1"/></SubBuild></Step>
          <StartImageView/>
        </Steps>)")
                                .RootSubBuild;
    const CameraInfo& first = *root.Steps[0]->Camera();
    EXPECT_EQ(first.Name, "standard camera");
    EXPECT_EQ(first.HorizontalFieldOfView, 25.36f);
    // The front camera stands off from its focus point along z: (1, 2, 3) and a distance of 10
    // give (1, 2, 13), without any turn.
    EXPECT_EQ(first.Transformation, Transformation({1, 2, 13}, {0, 0, 0, 1}));
    EXPECT_EQ(first.ScaleFactor, 2);

    // This step states nothing of its own. It takes over the orthographic kind, but neither the
    // distance of 50 from Steps nor the focus point and scale of step 1, so it sits at the origin.
    const CameraInfo& second = *root.Steps[1]->Camera();
    EXPECT_TRUE(second.Orthographic);
    EXPECT_EQ(second.Transformation.Position, Position3D());
    EXPECT_EQ(second.ScaleFactor, std::nullopt);

    const CameraInfo* custom = root.Steps[2]->Camera();
    EXPECT_EQ(custom->Name, "close");
    // The extra view has no camera attributes and shares the very object of its step. The
    // real-size view comes out orthographic although it names the standard type.
    EXPECT_EQ(root.Steps[2]->ExtraViews[0]->View->Camera, custom);
    EXPECT_TRUE(root.Steps[2]->RealSizeViews[0]->View->Camera->Orthographic);
    // The start image view belongs to the fourth step, which names no camera and so hands on the
    // one that step 3 refers to.
    EXPECT_EQ(root.StartImageViews.at(0)->View->Step, root.Steps[3]);
    EXPECT_EQ(root.StartImageViews[0]->View->Camera, custom);
    // The squares of these three add up to 1, the step's own camera distance. The direction is not
    // the front camera's (0, 0, 1), so the kind set on the outer Steps does not reach into this
    // sub-build.
    EXPECT_EQ(root.Steps[3]->SubBuilds[0]->Steps[0]->Camera()->Transformation.Position,
              Position3D(-0.46878204f, 0.57630396f, 0.66941553f));
}

TEST(BuiltInCameras, AllLookAtTheirFocusPoint) {
    for (const auto type : Engine::EnumValues<BICamera::Type>()) {
        if (type == BICamera::Type::Inherited) continue;
        // With a distance of 1 and the focus at the origin, the camera's position is also the
        // direction from the focus to the camera. A camera looks down its own negative z, so its
        // turned z axis must equal that position.
        const Transformation pose = BICamera{.CameraType = type, .CameraDistance = 1}.ToTransform();
        EXPECT_LT(Vector3::Distance(pose.Rotation.Value * Vector3(0, 0, 1), pose.Position.Value), 1e-4f);
    }
}

TEST_F(DerivedData, OrientationsAndTheirReferencesPassFromStepToStep) {
    const SubBuild& root = *ReadInstruction({9, 0}, R"(
        <Steps position="1,0,0" originRef="21">
          <Step id="1"/>
          <Step id="2" position="2,0,0" originRef="none"><EndOnHighView originRef="22"/></Step>
          <Step id="3"><SubBuild id="1"><Step id="4"/></SubBuild></Step>
        </Steps>)")
                                .RootSubBuild;
    // An empty bone id stands for a view without a reference bone.
    const auto expect = [](const View* view, float x, const std::string& bone) {
        const Bone* reference = view->OrientationReference.ReferenceBone;
        EXPECT_EQ(view->Orientation.Translation.x, x);
        EXPECT_EQ(reference ? reference->PersistentId : "", bone);
    };
    // The first step takes position and bone from Steps. The second sets 2 and drops the bone with
    // "none", and its end view keeps the 2 but names bone 22. The third follows the second step,
    // not Steps, so it has no bone either. A step in a sub-build inherits neither and starts from
    // 0.
    expect(root.Steps[0]->View, 1, "21");
    expect(root.Steps[1]->EndOnHighViews[0]->View, 2, "22");
    expect(root.Steps[2]->View, 2, "");
    expect(root.Steps[2]->SubBuilds[0]->Steps[0]->View, 0, "");
}

TEST_F(DerivedData, TheModelTurnsAboutZThenXThenYAroundItsPivot) {
    // Put back on the pivot, the turned unit lies at (1, 0, 1), and the position then lifts it to
    // (1, 0, 11).
    const Transformation pose =
        ReadStep({9, 0}, R"(<Step id="1" rotation="90,90,90" pivot="1,0,0" position="0,0,10"/>)").ModelTransformation();
    // One unit along y from the pivot: z turns it to -x, x leaves it, y turns it to +z.
    EXPECT_EQ(pose.Rotation.Value * Vector3(1, 1, 0) + pose.Position.Value, Vector3(1, 0, 11));
}

TEST_F(DerivedData, AReferenceBoneHasThreeMeaningsByVersion) {
    // The bone lies at (0, 0, 5), and the quarter turn about y takes it to (5, 0, 0). At 5.4 the
    // bone is just subtracted from the position: (1, 0, 0) - (0, 0, 5). At 5.5 and 5.6 it has no
    // effect on the result. From 5.7 on the model turns around the bone: (0, 0, 5) - (5, 0, 0) +
    // (1, 0, 0) = (-4, 0, 5).
    const std::pair<ZemoraVersion, Vector3> cases[] = {
        {{5, 4}, {1, 0, -5}}, {{5, 5}, {1, 0, 0}}, {{5, 6}, {1, 0, 0}}, {{5, 7}, {-4, 0, 5}}, {{9, 0}, {-4, 0, 5}}};
    for (const auto& [version, position] : cases) {
        const Step& step = ReadStep(version, R"(<Step id="1" originRef="21" position="1,0,0" rotation="0,90,0"/>)");
        EXPECT_EQ(step.ModelTransformation().Position.Value, position) << version.Major << "." << version.Minor;
    }
}

// The inner explosion moves the bone by 3 - 1 = 2 along x, to (2, 0, 5). The outer half turn makes
// that (-2, 0, -5), and its own offset adds 1 along y. Turning the model about this point gives
// the point less its turned self: (-2, 1, -5) - (2, 1, 5) = (-4, 0, -10).
TEST_F(DerivedData, AReferenceBoneMovesWithItsNestedExplosions) {
    // The outer half turn about y carries the bone from (0, 0, 5), and the inner offset with it, to (-2, 1, -5).
    const Step& step = ReadStep({9, 0}, R"(
        <Step id="1" originRef="21">
          <Explode id="1" explosionPosition="0,1,0" explosionRotation="0,1,0,0">
            <Explode id="2" position="1,0,0" explosionPosition="3,0,0"><Part partRef="11"/></Explode>
          </Explode>
        </Step>)");
    // The model is turned back about that point.
    EXPECT_EQ(step.ModelTransformation().Position.Value, Vector3(-4, 0, -10));
    EXPECT_EQ(step.ModelTransformation().Rotation, Rotation3D(0, 1, 0, 0));
}

TEST_F(DerivedData, DesignsAndFittingsPassDownButNotAlong) {
    // The largest x differs from box to box, 1, 2 or 3, so the x of a result tells which fitting
    // was chosen.
    const std::string boxes =
        R"( inBricksFitting="0,0,0,1,1,1" visibleFitting="0,0,0,2,2,2" subBuildFitting="0,0,0,3,3,3")";
    const auto& steps = ReadInstruction({9, 0}, R"(
        <Steps explosionArrowColor="4">
          <Step id="1" preferredFitting="inBrick" functionArrowColor="6" rangeFitting="0,0,0,9,9,9">
            <SubBuild id="1" explosionArrowStyle="2">
              <Step id="2" rangeFitting="0,0,0,0,0,0")" +
                                                    boxes + R"(/>
            </SubBuild>
          </Step>
          <Step id="3")" + boxes + "><ExtraView" + boxes +
                                                    R"(/></Step>
        </Steps>)")
                            .ChronologicalSteps;
    const auto derived = [](const Step* step) {
        return std::tuple(*step->ArrowDesign.ColorId, *step->ArrowDesign.Style, *step->FunctionArrowColorId,
                          step->View->PreferredFitting.Max.Value.x);
    };
    // The nested step comes first in building order. Its colour 4 is from Steps, its style 2 from
    // its sub-build and its function arrow colour 6 from the step around it, whose preference for
    // the in-brick fitting picks the box of 1. Its own range fitting is all zeros and counts as
    // not given.
    EXPECT_EQ(derived(steps.at(0)), std::tuple(4, 2, 6, 1.0f));
    // The outer step does not see the style of the sub-build inside it, and its range fitting of 9
    // is used even though it prefers the in-brick one.
    EXPECT_EQ(derived(steps.at(1)), std::tuple(4, 1, 6, 9.0f));
    // Step 3 gets nothing from step 1 beside it: function arrow colour and preference are back at
    // their defaults, which choose the sub-build fitting. Its extra view has the same boxes but
    // takes the visible fitting.
    EXPECT_EQ(derived(steps.at(2)), std::tuple(4, 1, 1, 3.0f));
    EXPECT_EQ(steps[2]->ExtraViews[0]->View->PreferredFitting.Max.Value.x, 2);
}

TEST_F(DerivedData, OldBagsAreNumberedByNameOnlyWhenTheFirstNameIsANumber) {
    const auto bagsOf = [&](std::initializer_list<std::string> names) {
        std::string groups = R"(<GroupSystems><BrickGroupSystem name="BOMBags">)";
        for (const std::string& name : names) groups += "<Group name='" + name + "'/>";
        std::vector<std::string> bags;
        for (const Bag& bag :
             Read(FileWithSteps({6, 0}, "<Steps/>", groups + "</BrickGroupSystem></GroupSystems>")).Bags.Numbered)
            bags.push_back(std::to_string(bag.Number) + "=" + *bag.Name);
        return bags;
    };
    // The first name is a number, so names give the numbers. "x" is none and gets 1, the same as
    // the bag named "1"; the bags come out sorted by number, and those two keep the order of the
    // file.
    EXPECT_THAT(bagsOf({"5", "x", "1"}), ElementsAre("1=x", "1=1", "5=5"));
    // The first name is no number, so the bags are counted in file order, and even "9" is merely
    // the second. The loose bricks are left out and use up no number.
    EXPECT_THAT(bagsOf({"first", "Loose bricks", "9"}), ElementsAre("1=first", "2=9"));
}

TEST_F(DerivedData, ExpandedMultiBuildsAreIndependentCopiesThatShareTheirBricks) {
    const std::string file = FileWithSteps({9, 0}, R"(
        <Steps><Step id="1" name="mount">
          <SubBuild id="1">
            <Step id="2" name="axle">
              <In brickRef="1"/><ExtraView/><Explode id="1"><Explode id="2"><Part partRef="11"/></Explode></Explode>
              <SubBuild id="2"><Step id="3" name="wheel"/></SubBuild><MultiBuild masterSubBuildRef="2"/>
            </Step>
          </SubBuild>
          <MultiBuild masterSubBuildRef="1"/>
        </Step></Steps>)");
    const auto& steps = Read(file, BuildingExperienceFactory::Options::DuplicateMultibuildMaster)
                            .BuildingInstructions[0]
                            ->ChronologicalSteps;
    // Each axle is built after two wheels, its sub-build and one repeat. The axle's sub-build is
    // itself repeated once, which makes two groups of three before the mount: seven steps.
    ASSERT_THAT(NamesOf(steps), ElementsAre("wheel", "wheel", "axle", "wheel", "wheel", "axle", "mount"));
    for (int index = 0; index < std::ssize(steps); ++index) {
        EXPECT_EQ(steps[index]->ChronologicalIndex, index);
        EXPECT_EQ(steps[index]->View->Step, steps[index]);
        // Repeats are now steps of their own, so a multiplier above 1 would count them twice.
        EXPECT_EQ(steps[index]->Parent->Multiplier(), 1);
    }

    const Step& copy = *steps[5];
    // The second axle must point only into its own group, steps 3 to 5, and up to the shared
    // mount. A link left pointing at the first group would mix the two.
    EXPECT_EQ(copy.Parent->Parent, steps[6]);
    EXPECT_THAT(copy.Parent->ChronologicalSteps, ElementsAre(steps[3], steps[4], steps[5]));
    // The brick is the one thing shared with the first axle; both steps add the same object.
    EXPECT_EQ(copy.InBricks[0].Brick, steps[2]->InBricks[0].Brick);
    // The wheel's multi-build must name the wheel sub-build of this group as its master, not the
    // one it was copied from.
    EXPECT_EQ(copy.MultiBuilds[0]->Master, steps[3]->Parent);
    EXPECT_EQ(copy.ExtraViews[0]->View->ParentAs<ExtraView>()->Parent, &copy);
    EXPECT_NE(copy.Explosions()[0], steps[2]->Explosions()[0]);
    // The parents inside nested explosions must lead back to this step's explosion as well: from
    // the part to the inner one, and from there to the outer.
    EXPECT_EQ(copy.Explosions()[0]->Explosions[0]->ExplodedParts[0].Parent->Parent, copy.Explosions()[0]);
}

} // namespace
} // namespace Testing
