/*
 * Builds bricks from descriptions through a BrickShop and checks the scene objects that come out:
 * where they stand, which meshes, materials and layers their renderers have, and what toggling,
 * outlining, exploding and destroying do to them. The fixture gives a test its own shop with a
 * printable design, and a log in which several tests look for warnings. Materials are compared by
 * pointer where sharing matters and by name where the kind counts. The last test needs no fixture
 * and covers the flags kept for bricks.
 */
#include <gmock/gmock.h>

#include "content/assets/AssetCache.h"
#include "content/configuration/Constants.h"
#include "content/materials/MaterialFactory.h"
#include "engine/device/Device.h"
#include "instructions/model/Explode.h"
#include "scene/CompoundEntityInstance.h"
#include "scene/FoilBrickHelper.h"
#include "scene/SceneBrickExtensions.h"
#include "support/content/ContentErrors.h"
#include "support/content/VerboseLog.h"
#include "support/scene/BrickShop.h"

namespace {

using namespace QudaPlatform;
using namespace RenderConstants;
using namespace Testing;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

// Looks in the geometry that the first part shows now, so the same path leads to another renderer
// once a variant has been swapped in.
Renderer* Surface(const SceneBrick* brick, std::string_view path) {
    return Require(brick->Parts.at(0)->CurrentGeometry->GetTransform()->Find(path)).RequireComponent<Renderer>();
}

std::vector<int> LayersOf(const SceneBrick* brick) {
    return Map(brick->Renderers, [](const Renderer* renderer) { return renderer->GetSceneObject()->Layer(); });
}

// Asks for the shared material because OwnMaterial would give the renderer a copy of its own and
// so change what is compared.
std::vector<Material*> MaterialsOf(const SceneBrick* brick) {
    return Map(brick->Renderers, [](const Renderer* renderer) { return renderer->SharedMaterial(); });
}

class SceneBricks : public testing::Test {
protected:
    static constexpr int PRINTABLE = 400;

    SceneBricks() {
        BrickShop::AddSurface(_printable, "DecorationSurfaces/Exp_Back_1");
        BrickShop::AddSurface(_printable, "DecorationSurfaces/Exp_Front_2");
        _shop.AddPicture("face", Color::Yellow);
    }

    // Decorates the first part only. The 5 given with the brief comes back in the material name
    // decoration_face_5, whereas the painted shell is named after the 2 of its own description.
    MekLib::Brick* Decorated(std::vector<MekLib::DecorationDescription> decorations, int color = Plastic::RED) {
        MekLib::Brick* brick = _shop.Describe(color, {}, PRINTABLE);
        brick->DecorationBrief = {BrickShop::PRINT_BRIEF, "5"};
        brick->Parts[0]->Decorations = std::move(decorations);
        return brick;
    }

    const MekLib::DecorationDescription _print{"", "Exp_Front_2", "face", "2"};
    const MekLib::DecorationDescription _paint{"", "Shell_Paint", "face", "2"};
    VerboseLog _log;
    BrickShop _shop;
    // Has to stand after _shop, which makes it: members are initialized in the order of their
    // declaration. The constructor body then adds surfaces to it.
    BrickGeometryAsset* _printable = _shop.AddDesign(PRINTABLE);
};

TEST_F(SceneBricks, StandAtTheirMirroredBonesAndShareMeshesAndPlastic) {
    MekLib::Brick* turned = _shop.Describe(Plastic::RED);
    turned->Parts[0]->Bones()[0]->Transformation = {{3, 1, 2}, Quaternion::Euler(0, 0, 90)};
    const SceneBrick* first = _shop.Build(turned);
    const SceneBrick* second = _shop.Block(Plastic::RED);

    // On the way into the scene x changes its sign, and so does the turn about z: 3 becomes -3 and
    // 90 degrees become -90. That turn takes the knob from +y to +x, so the bounds end at -3 + 0.5
    // + 0.17 = -2.33.
    EXPECT_EQ(first->GetTransform()->Position(), Vector3(-3, 1, 2));
    EXPECT_EQ(first->GetTransform()->Rotation(), Quaternion::Euler(0, 0, -90));
    EXPECT_NEAR(first->GetBrickBounds().Max().x, -3 + 0.5f + 0.17f, 1e-4) << "The knob points along +x.";
    EXPECT_EQ(Surface(first, "Knobs")->GetTransform()->ChildCount(), 0);
    EXPECT_EQ(Surface(first, "Knobs")->CurrentMesh(), Surface(second, "Knobs")->CurrentMesh());
    EXPECT_EQ(Surface(first, "Knobs")->CurrentMesh()->Name, "CombinedMesh_301_Knobs");
    EXPECT_EQ(MaterialsOf(first), MaterialsOf(second));
    EXPECT_THAT(_log.Warnings(), ElementsAre());
}

TEST_F(SceneBricks, KeepSeparateDetailsWithoutLargeIndexBuffers) {
    auto facts = Device::Facts();
    // Described before the brick is built, since the build depends on it. Without 32-bit indices a
    // knob keeps a renderer of its own below the Knobs node, and the bounds still reach 0.5 + 0.17
    // = 0.67.
    facts.Graphics.Supports32BitIndices = false;
    Device::Describe(facts);
    const SceneBrick* brick = _shop.Block(Plastic::RED);

    EXPECT_EQ(brick->Renderers.at(1)->GetTransform()->Parent()->ObjectName(), "Knobs");
    EXPECT_THAT(brick->Renderers[1]->SharedMaterial()->Name, EndsWith("knobs"));
    EXPECT_NEAR(brick->GetBrickBounds().Max().y, 0.67f, 1e-4);
}

TEST_F(SceneBricks, MoveBetweenTheLayersOfTheirVisibility) {
    MekLib::Brick* lamp = _shop.Describe(Plastic::RED, {1, 0, 0}, PRINTABLE);
    _shop.AddPart(lamp, Plastic::CLEAR_BLUE, {2, 0, 0});
    SceneBrick* brick = SceneBrickFactory::CreateBrick(_shop.DraftOf(lamp), lamp, nullptr, "Lamp", nullptr, false);
    EXPECT_EQ(brick->GetTransform()->Position(), Vector3(2, 0, 0));
    EXPECT_TRUE(brick->IsTransparent);

    using enum SceneBrickVisibility;
    // Visible comes after Hidden and so shows that a brick finds its way back. In the layers
    // checked below, the first three renderers belong to the red part and the last two to the
    // clear one.
    const std::tuple<SceneBrickVisibility, int, int> cases[] = {{Ghosted, GHOST_LAYER, GHOST_TRANSPARENT_LAYER},
                                                                {Silhouette, SILHOUETTE_LAYER, SILHOUETTE_LAYER},
                                                                {Hidden, INVISIBLE_LAYER, INVISIBLE_LAYER},
                                                                {Visible, OPAQUE_LAYER, TRANSPARENT_LAYER}};
    for (const auto& [visibility, opaque, clear] : cases) {
        brick->SetVisibility(visibility);
        EXPECT_THAT(LayersOf(brick), ElementsAre(opaque, opaque, opaque, clear, clear));
    }
}

TEST_F(SceneBricks, ColourEverySurfaceAndRaiseItsQueueOnlyOnce) {
    for (const char* index : {"1", "2"})
        BrickShop::AddSurface(_printable, std::string("ColourChangeSurfaces/Exp_ColorChange_") + index);
    MekLib::Brick* striped = _shop.Describe(Plastic::RED, {}, PRINTABLE);
    striped->Parts[0]->Surfaces.Add(_shop.Model(), {316});
    // The result is dropped, but the brick built next meets materials that are already there.
    // Raising their queue again would give Geometry + 2.
    _shop.Build(striped);
    const SceneBrick* brick = _shop.Build(striped);

    const Material* stripe = Surface(brick, "ColourChangeSurfaces/Exp_ColorChange_1")->SharedMaterial();
    EXPECT_EQ(stripe->Name, "316_WarmMetal");
    EXPECT_EQ(stripe->RenderQueue(), RenderQueues::Geometry + 1);
    EXPECT_EQ(Surface(brick, "ColourChangeSurfaces/Exp_ColorChange_2")->SharedMaterial()->Name, "1_ShinyPlastic");
}

TEST_F(SceneBricks, PaintIsTheLastDecoration) {
    // Nothing that follows the paint is applied, so here the print leaves its surface switched
    // off. In the other order both take effect.
    const SceneBrick* paintedFirst = _shop.Build(Decorated({_paint, _print}));
    const SceneBrick* both = _shop.Build(Decorated({_print, _paint}));
    EXPECT_FALSE(Surface(paintedFirst, "DecorationSurfaces/Exp_Front_2")->GetSceneObject()->ActiveSelf());
    EXPECT_THAT(Surface(both, "Shell")->SharedMaterial()->Name, EndsWith("_paint_2_face"));

    // Applying the decorations a second time to the same geometry must succeed and end with the
    // printed front shown and the bare back hidden.
    EXPECT_TRUE(both->Parts[0]->CurrentGeometry->SetDecorations(*both->Draft));
    EXPECT_TRUE(Surface(both, "DecorationSurfaces/Exp_Front_2")->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(Surface(both, "DecorationSurfaces/Exp_Back_1")->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(Surface(both, "DecorationSurfaces/Exp_Front_2")->SharedMaterial()->Name, "decoration_face_5");
}

TEST_F(SceneBricks, AFailureLeavesNoParts) {
    for (const MekLib::DecorationDescription& faulty :
         {MekLib::DecorationDescription{"", "Exp_Front_2", "absent"}, {"", "Nowhere", "face"}}) {
        MekLib::Brick* brick = Decorated({});
        // The part before this one is in order, so the brick fails when one part is already sound.
        // That one has to go too, as the search for ScenePart at the end shows.
        _shop.AddPart(brick, Plastic::RED, {}, PRINTABLE)->Decorations = {faulty};
        EXPECT_EQ(_shop.Build(brick), nullptr);
    }
    EXPECT_THAT(_log.Warnings(), ElementsAre(HasSubstr("Cannot find decoration 'absent'"),
                                             HasSubstr("Cannot find decoration surface 'Nowhere'")));
    EXPECT_THROW(_shop.Build(_shop.Describe(Plastic::RED, {}, 999)), NullReferenceException);
    EXPECT_THAT(FindComponents<ScenePart>(true), ElementsAre());
}

TEST_F(SceneBricks, AContentCheckerHearsOfFaultsInsteadOfFailing) {
    const auto checker = Make<ContentErrors>();
    ScenePartGeometry::ContentChecker = checker;
    // Together with the unknown surface below this makes two faults. The checker records both, the
    // brick is still built, and the print listed after the faulty decoration is applied.
    BrickShop::AddNode(_printable, "Pins/Unheard_0");

    const SceneBrick* brick = _shop.Build(Decorated({{"", "Nowhere", "face"}, _print}));
    ASSERT_TRUE(brick);
    EXPECT_EQ(checker->Errors.size(), 2u);
    EXPECT_TRUE(Surface(brick, "DecorationSurfaces/Exp_Front_2")->GetSceneObject()->ActiveSelf());
}

TEST_F(SceneBricks, ClearFoilLosesItsShell) {
    _printable->PartMetaData = PartInfo{.IsFoil = "true"};
    const SceneBrick* brick = _shop.Build(Decorated({_print, {"", "Exp_Back_1", "face"}}, Plastic::CLEAR_BLUE));

    const FoilBrickHelper& foil = *FoilBrickManager::Instance().FoilBrickList.at(0);
    EXPECT_FALSE(foil.Shell->Enabled());
    EXPECT_EQ(foil.Back->ObjectName(), "Exp_Back_1");
    EXPECT_EQ(foil.Front->SharedMaterial()->GetShader()->Name(), "Custom/TRP_FoilDoubleSided");
    EXPECT_THAT(brick->TransparentRenderers, ElementsAre(foil.Front, foil.Back));
    // Destroying the brick also takes its helper out of the manager's list, so foil must not be
    // used from here on.
    brick->GetSceneObject()->DestroyImmediate();
    EXPECT_THAT(FoilBrickManager::Instance().FoilBrickList, ElementsAre());
}

TEST_F(SceneBricks, AFlexiblePartFollowsItsBonesAndKeepsItsDefaultShape) {
    BrickShop::AddNode(_printable, "Rig/Skeleton/First/Second", {0, 1, 0});
    MekLib::Brick* hose = _shop.Describe(Plastic::RED, {1, 0, 0}, PRINTABLE);
    hose->Parts[0]->PartType = MekLib::Part::Type::Flex;
    // Gives the part a second bone, to go with the two nested nodes of the skeleton. The transform
    // kept for it has to stand at (4, 2, 0), not where the design put the node.
    _shop.AddBone(hose->Parts[0], {4, 2, 0});
    SceneBrick* brick = _shop.Build(hose);
    const ScenePart& part = *brick->Parts[0];

    EXPECT_EQ(part.StandardGeometry->Bones.at(hose->Parts[0]->Bones()[1])->Position(), Vector3(4, 2, 0));
    EXPECT_EQ(part.DefaultGeometry->ObjectName(), "400-d");
    for (const bool loose : {true, false}) {
        brick->ToggleDefaultGeometries(loose);
        EXPECT_EQ(part.DefaultGeometry->GetSceneObject()->ActiveSelf(), loose);
        EXPECT_EQ(part.StandardGeometry->GetSceneObject()->ActiveSelf(), !loose);
    }
}

TEST_F(SceneBricks, AnExplosionSwapsInItsVariantInPlace) {
    const SceneBrick* brick = _shop.Block(Plastic::RED, {5, 0, 0});
    ScenePart& part = *brick->Parts[0];
    // These serve as keys by their address: the three are alike in content, and unknown is never
    // added.
    const MekLib::Explode opened, ownDesign, unknown;
    ASSERT_TRUE(part.AddVariantGeometry(*brick->Draft, brick->Draft, &opened, "400"));
    // The design is the brick's own 301 and no draft is given, so choosing this variant later
    // brings back the standard geometry instead of a new one.
    ASSERT_TRUE(part.AddVariantGeometry(*brick->Draft, nullptr, &ownDesign, "301"));

    part.UseVariantGeometry(&opened);
    // No variant was added for this one, so the geometry chosen before stays.
    part.UseVariantGeometry(&unknown);
    EXPECT_EQ(part.CurrentGeometry->ObjectName(), "301-v400");
    EXPECT_EQ(Surface(brick, "Shell")->WorldBounds().Center, Vector3(5, 0, 0));
    EXPECT_FALSE(part.StandardGeometry->GetSceneObject()->ActiveSelf());

    part.UseVariantGeometry(&ownDesign);
    EXPECT_EQ(part.CurrentGeometry, part.StandardGeometry);
    EXPECT_TRUE(part.StandardGeometry->GetSceneObject()->ActiveSelf());
}

TEST_F(SceneBricks, TogglesGiveBackTheVerySameMaterialsAndLeakNone) {
    SceneBrick* brick = _shop.Block(Plastic::RED);
    const std::vector<Material*> plain = MaterialsOf(brick);
    RunFrames();
    const int objects = LiveObjectCount();

    brick->ToggleSelectionMark(true, 0.25f);
    brick->ToggleEmission(true);
    brick->ToggleGrayscale(true);
    // The mark goes into the name in thousandths, 0.25 as 250, followed by a suffix for the glow
    // and one for the greyscale.
    EXPECT_EQ(MaterialsOf(brick)[0]->Name, plain[0]->Name + "_mark_250_glow__greyscale");
    EXPECT_TRUE(MaterialsOf(brick)[0]->IsKeywordEnabled("_APPLY_EMISSIVE"));
    brick->ToggleEmission(false);
    // The mark and the greyscale are not switched off by toggles of their own, yet after this call
    // the renderers wear the plain materials again.
    brick->ToggleSelectionStencil(false);
    RunFrames();
    EXPECT_EQ(MaterialsOf(brick), plain);
    EXPECT_EQ(LiveObjectCount(), objects);
}

TEST_F(SceneBricks, OutlinedAlikeShareOneCopyThatDrawsAsOneBatchYetChangesAlone) {
    SceneBrick* first = _shop.Block(Plastic::RED);
    SceneBrick* second = _shop.Block(Plastic::RED, {2, 0, 0});
    SceneBrick* blue = _shop.Block(Plastic::BLUE, {4, 0, 0});
    SceneBrick* single = _shop.Block(Plastic::RED, {6, 0, 0});
    const std::vector<Material*> plain = MaterialsOf(first);
    for (SceneBrick* brick : {first, second, blue}) brick->ToggleSelectionMark(true, 0.5f);
    // In thousandths 0.5001 rounds to 500 just as 0.5 does, so the names are equal while the
    // values are not. Sharing must therefore go by the value and not by the name.
    single->ToggleSelectionMark(true, 0.5001f);

    Material* copy = MaterialsOf(first)[0];
    EXPECT_EQ(MaterialsOf(second), MaterialsOf(first));
    EXPECT_NE(MaterialsOf(blue)[0], copy);
    EXPECT_NE(MaterialsOf(single)[0], copy) << "Marks that round alike are still other outlines.";
    EXPECT_EQ(MaterialsOf(single)[0]->Name, copy->Name);
    EXPECT_EQ(copy->GetFloat(Constants::SHADER_MARK), 0.5f);
    const auto& batches = Renderer::EnabledOn(first->Renderers[0]->GetSceneObject()->Layer()).Batches;
    EXPECT_TRUE(std::ranges::any_of(batches, [&](const auto& batch) {
        return batch->Members()->size() == 2 && Contains(*batch->Members(), first->Renderers[0].Get()) &&
               Contains(*batch->Members(), second->Renderers[0].Get());
    }));

    // A renderer that makes its material its own, or a copy changed in place, is not handed to those outlined later.
    first->Renderers[0]->OwnMaterial()->SetFloat(Constants::SHADER_MARK, 0.9f);
    EXPECT_EQ(second->Renderers[0]->SharedMaterial()->GetFloat(Constants::SHADER_MARK), 0.5f);
    // Changes the shared copy itself, without making it the renderer's own. The brick outlined
    // next needs a copy that still has 0.5.
    second->Renderers[0]->SharedMaterial()->SetFloat(Constants::SHADER_MARK, 0.7f);
    SceneBrick* later = _shop.Block(Plastic::RED, {8, 0, 0});
    later->ToggleSelectionMark(true, 0.5f);
    EXPECT_EQ(MaterialsOf(later)[0]->GetFloat(Constants::SHADER_MARK), 0.5f);
    // Nor a copy of what its source was before it changed.
    plain[0]->SetMainColor(Color::Green);
    // The plain material has turned green by now, so this outline has to be copied anew from it,
    // while the earlier copy keeps the old colour.
    SceneBrick* recoloured = _shop.Block(Plastic::RED, {10, 0, 0});
    recoloured->ToggleSelectionMark(true, 0.5f);
    EXPECT_EQ(MaterialsOf(recoloured)[0]->MainColor(), Color::Green);
    EXPECT_NE(MaterialsOf(later)[0]->MainColor(), Color::Green);

    second->ToggleSelectionMark(false, 0);
    EXPECT_EQ(MaterialsOf(second), plain);
    EXPECT_EQ(MaterialsOf(later)[0]->GetFloat(Constants::SHADER_MARK), 0.5f) << "Its other wearers keep the copy.";
}

TEST_F(SceneBricks, AreCountedAndGroupedByTheirLook) {
    const SceneBrickList bricks{_shop.Block(Plastic::RED), _shop.Block(Plastic::BLUE), _shop.Block(Plastic::RED)};
    const auto counts = SceneBrick::CountUniqueBricks(bricks);
    EXPECT_EQ(counts.size(), 2u);
    // The last of the bricks that look alike stands for its group: bricks[2], counted twice.
    EXPECT_EQ(counts.front().second, std::pair(bricks[2], 2));
    EXPECT_EQ(GetGroupKey(*bricks[0]), GetGroupKey(*bricks[2]));
    EXPECT_NE(GetGroupKey(*bricks[0]), GetGroupKey(*bricks[1]));
    // Equality goes by the description that a brick was built from. bricks[0] and bricks[2] look
    // alike and share a group key, but come from two descriptions.
    EXPECT_TRUE(SceneBrickEqualityComparer{}(bricks[0], _shop.Build(bricks[0]->Brick)));
    EXPECT_FALSE(SceneBrickEqualityComparer{}(bricks[0], bricks[2]));
}

TEST_F(SceneBricks, TavoDestroyReleasesMaterialsAndTheDraftEvenWhileOutlined) {
    // A handle turns false once its brick is gone, whereas a raw pointer would dangle and could
    // not be tested.
    const Handle<SceneBrick> brick = _shop.Block(Plastic::RED);
    const std::string plastic = MaterialsOf(brick)[0]->Name;
    auto* instance = brick->GetSceneObject()->AddComponent<CompoundEntityInstance>();
    int unloads = 0;
    instance->Bricks = {brick};
    instance->UnloadCompoundEntity = [&] { ++unloads; };
    // While outlined the brick wears copies, so the plain material that has to be released is not
    // the one on its renderers.
    brick->ToggleSelectionMark(true, 0.5f);

    TavoDestroy(brick->GetSceneObject());
    RunFrames();
    EXPECT_FALSE(brick);
    EXPECT_EQ(unloads, 1);
    EXPECT_EQ(AssetCache::GetResource<Material>(plastic), nullptr);
    EXPECT_THAT(_log.Warnings(), ElementsAre());
}

} // namespace

TEST(SceneBrickFlags, HoldBricksGivenInAnyOrderOfTheirNumbers) {
    std::vector<SceneBrick*> bricks;
    for (int i = 0; i < 40; ++i) bricks.push_back(SceneObject::Create("Brick")->AddComponent<SceneBrick>());
    SceneBrickFlags flags;
    // From the middle out, below the lowest so far and above the highest, as a step's list may give them.
    for (int step = 0; step < 40; ++step) {
        // 17 and 40 have no common factor, so each index comes up once: 20, 37, 14, 31 and so on.
        const int index = (20 + step * 17) % 40;
        flags.Set(*bricks[index], index % 3 != 0);
    }
    for (int index = 0; index < 40; index += 5) flags.Set(*bricks[index], false);
    const SceneBrick* other = SceneObject::Create("Brick")->AddComponent<SceneBrick>();
    // Setting false for a brick not seen before must leave it out of the set.
    flags.Set(*other, false);

    for (int index = 0; index < 40; ++index)
        EXPECT_EQ(flags.Contains(*bricks[index]), index % 3 != 0 && index % 5 != 0) << index;
    EXPECT_FALSE(flags.Contains(*other));
}
