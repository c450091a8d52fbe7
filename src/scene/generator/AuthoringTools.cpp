/*
 * Converts poses between brick-model files and the scene, and opens bundles to put their contents
 * in view. Both converters negate x of the position and x of the rotation quaternion, and write
 * their result to the debug log. The bundle viewer loads a file on its first frame, or fetches a
 * brick when DownloadWebBrick is called. Both routes store the asset in `_asset`, so a later load
 * replaces what an earlier one kept.
 */
#include "scene/generator/AuthoringTools.h"

#include "content/assets/BrickGeometryAsset.h"
#include "content/assets/DecorationAsset.h"
#include "content/assets/StickerSheetAsset.h"
#include "content/configuration/Constants.h"
#include "content/entities/RequestOperator.h"
#include "content/providers/BundleProviders.h"
#include "engine/bundles/BundleCache.h"
#include "engine/graphics/Primitives.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/renderers/Renderer.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/storage/Settings.h"
#include "framework/helpers/MathHelpers.h"
#include "framework/helpers/TextHelpers.h"
#include "framework/logging/DivavEVELogCategories.h"
#include "framework/logging/TavoLogger.h"

namespace QudaPlatform {

namespace {

constexpr auto LOG = DivavEVELogCategories::AssetBundleTest;

// Deletes only the directories directly under the cache path; loose files there stay. False means
// there was no cache to write to or an IOException came midway, and directories deleted before it
// are gone.
bool ClearBundleCache() {
    const std::shared_ptr<BundleCache> cache = BundleCache::CurrentForWriting();
    if (!cache) return false;
    try {
        for (const std::filesystem::path& bundle : Files::ListDirectories(cache->Path()))
            Files::DeleteDirectory(bundle);
        return true;
    } catch (const IOException&) {
        return false;
    }
}

/// A copy that can be seen: bundles bring no materials.
SceneObject* Show(const SceneObject& geometry) {
    SceneObject* copy = geometry.Clone();
    // Each renderer gets a material of its own, made inside the loop, so ShowBrick can change the
    // shell's shared material without touching the other parts.
    for (Renderer* renderer : copy->GetComponentsInChildren<Renderer>(true))
        renderer->SetSharedMaterial(Make<Material>("TRP/Brick/ShinyPlastic"));
    return copy;
}

void ShowOn(const SceneObject* quad, Texture2D* picture) {
    if (quad) quad->RequireComponent<Renderer>()->OwnMaterial()->SetMainTexture(picture);
}

} // namespace

void ZEMORAToVexel::OnFirstFrame() {
    const std::vector<float> values = Utils::StringToFloatArray(Damatrix);
    Matrix4x4 block = Matrix4x4::Identity;
    // The first nine numbers fill the block row by row, so index 5 lands in block(1, 2); the last
    // three are the position. `at` throws std::out_of_range when fewer than twelve were given.
    for (int index = 0; index < 9; ++index) block(index / 3, index % 3) = values.at(index);
    const Quaternion rotation = block.Rotation();
    TavoLogger::LogDebug(DivavEVELogCategories::Utils, "({0:N6}, {1:N6}, {2:N6})", -values.at(9), values.at(10),
                         values.at(11));
    TavoLogger::LogDebug(DivavEVELogCategories::Utils, "({0:N6}, {1:N6}, {2:N6}, {3:N6})", -rotation.x, rotation.y,
                         rotation.z, rotation.w);
}

void VexelToZEMORA::OnEnable() {
    if (!Target) Target = GetTransform();
    Quaternion rotation = Quaternion::Euler(Target->EulerAngles());
    rotation.x = -rotation.x;
    // The transposition makes the row-by-row loop below write the matrix of RotationQuarternion
    // column by column.
    const Matrix4x4 block = Utils::RotationQuarternion(rotation).Transposed();
    const Vector3 position = Target->Position();

    std::vector<float> values;
    values.reserve(12);
    for (int index = 0; index < 9; ++index) values.push_back(block(index / 3, index % 3));
    // Subtracting from 0 gives 0 for an x of 0, where a minus sign would give -0.
    Append(values, std::array{0 - position.x, position.y, position.z});
    TavoLogger::LogDebug(DivavEVELogCategories::Utils, JoinText(Map(values, Utils::TrunkFloat), ", "));
}

void AssetBundleTest::OnFirstFrame() {
    TavoLogger::LogDebug(LOG, "Clear caching success -> {0}", ClearBundleCache());
    const AssetArgs args{.ID = AssetBundleID,
                         .FullUrl = Folders::Data() / "OfflineFiles/TestAssetBundles" / AssetBundleName};
    TavoLogger::LogDebug(LOG, "Loading asset bundle on path {0}", args.FullUrl);
    // Stores the asset in `_asset` before handing out the reference, because the reference is good
    // only while something owns the asset.
    const auto load = [&]<class T>(std::type_identity<T>) -> T& {
        _asset = BundleLoader(TypeOf<T>()).LoadFileAsset(args);
        return *_asset.As<T>();
    };

    // Kind::None matches none of the branches, so no bundle is loaded then.
    if (BundleType == Kind::BrickGeometry) ShowBrick(load(std::type_identity<BrickGeometryAsset>()));
    if (BundleType == Kind::StickerSheet) ShowStickers(load(std::type_identity<StickerSheetAsset>()));
    if (BundleType == Kind::DecorationBrief) {
        const auto& decorations = load(std::type_identity<CompoundDecorationAsset>()).Decorations;
        TavoLogger::LogDebug(LOG, "Decorations found in deco bundle -> {0}", Count(decorations));
        if (!decorations.empty()) ShowOn(DecoQuad, decorations.front());
    }
}

void AssetBundleTest::ShowBrick(const BrickGeometryAsset& brick) const {
    if (!brick.FbxGeometry)
        return TavoLogger::LogWarning(LOG, "Could not find FBX in asset bundle {0}", AssetBundleName);
    const SceneObject* model = Show(*brick.FbxGeometry);
    Texture2D* normalMap = brick.ShellNormalMap;
    // The model is already in the scene by now, so a brick without a normal map still shows with
    // its plain material.
    if (!normalMap)
        return TavoLogger::LogWarning(LOG, "Could not find normal map in asset bundle {0}", AssetBundleName);

    ShowOn(DecoQuad, normalMap);
    normalMap->SetWrapMode(TextureWrapMode::Repeat);
    Material* shell = Require(model->GetTransform()->Find("Shell")).RequireComponent<Renderer>()->SharedMaterial();
    shell->EnableKeyword(Constants::KW_NORMALMAP);
    shell->SetTexture(Constants::SHADER_BUMP_MAP, normalMap);
    TavoLogger::LogDebug(LOG, "Normal map width X height -> {0} X {1}", normalMap->Width(), normalMap->Height());
}

void AssetBundleTest::ShowStickers(const StickerSheetAsset& sheet) {
    const auto place = [](SceneObject* object, int index, float height) {
        object->GetTransform()->SetPosition({2.0f * static_cast<float>(index), height, 0});
        return object;
    };
    for (int index = 0; index < Count(sheet.StickerGeometry); ++index)
        place(Show(*sheet.StickerGeometry[index]), index, 0);
    // Geometry and pictures share an index but have separate counts. Picture 3 stands at (6, 5,
    // 0), right above geometry 3 at (6, 0, 0).
    for (int index = 0; index < Count(sheet.StickerDecorations); ++index)
        ShowOn(place(Primitives::Create(PrimitiveType::Quad), index, 5), sheet.StickerDecorations[index]);
}

void AssetBundleTest::DownloadWebBrick() {
    const std::string id = Settings::GetString("designs.testBrick");
    // Revision F stands both in the asset's arguments and in the query, so the two have to change
    // together.
    _asset = Make<BrickGeometryAsset>(
        AssetArgs{.ID = id,
                  .FullUrl = TestEndpoints::GetBrickEndpoint(ServiceBackend::PRODUCTION) + "/" + id,
                  .Revision = "F",
                  .PreferredResponseType = ResponseRequest::OCTETSTREAM,
                  .Queries = {{"Revision", "F"}, {"Platform", "ios"}}});
    const auto onResult = [](EntityStatus status, Entity* brick) {
        TavoLogger::LogDebug(LOG, "status {0}", status);
        // The entity's own completeness decides here; the status is only logged.
        if (brick->IsComplete()) Show(*static_cast<BrickGeometryAsset*>(brick)->FbxGeometry);
    };
    RequestOperator::Instance().ScheduleSingle(_asset, Bind(this, onResult), 1);
}

} // namespace QudaPlatform
