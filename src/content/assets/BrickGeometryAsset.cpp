/*
 * Takes a part's model, texture maps, part info and XML out of its bundle and prepares the model
 * for use as a prototype. The base class opens the bundle and calls `ReadContent`, which strips
 * the materials, applies the static scaling and offset switches and registers the result with
 * `AssetSizeMonitor`. The switches are read at that moment, so changing them later does not affect
 * parts already loaded.
 */
#include "content/assets/BrickGeometryAsset.h"

#include "cache/DataDiskCache.h"
#include "content/assets/AssetSizeMonitor.h"
#include "content/device/DeviceUtils.h"
#include "engine/bundles/Bundle.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/renderers/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "framework/helpers/MeshHelpers.h"
#include "framework/helpers/ObjectHelpers.h"
#include "framework/helpers/TextHelpers.h"
#include "framework/json/JsonParser.h"
#include "framework/logging/DivavEVELogCategories.h"

namespace QudaPlatform {

namespace {

constexpr auto LOG = DivavEVELogCategories::BrickGeometryAsset;
constexpr float SCALE_DOWN_AMOUNT = 0.006f;
constexpr float DECORATION_OFFSET = 0.01f;

} // namespace

BrickGeometryAsset::BrickGeometryAsset(SceneObject* fbxGeometry)
    : BundleAsset({.ID = fbxGeometry ? fbxGeometry->Name : ""}), FbxGeometry(fbxGeometry), CustomGeometry(true) {
    MarkedInvalid = !fbxGeometry;
    // The shape is already there, so the asset is complete without a load.
    if (fbxGeometry) Status = EntityStatus::Complete;
}

bool BrickGeometryAsset::ReadContent() {
    const Ref<SceneObject> geometry = Bundle->LoadObject(Args.ID);
    // Only the model is required. The info, XML and maps may be missing without failing the part.
    if (!geometry) return Reject(LOG, DescribeBundle() + " did not have any FBX content in it. Notify Pipeline team");

    const std::string partInfo = Bundle->LoadText(PART_INFO_FILE).value_or("");
    if (!partInfo.empty()) PartMetaData = JsonParser::Parser().DeserializeJson<PartInfo>(partInfo);
    // Stays unset when the bundle has no such text, which makes `MetaXml` look in the disk cache.
    _metaXml = Bundle->LoadText(Args.ID);
    if (!DeviceUtils::IsLowTierDevice() && !IgnoreNormalMaps) ShellNormalMap = Bundle->LoadTexture("shell");
    AlphaMap = Bundle->LoadTexture("alpha");

    FbxGeometry = geometry;
    Utils::DeleteMaterialReferences(geometry);
    if (ScaleDownBricks) Utils::ScaleDownTransform(geometry, SCALE_DOWN_AMOUNT);
    if (OffsetDecorationSurfaces) OffsetSurfaces(geometry);

    AssetSizeMonitor::RegisterGeometry(*geometry);
    // The map is null on low tier devices or when normal maps are ignored, and `RegisterTexture`
    // skips null.
    AssetSizeMonitor::RegisterTexture(ShellNormalMap, *this);
    return true;
}

void BrickGeometryAsset::ReportCorrupted() const { RejectAsCorrupted(LOG); }

void BrickGeometryAsset::UnloadResources() {
    Unload();
    if (!CustomGeometry) {
        DestroyContent(FbxGeometry);
        DestroyContent(ShellNormalMap);
        DestroyContent(AlphaMap);
    }
    MarkUnloaded();
}

const std::string& BrickGeometryAsset::MetaXml() {
    if (!_metaXml) {
        // A miss is remembered as an empty string, so the disk is asked only once.
        const auto cached = DataDiskCache::Instance().LoadRawBytes("MetaXmlText_" + Args.ID + ".xml");
        _metaXml = cached ? AsText(*cached) : "";
    }
    return *_metaXml;
}

bool BrickGeometryAsset::IsFoil() const { return PartMetaData && Utils::ConvertStringToBool(PartMetaData->IsFoil); }

// Edits the shared mesh in place, so running it again over the same geometry would lift the
// surfaces further.
void BrickGeometryAsset::OffsetSurfaces(SceneObject* fbxGeometry) {
    if (!fbxGeometry) return;
    for (const MeshFilter* filter : fbxGeometry->GetComponentsInChildren<MeshFilter>(true)) {
        const Transform* parent = filter->GetTransform()->Parent();
        if (!filter->SharedMesh || !parent || !parent->ObjectName().starts_with("Decoration")) continue;
        MeshData& mesh = filter->SharedMesh->Edit();
        // Each vertex moves along its own normal: with the normal (0, 1, 0) it rises by 0.01. A
        // mesh without normals stays as it is, and `at` throws if there are more normals than
        // vertices.
        for (std::size_t index = 0; index < mesh.Normals.size(); ++index)
            mesh.Vertices.at(index) += mesh.Normals[index] * DECORATION_OFFSET;
    }
}

} // namespace QudaPlatform
