/*
 * Checks how brick materials are named, shared, counted, replaced and found by colour. The
 * factory, the asset cache, the reference counter and the chosen pipeline belong to the process,
 * so tests either measure against a starting value or put back what they change. Plastic materials
 * are cached by name and counted, while marking copies are created without a count. Replacement
 * entries are fed in as JSON and then seen through DressLid, which builds a small part and lets
 * the factory change its materials.
 */
#include <gtest/gtest.h>

#include "content/assets/AssetCache.h"
#include "content/assets/AssetSizeMonitor.h"
#include "content/configuration/Constants.h"
#include "content/materials/HalvekDataSet.h"
#include "content/materials/MaterialExtensions.h"
#include "content/materials/MaterialFactory.h"
#include "engine/core/ScopeExit.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/renderers/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "support/content/VerboseLog.h"
#include "support/engine/Frames.h"

namespace QudaPlatform {

namespace {

constexpr auto SHINY = SurfaceShader::ShinyPlastic;
// Colour ids are kept as text because they also form the start of a material's name, as in
// 10_ShinyPlastic.
const std::string RED = "10";
const std::string CLEAR_BLUE = "61";

// Wraps the given surfaces, which must already be JSON, in an entry for brick 5 and part 6. These
// numbers have to agree with what DressLid sets up. The default revision, a star, applies to every
// revision.
std::string SpecialBrick(const std::string& surfaces, const std::string& revision = "*") {
    return R"({"bricks": [{"brickId": 5, "parts": [{"partId": 6, "revision": ")" + revision + R"(", "surfaces": [)" +
           surfaces + "]}]}]}";
}

struct MaterialTest : testing::Test {
    /// The material that a red surface "Surfaces/Lid" of part 6 ends up with.
    Material* DressLid() {
        // The object's name carries the part number, 6, and the two nested children give the
        // surface path Surfaces/Lid.
        SceneObject* part = SceneObject::Create("6-0");
        SceneObject* lid =
            SceneObject::Create("Lid", SceneObject::Create("Surfaces", part->GetTransform())->GetTransform());
        const Renderer* renderer = MeshRenderer::AddTo(*lid, nullptr, Factory.ConstructPlasticMaterial(RED, SHINY));
        // ChangeMaterials takes no brick or revision as an argument, so both have to be set before
        // the call. Revision A is what the entries are matched against.
        MaterialFactory::BrickId = 5;
        MaterialFactory::PartRevision = "A";
        MaterialFactory::ChangeMaterials(*part);
        return renderer->SharedMaterial();
    }

    MaterialFactory& Factory = MaterialFactory::Instance();
};

TEST_F(MaterialTest, PlasticIsSharedCountedAndPrunedOnceUnused) {
    // Each construction of the same plastic takes a reference, even when the material comes from
    // the cache.
    const auto glass = Factory.ConstructPlasticMaterial(CLEAR_BLUE, SHINY);
    EXPECT_EQ(glass, Factory.ConstructPlasticMaterial(CLEAR_BLUE, SHINY));
    EXPECT_EQ(glass->RenderQueue(), 3000);
    EXPECT_EQ(GetMainColor(*glass), Factory.GetMaterialColor(61));
    EXPECT_LT(Factory.ConstructPlasticMaterial(RED, SHINY)->RenderQueue(), 3000);

    // Two constructions took two references, so two decrements succeed and the third returns false
    // because none is left.
    for (const bool expected : {true, true, false})
        EXPECT_EQ(MaterialReferenceCounter::Decrement("61_ShinyPlastic"), expected);
    AssetCache::PruneMaterialsCache();
    EXPECT_FALSE(AssetCache::GetResource<Material>("61_ShinyPlastic"));
    // The red plastic still has its reference from the construction above, so pruning must leave
    // it in the cache.
    EXPECT_TRUE(AssetCache::GetResource<Material>("10_ShinyPlastic"));
}

TEST_F(MaterialTest, EveryColourHasABaseInEveryPipeline) {
    const Testing::VerboseLog log;
    // The pipeline is the process's.
    const ScopeExit ownPipeline([] { MaterialFactory::Pipeline = TargetPipeline::TRP; });
    for (const TargetPipeline pipeline : EnumValues<TargetPipeline>()) {
        MaterialFactory::Pipeline = pipeline;
        // The name of a plastic does not tell its pipeline, so the cache is initialised again
        // after each switch; otherwise a material made for the previous pipeline could be found
        // under the same name.
        AssetCache::Initialize();
        for (const MaterialData& colour : Factory.MaterialLibrary().Materials)
            EXPECT_EQ(Factory.ConstructPlasticMaterial(colour.Id, SHINY)->GetShader()->Name(),
                      "TRP/Brick/" + EnumName(colour.ShaderMode));
        // Without a texture the decoration falls back to one shared material, named after the
        // suffix it is given.
        EXPECT_EQ(Factory.ConstructDecorationMaterial(nullptr, "A", false, false)->Name, "decoration_shared_A");
    }
    EXPECT_TRUE(log.Warnings().empty());
    EXPECT_EQ(Factory.GetMaterialColor(-1), Color::White);
}

TEST_F(MaterialTest, PaintCopiesItsPlasticAndGoesWithItsTexture) {
    const auto print = Make<Texture2D>(4, 4);
    print->Name = "face";
    const auto plastic = Factory.ConstructPlasticMaterial(RED, SHINY, "tag", Make<Texture2D>(4, 4));
    // The name is joined from the plastic's name, the word paint, the revision and the texture's
    // name, which is why the texture was named face beforehand.
    const auto paint = Factory.ConstructPaintMaterial(plastic->Name, "A", print);
    EXPECT_EQ(paint->Name, "10_ShinyPlastic_tag_paint_A_face");
    EXPECT_EQ(GetMainColor(*paint), GetMainColor(*plastic));
    EXPECT_EQ(paint->GetTexture("_PaintMap"), print);
    // Paint must be a copy: writing the print into the plastic itself would show it on every brick
    // that shares that plastic.
    EXPECT_FALSE(plastic->GetTexture("_PaintMap"));

    AssetCache::RemoveMaterialsByTextureNames({"face"});
    // The old paint is still held here, so its address cannot be reused and a different pointer
    // really means a new material.
    EXPECT_NE(Factory.ConstructPaintMaterial(plastic->Name, "A", print), paint);
}

TEST_F(MaterialTest, AServedEntryReplacesItsSurfaceEvenAfterAnExit) {
    // The counts are the process's, and the tests before may have counted the same plastic.
    const int plastics = std::max(MaterialReferenceCounter::GetRefCount("10_ShinyPlastic"), 0);
    Factory.MaterialLibrary().ProcessLibraryJson(
        SpecialBrick(R"({"surfacePath": "surfaces/lid", "materialType": "glitter"})"));
    // Dropping the library and clearing the cache stands for an exit. The entry processed before
    // must still apply afterwards.
    MaterialLibraryAsset::Dispose();
    Testing::Await(AssetCache::ClearCache(true));

    const Material* lid = DressLid();
    // Joined from colour 10, the material type, brick 5, part 6 and the path as the entry writes
    // it. The entry is in lower case while the objects are named Surfaces and Lid, so the match
    // ignores case.
    EXPECT_EQ(lid->Name, "10_Replacement_glitter_5_6_surfaces/lid");
    EXPECT_EQ(lid->GetShader()->Name(), "TRP/Brick/Glitter");
    EXPECT_EQ(GetMainColor(*lid), Factory.GetMaterialColor(10));
    // DressLid took one reference on the red plastic, and replacing the material gives it back, so
    // the count ends where it started. The starting value is raised from -1 to 0 when the plastic
    // had never been counted.
    EXPECT_EQ(MaterialReferenceCounter::GetRefCount("10_ShinyPlastic"), plastics);
    // Replacements are not shared: dressing a second lid yields another material.
    EXPECT_NE(DressLid(), lid);
}

TEST_F(MaterialTest, WhichEntriesApply) {
    // Left open on purpose: each case adds the material type, any further fields and the closing
    // brace.
    const std::string any = R"({"surfacePath": "*", "materialType": )";
    // DressLid uses revision A, so an entry for B is passed over. The skip flag, a list of other
    // products, an unknown type and a uv_override without parameters each leave the plastic in
    // place, while a paint_texture parameter makes the override count.
    const std::pair<std::string, bool> cases[] = {
        {SpecialBrick(any + R"("glitter"})", "A"), true},
        {SpecialBrick(any + R"("glitter"})", "B"), false},
        {SpecialBrick(any + R"("glitter", "flags": ["skip"]})"), false},
        {SpecialBrick(any + R"("glitter", "flags": ["per-sku"], "skus": [1]})"), false},
        {SpecialBrick(any + R"("unknown"})"), false},
        {SpecialBrick(any + R"("uv_override"})"), false},
        {SpecialBrick(any + R"("uv_override", "materialParameters": [{"name": "paint_texture", "value": "x"}]})"),
         true},
    };
    for (const auto& [json, isReplaced] : cases) {
        // Each call must replace the entries of the one before; otherwise the glitter of the first
        // case would still show in the second.
        Factory.MaterialLibrary().ProcessLibraryJson(json);
        EXPECT_EQ(DressLid()->Name != "10_ShinyPlastic", isReplaced) << json;
    }

    const Testing::VerboseLog log;
    // The same brick may not be listed twice in one library.
    EXPECT_THROW(Factory.MaterialLibrary().ProcessLibraryJson(R"({"bricks": [{"brickId": 1}, {"brickId": 1}]})"),
                 ArgumentException);
}

TEST(MaterialLibrary, ColoursAreFoundByIdAndAnUnknownOneIsWhitePlastic) {
    const Color green{0, 1, 0, 1};
    // Id 5 appears twice to show which one wins, and x is not a number, so it must not disturb the
    // lookup by number.
    const auto library = Make<MaterialLibraryAsset>(
        std::vector<MaterialData>{{.Id = "0"},
                                  {.Id = "5", .CurrentColor = {1, 0, 0, 1}},
                                  {.Id = "26"},
                                  {.Id = "x", .CurrentColor = {0, 0, 1, 1}},
                                  {.Id = "5", .ShaderMode = SurfaceShader::Glitter, .CurrentColor = green}},
        std::vector<SpecialMaterial>(), std::nullopt);
    EXPECT_EQ(library->GetColor(5), green) << "a later colour of the same id wins";
    EXPECT_EQ(library->GetShaderMode(5), SurfaceShader::Glitter);
    // One id in a gap between known ones, one just past the highest and one below zero, so each
    // way of missing the table is tried.
    for (const int unknown : {6, 27, -1}) {
        EXPECT_EQ(library->GetColor(unknown), (Color{1, 1, 1, 1})) << unknown;
        EXPECT_EQ(library->GetShaderMode(unknown), SurfaceShader::ShinyPlastic) << unknown;
    }
}

TEST(MaterialFactoryOpacity, OnlyAClearColourFadesAndDrawsAfterTheSolids) {
    using namespace Constants;
    // The limit lies between the two values: 0.99 still counts as solid and 0.98 is already faded.
    for (const auto& [alpha, isFaded] : {std::pair{0.99f, false}, {0.98f, true}}) {
        const auto material = Make<Material>("TRP/Brick/ShinyPlastic");
        // Read before the setup, so a solid colour can be shown to keep the queue its shader gave
        // it.
        const int solidQueue = material->RenderQueue();
        MaterialFactory::SetupOpacityParameters({1, 0, 0, alpha}, *material);
        EXPECT_EQ(material->RenderQueue() == RenderQueues::Transparent, isFaded) << alpha;
        EXPECT_EQ(material->RenderQueue() == solidQueue, !isFaded) << alpha;
        EXPECT_EQ(material->IsKeywordEnabled(KW_ALPHABLEND_ON), isFaded) << alpha;
        EXPECT_EQ(material->IsKeywordEnabled(KW_NORMALMAP), isFaded) << alpha;
        EXPECT_EQ(material->GetInt(SHADER_MODE), isFaded ? 2 : 0) << alpha;
    }
}

TEST_F(MaterialTest, MarkingCopiesAreNewUncountedAndOnlyTheLitOnesAreMeasured) {
    using namespace Constants;
    const auto original = Factory.ConstructPlasticMaterial(RED, SHINY);
    // The counts are the process's, and the tests before may have counted the same plastic.
    const int counted = MaterialReferenceCounter::GetRefCount(original->Name);
    EXPECT_GE(counted, 1);
    // Taken after the original was made, so the differences below come from the copies alone.
    const std::uint64_t measured = AssetSizeMonitor::Sizes().TotalMaterialCount;

    const auto stencil = Factory.ConstructSelectionStencilMaterial(*original, "10_stencil");
    const auto mark = Factory.ConstructSelectionMarkMaterial(*original, "10_mark_250", 0.25f);
    for (const Material* copy : {stencil.Get(), mark.Get()}) {
        EXPECT_EQ(copy->GetFloat(SHADER_STENCIL_MASK), SELECTION_STENCIL_ID) << copy->Name;
        EXPECT_EQ(copy->GetInt(SHADER_STENCIL_OP), 2) << copy->Name;
    }
    // The strength passed in is written to both mark properties.
    EXPECT_EQ(mark->GetFloat(SHADER_MARK), 0.25f);
    EXPECT_EQ(mark->GetFloat(SHADER_MARK_X), 0.25f);
    // Stencil and mark copies leave the size monitor's count as it was; the glow and grey copies
    // made next raise it by two.
    EXPECT_EQ(AssetSizeMonitor::Sizes().TotalMaterialCount, measured);

    const auto glow = Factory.ConstructEmissiveMaterial(*original, "10_glow_");
    const auto grey = Factory.ConstructGrayscaleMaterial(*original, "10_greyscale");
    EXPECT_TRUE(glow->IsKeywordEnabled("_APPLY_EMISSIVE") && !grey->IsKeywordEnabled("_APPLY_EMISSIVE"));
    EXPECT_TRUE(grey->IsKeywordEnabled("_APPLY_GRAYSCALE"));
    EXPECT_EQ(AssetSizeMonitor::Sizes().TotalMaterialCount, measured + 2);

    for (const Material* copy : {stencil.Get(), mark.Get(), glow.Get(), grey.Get()}) {
        EXPECT_NE(copy, original.Get());
        // A count of -1 means that the name was never registered, unlike 0, which is what remains
        // after the last reference is given back.
        EXPECT_EQ(MaterialReferenceCounter::GetRefCount(copy->Name), -1) << copy->Name;
    }
    EXPECT_EQ(MaterialReferenceCounter::GetRefCount(original->Name), counted);
}

TEST(MaterialExtensions, TheFoilFixMovesThePrintToThePaintMapAndShinesOnlyInTheOwnPipeline) {
    using namespace Constants;
    const auto print = Make<Texture2D>(4, 4);
    const auto reference = Make<Material>("TRP/Decoration");
    // The built-in pipeline comes last, so the pipeline has to be set back to TRP after the loop.
    for (const TargetPipeline pipeline : {TargetPipeline::TRP, TargetPipeline::BuiltIn}) {
        MaterialFactory::Pipeline = pipeline;
        const auto foil = Make<Material>("TRP/Brick/ShinyPlastic");
        SetMainTexture(*foil, print);
        // With a reference material its shader is taken over, and the fallback shader may be null.
        ApplyFoilBrickFix(*foil, reference, nullptr);
        EXPECT_EQ(foil->GetShader(), reference->GetShader());
        EXPECT_EQ(foil->GetTexture(SHADER_PAINT_MAP), print);
        EXPECT_TRUE(foil->IsKeywordEnabled(KW_USE_DECO_OFFSET));
        // Compares two truths: the strength must be 3.5 in TRP and must be something else in the
        // built-in pipeline.
        EXPECT_EQ(foil->GetFloat("_SpecularStrength") == 3.5f, pipeline == TargetPipeline::TRP);
    }

    MaterialFactory::Pipeline = TargetPipeline::TRP;
    const auto plain = Make<Material>("TRP/Brick/ShinyPlastic");
    // Without a reference material the shader passed last is used, and the foil look comes from
    // the fixed values checked below.
    ApplyFoilBrickFix(*plain, nullptr, reference->GetShader());
    EXPECT_EQ(plain->GetShader(), reference->GetShader());
    EXPECT_EQ(plain->RenderQueue(), RenderQueues::Transparent);
    EXPECT_EQ(plain->GetFloat("_Metallic"), 0.7f);
    EXPECT_EQ(plain->GetFloat("_Smoothness"), 0.9f);
    EXPECT_EQ(plain->GetFloat("_FresnelStrength"), 1.0f);
}

TEST(MaterialLibrary, AnImportRenamesKnownColoursAndAddsNewOnesInOrder) {
    const auto library = Make<MaterialLibraryAsset>(std::vector<MaterialData>{{.Id = "26"}, {.Id = "x"}},
                                                    std::vector<SpecialMaterial>(), std::nullopt);
    // The leading zeros are dropped, so 0026 finds the existing colour 26 and gives it the name
    // Coal, while 0021 is new and is marked as extended.
    library->ImportFromDataSet({{{.YYCOLOUR = "0026", .LN_DESC = "Coal"}, {.INK_EFFECT = "X", .YYCOLOUR = "0021"}}});
    // Colours 21 and 26 remain, sorted by number, so the new one stands first. The entry x, whose
    // id is not a number, is gone.
    ASSERT_EQ(library->Materials.size(), 2u);
    EXPECT_TRUE(library->Materials[0].Extended);
    EXPECT_EQ(library->GetShaderMode(21), SurfaceShader::InkMetal);
    EXPECT_EQ(library->Materials[1].TavoName, "Coal");
}

} // namespace

} // namespace QudaPlatform
