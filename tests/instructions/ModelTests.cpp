#include "ReaderTest.h"
#include "instructions/model/RowMatrix.h"

namespace Testing {
namespace {

TEST(ModelValues, MirrorInXForTheScene) {
    EXPECT_EQ(Position3D(1, 2, 3).VexelValue(), Vector3(-1, 2, 3));
    EXPECT_TRUE(Rotation3D(0.1f, 0.2f, 0.3f, 0.9f).VexelValue().Equals({0.1f, -0.2f, -0.3f, 0.9f}));
}

TEST(ModelValues, EachBranchOfTheMatrixConversionGivesBackItsRotation) {
    // The largest component picks the branch and comes out positive.
    for (const Quaternion rotation : {Quaternion(0.1f, -0.5f, 0.5f, 0.7f), Quaternion(0.9f, 0.3f, -0.3f, 0.1f),
                                      Quaternion(0.3f, 0.9f, 0.3f, -0.1f), Quaternion(-0.3f, 0.3f, 0.9f, 0.1f)}) {
        const Transformation result(RowMatrix::From({{1, 2, 3}, rotation}));
        EXPECT_EQ(result.Position, Position3D(1, 2, 3));
        EXPECT_EQ(result.Rotation.Value, rotation);
    }
}

TEST(ModelValues, BoxesAndFieldsOfViewHaveStrictBounds) {
    EXPECT_TRUE(Box(0.00005f, 0, 0, 0, 0, 0).IsZero());
    EXPECT_FALSE(Box(0, 0, 0, 0, 0.0001f, 0).IsZero());
    EXPECT_FALSE(Box(NAN, 0, 0, 0, 0, 0).IsZero());
    EXPECT_FLOAT_EQ(CameraInfo::GetVerticalFieldOfView(90, 2), 53.130102f);
    EXPECT_EQ(CameraInfo::GetVerticalFieldOfView(180, 1), 0);
    EXPECT_EQ(CameraInfo::GetVerticalFieldOfView(0, 1), 0);
}

TEST(ModelBricks, AShapeHasOneListOfBones) {
    Bone bone;
    Part part;
    part.Design = {7};
    part.Bones().push_back(&bone);
    EXPECT_THAT(part.GetShapeSpecificBones({7, ""}), IsEmpty());
    EXPECT_THROW(part.AddVariantBones({7, ""}, {}), Engine::ArgumentException);

    part.ReplaceBones({&bone, &bone}, {8});
    EXPECT_EQ(part.Shape(), Identifier{8});
    EXPECT_EQ(part.Bones().size(), 2u);
    EXPECT_THAT(part.GetShapeSpecificBones({7}), IsEmpty());

    // A list handed out stays the shape's own while other shapes come.
    const std::vector<Bone*>& current = part.Bones();
    for (const std::int64_t variant : {9, 10, 11}) part.AddVariantBones({variant}, {&bone});
    EXPECT_EQ(&part.GetShapeSpecificBones({8}), &current);
    EXPECT_EQ(part.GetShapeSpecificBones({10}).size(), 1u);
}

TEST(ModelBricks, ACloneOwnsItsPartsAndCurrentBonesButSharesBehaviors) {
    Arena arena;
    Brick& brick = *arena.New<Brick>();
    Part& part = *brick.Parts.emplace_back(arena.New<Part>());
    part.Bones().emplace_back(arena.New<Bone>())->PersistentId = "joint";
    part.AddVariantBones({8}, {arena.New<Bone>()});

    Brick& clone = *brick.Clone(arena);
    Part& clonedPart = *clone.Parts.at(0);
    EXPECT_NE(&clonedPart, &part);
    EXPECT_EQ(clonedPart.Parent, &clone);
    EXPECT_NE(clonedPart.Bones().at(0), part.Bones().at(0));
    EXPECT_EQ(clonedPart.Bones().at(0)->PersistentId, "joint");
    EXPECT_EQ(clonedPart.Bones().at(0)->Parent, &clonedPart);
    EXPECT_THAT(clonedPart.GetShapeSpecificBones({8}), IsEmpty());
    EXPECT_EQ(&clone.Behaviors, &brick.Behaviors);
    EXPECT_EQ(clone.Clone(arena)->OriginalBrick, &clone);
}

} // namespace
} // namespace Testing
