/*
 * Checks the model's values, bricks and storage directly, without reading a file. The value tests
 * cover conversions and their limits, the brick tests what a part keeps when its shape changes and
 * what a clone shares with its original. The storage tests cover the arena and the lists and texts
 * made in it; a list is given the arena with every Add, so the arena has to be alive while lists
 * grow.
 */
#include <fmt/format.h>

#include "ReaderTest.h"
#include "instructions/model/RowMatrix.h"

namespace Testing {
namespace {

TEST(ModelValues, MirrorInXForTheScene) {
    EXPECT_EQ(Position3D(1, 2, 3).VexelValue(), Vector3(-1, 2, 3));
    // Mirroring in X turns the sign of y and z in a rotation, where in a position it turns that of
    // x.
    EXPECT_TRUE(Rotation3D(0.1f, 0.2f, 0.3f, 0.9f).VexelValue().Equals({0.1f, -0.2f, -0.3f, 0.9f}));
}

TEST(ModelValues, EachBranchOfTheMatrixConversionGivesBackItsRotation) {
    // The largest component picks the branch and comes out positive.
    for (const Quaternion rotation : {Quaternion(0.1f, -0.5f, 0.5f, 0.7f), Quaternion(0.9f, 0.3f, -0.3f, 0.1f),
                                      Quaternion(0.3f, 0.9f, 0.3f, -0.1f), Quaternion(-0.3f, 0.3f, 0.9f, 0.1f)}) {
        // The rotations have w, x, y and z in turn as their largest component, and that one is
        // positive in each. A rotation and its negative are the same turn, so with the other sign
        // the exact comparison below would fail.
        const Transformation result(RowMatrix::From({{1, 2, 3}, rotation}));
        EXPECT_EQ(result.Position, Position3D(1, 2, 3));
        EXPECT_EQ(result.Rotation.Value, rotation);
    }
}

TEST(ModelValues, BoxesAndFieldsOfViewHaveStrictBounds) {
    // Zero has a tolerance, which 0.00005 is within and 0.0001 is not. NAN fails every comparison,
    // so it is not zero either.
    EXPECT_TRUE(Box(0.00005f, 0, 0, 0, 0, 0).IsZero());
    EXPECT_FALSE(Box(0, 0, 0, 0, 0.0001f, 0).IsZero());
    EXPECT_FALSE(Box(NAN, 0, 0, 0, 0, 0).IsZero());
    // Half of 90 degrees has the tangent 1; divided by the aspect 2 it gives 0.5, whose angle is
    // 26.565 degrees, and twice that is 53.13.
    EXPECT_FLOAT_EQ(CameraInfo::GetVerticalFieldOfView(90, 2), 53.130102f);
    EXPECT_EQ(CameraInfo::GetVerticalFieldOfView(180, 1), 0);
    EXPECT_EQ(CameraInfo::GetVerticalFieldOfView(0, 1), 0);
}

TEST(ModelBricks, AShapeHasOneListOfBones) {
    Arena arena;
    Bone bone;
    Part part;
    part.Design = {7};
    part.Bones().Add(arena, &bone);
    EXPECT_THAT(part.GetShapeSpecificBones({7, ""}), IsEmpty());
    EXPECT_THROW(part.AddVariantBones({7, ""}, {}), Engine::ArgumentException);

    // Replacing the bones also changes the part's shape to 8; the old bones are not kept under 7.
    part.ReplaceBones(arena.NewList({&bone, &bone}), {8});
    EXPECT_EQ(part.Shape(), Identifier{8});
    EXPECT_EQ(part.Bones().size(), 2u);
    EXPECT_THAT(part.GetShapeSpecificBones({7}), IsEmpty());

    // A list handed out stays the shape's own while other shapes come.
    const List<Bone*>& current = part.Bones();
    // Three additions give the storage of shapes a chance to grow. The address compared below
    // would differ if that moved a list.
    for (const std::int64_t variant : {9, 10, 11}) part.AddVariantBones({variant}, arena.NewList({&bone}));
    EXPECT_EQ(&part.GetShapeSpecificBones({8}), &current);
    EXPECT_EQ(part.GetShapeSpecificBones({10}).size(), 1u);
}

TEST(ModelBricks, ACloneOwnsItsPartsAndCurrentBonesButSharesBehaviors) {
    Arena arena;
    Brick& brick = *arena.New<Brick>();
    brick.Behaviors = arena.NewList(std::vector<Behavior>{{"flexible"}});
    Part& part = *brick.Parts.Add(arena, arena.New<Part>());
    part.Bones().Add(arena, arena.New<Bone>())->PersistentId = arena.NewText("joint");
    part.AddVariantBones({8}, arena.NewList({arena.New<Bone>()}));
    part.Surfaces = arena.NewList<SurfaceDescription>({{21}});

    Brick& clone = *brick.Clone(arena);
    Part& clonedPart = *clone.Parts.at(0);
    EXPECT_NE(&clonedPart, &part);
    EXPECT_EQ(clonedPart.Parent, &clone);
    EXPECT_NE(clonedPart.Bones().at(0), part.Bones().at(0));
    EXPECT_EQ(clonedPart.Bones().at(0)->PersistentId, "joint");
    EXPECT_EQ(clonedPart.Bones().at(0)->Parent, &clonedPart);
    EXPECT_THAT(clonedPart.GetShapeSpecificBones({8}), IsEmpty());
    EXPECT_EQ(clone.Behaviors.data(), brick.Behaviors.data());
    // The original is the brick that was cloned, even if that is a clone itself.
    EXPECT_EQ(clone.Clone(arena)->OriginalBrick, &clone);

    // The clone's surfaces are its own to change.
    clonedPart.Surfaces[0].ColorId = 5;
    clonedPart.Surfaces.Add(arena, {26});
    EXPECT_THAT(part.Surfaces, ElementsAre(SurfaceDescription{21}));
}

TEST(ModelStorage, ACopiedListGrowsApartFromItsOriginal) {
    Arena arena;
    List<int> original = arena.NewList<int>(8);
    for (int item = 0; item < 3; ++item) original.Add(arena, item);
    // The copies are taken while there is room for more. Were all three to write into the same
    // free place, the last item, 30, would show in each.
    List<int> first = original;
    List<int> second = original;
    first.Add(arena, 10);
    second.Add(arena, 20);
    original.Add(arena, 30);
    EXPECT_THAT(original, ElementsAre(0, 1, 2, 30));
    EXPECT_THAT(first, ElementsAre(0, 1, 2, 10));
    EXPECT_THAT(second, ElementsAre(0, 1, 2, 20));

    // Growing past the room keeps every item.
    List<int> grown;
    for (int item = 0; item < 100; ++item) grown.Add(arena, item);
    EXPECT_EQ(grown.size(), 100u);
    EXPECT_EQ(grown.at(99), 99);
    EXPECT_THROW(grown.at(100), std::out_of_range);
}

TEST(ModelStorage, TextsAreCopiedIntoTheArenaAndReadAsTheirCharacters) {
    Arena arena;
    std::string source = "0bd6e1a2-7c1e-4b52-9a01-000000000001";
    const Text text = arena.NewText(source);
    // Overwrites the characters in place, so a text that still pointed at the source would now
    // read as a row of x.
    source.assign(source.size(), 'x');
    EXPECT_EQ(text, "0bd6e1a2-7c1e-4b52-9a01-000000000001");
    EXPECT_EQ(std::string_view(text.c_str()), text.View());
    EXPECT_EQ(text + "/lid", "0bd6e1a2-7c1e-4b52-9a01-000000000001/lid");
    EXPECT_EQ(fmt::format("[{}]", text), "[0bd6e1a2-7c1e-4b52-9a01-000000000001]");
    EXPECT_TRUE(arena.NewText("").empty());
    EXPECT_EQ(Text(), "");
}

TEST(ModelStorage, TheArenaDestroysTheItemsOfListsThatNeedIt) {
    auto counted = std::make_shared<int>();
    {
        Arena arena;
        std::vector<std::shared_ptr<int>> items(3, counted);
        const List<std::shared_ptr<int>> list = arena.NewList(std::move(items));
        // Three items and counted itself make four owners: the items were moved into the arena,
        // not copied.
        EXPECT_EQ(counted.use_count(), 4);
        EXPECT_EQ(list.size(), 3u);
    }
    EXPECT_EQ(counted.use_count(), 1);
}

} // namespace
} // namespace Testing
